/*
 * Runs short Lua snippets against C++ types bound for scripts and compares the text of what they
 * return or raise. The fixture's constructor binds a small zoo and then makes the global dog that
 * most snippets use, so the bindings must come first. Two tests walk tables of snippets; the
 * others check, from the C++ side, identity, lifetimes, error traces and the timing of coroutines.
 */
#include "engine/lua/binder.h"
#include "engine/base/ordered_map.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

enum class Mood { Calm, Angry = 5 };

// Lives by value inside Animal, so a script's dog.stats.strength = 7 lasts only if the field
// reaches the member itself, not a copy.
struct Stats {
  int strength = 1;
};

struct Animal : std::enable_shared_from_this<Animal> {
  virtual ~Animal() = default;
  virtual std::string Speak() const { return "..."; }
  // Returns a bare reference, from which the binder must find the very userdata that the script
  // already holds.
  Animal& Self() { return *this; }

  uint64_t id = 0;
  Stats stats;
  std::vector<int> meals;
  OrderedMap<std::string, float> skills;
  Event<int> fed;
  Callback<int(int)> rule;
};

struct Dog : Animal {
  explicit Dog(std::string given) : name(std::move(given)) {}
  std::string Speak() const override { return name + " barks"; }
  std::string name;
};

struct Lantern : Component {
  void OnFieldsChanged() override { ++changes; }
  Vector3 offset;
  int changes = 0;
};

}  // namespace

QX_TYPE(Lantern, Component) { type.Field("offset", &Lantern::offset); }

namespace {

class BinderTest : public EngineTest {
 protected:
  BinderTest() {
    lua::Enum<Mood>("Zoo.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    lua::Class<Stats>("Zoo.Stats").Field("strength", &Stats::strength);
    // The Kind overloads differ in argument type alone: '1' must reach the text one although Lua
    // could read it as a number, and a dog matches with or without a mood.
    lua::Class<Animal>("Zoo.Animal")
        .Method("Speak", &Animal::Speak)
        .Method("Self", &Animal::Self)
        .Method("Feed", [](Animal& animal, int amount) { animal.fed(amount); })
        .Field("id", &Animal::id)
        .Field("stats", &Animal::stats)
        .Field("meals", &Animal::meals)
        .Field("skills", &Animal::skills)
        .Field("fed", &Animal::fed)
        .Field("rule", &Animal::rule)
        .Static("Kind", [](float) { return "float"; })
        .Static("Kind", [](std::string_view) { return "text"; })
        .Static("Kind", [](int64_t) { return "int64"; })
        .Static("Kind", [](const Animal&, std::optional<Mood>) { return "animal"; })
        .Static("Halves", [](std::span<const int> items) { return std::pair(items.front(), items.back()); })
        .Static("Cell", [](const Vector3Int& at) { return Vector2Int(at.x + at.z, at.y); });
    // Naming Animal as the base gives dogs its members; Speak, bound as Animal's, must still run
    // the override.
    lua::Class<Dog, Animal>("Zoo.Dog").New<std::string>();
    lua::Class<Lantern>("Lantern").Field("changes", &Lantern::changes);
    RunScript("dog = Zoo.Dog.New('Rex')");
  }
};

TEST_F(BinderTest, ScriptsSeeTheConventions) {
  // Indices start at 0: {4, 5} becomes 4 5 6 after Add, 5 6 after RemoveAt and 9 6 after the
  // assignment, so count, first and second read "296". The UInt64 key is 2^53 + 1, which a double
  // would round. The 7 after "hi" is the next position: H took 2 bytes, b 1 and the zero-ended
  // string 3.
  const std::pair<const char*, const char*> cases[] = {
      {"return dog:Speak()", "Rex barks"},
      {"return rawequal(dog, dog:Self())", "true"},
      {"local K = Zoo.Animal.Kind return K(1) .. K('1') .. K(Int64.New(1)) .. K(dog) .. K(dog, "
       "Zoo.Mood.Angry)",
       "floattextint64animalanimal"},
      {"return table.concat({Zoo.Animal.Halves({3, 4, 5})}, ' ')", "3 5"},
      {"dog.id = '18446744073709551614' return dog.id + 1", "18446744073709551615"},
      {"return ({[UInt64.New('9007199254740993')] = 'found'})[UInt64.New('9007199254740992') + 1]", "found"},
      {"return Int64.New(-2) < Int64.New(1) and Int64.New(1) ~= UInt64.New(1)", "true"},
      {"dog.stats.strength = 7 return dog.stats.strength .. dog:Speak()", "7Rex barks"},
      {"dog.meals = {4, 5} local m = dog.meals m:Add(6) m:RemoveAt(0) m[0] = 9 return dog.meals.Count .. "
       "dog.meals[0] .. m[1]",
       "296"},
      {"dog.skills.sit = 0.5 dog.skills.beg = 1 return table.concat(dog.skills:Keys(), ' ') .. "
       "dog.skills.sit",
       "sit beg0.5"},
      {"local n = 0 local function f(x) n = n + x end dog.fed:Add(f) dog:Feed(2) dog.fed:Remove(f) "
       "dog:Feed(2) return n",
       "2"},
      {"return Quaternion.Euler(0, 90, 0) * Vector3.New(0, 0, 2) == Vector3.New(1, 0, 0) * 2", "true"},
      {"local C = Zoo.Animal.Cell return tostring(C(Vector3Int.New(1, 2, 3))) .. tostring(C({x = 4, y = 5, "
       "z = 6})) .. tostring(getmetatable(C(Vector3Int.New())) == Vector2Int)",
       "(4, 2)(10, 5)true"},
      {"local o = SceneObject.New('o') local l = o:AddComponent(Lantern) l.offset = {x = 1, y = 2, z = 3} "
       "return tostring(o:GetComponent(Component).offset) .. l.changes",
       "(1, 2, 3)1"},
      {"return table.concat({struct.unpack('>Hbs', struct.pack('>Hbs', 513, -2, 'hi'))}, ' ')",
       "513 -2 hi 7"},
      {"return cjson.decode('[7]')[1] .. lpeg.match(lpeg.C(lpeg.R('az')^1), 'ab1')", "7ab"},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(RunScript(code).ToText(), expected) << code;
}

TEST_F(BinderTest, MistakesRaiseErrorsThatNameTheMember) {
  // The cases share one dog, and the listener that feeds it again stays on it, so a case placed
  // later that feeds the dog would overflow too. 2^40 fails because it is beyond an int.
  const std::pair<const char*, const char*> cases[] = {
      {"Zoo.Dog.New({})", "invalid arguments to ctor method: Zoo.Dog.New"},
      {"dog:Feed('much')", "Zoo.Animal.Feed: argument 2: expected an integer in range but found string"},
      {"dog:Feed(2^40)", "Zoo.Animal.Feed"},
      {"dog.Speak(SceneObject.New())", "expected Animal but found SceneObject"},
      {"dog.colour = 1", "Zoo.Dog.colour cannot be assigned"},
      {"return dog.meals[0]", "index 0 is outside a list of 0"},
      {"local o = SceneObject.New() o:DestroyNow() assert(not IsAlive(o)) return o.name",
       "SceneObject.name: argument 1: expected SceneObject but found a destroyed"},
      {"dog.fed:Add(function(n) dog:Feed(n) end) dog:Feed(1)", "stack overflow"},
      {"return Int64.New(1) / 0", "division by zero"},
      {"Zoo.Animal.Cell(Vector3Int.New(1.5, 0, 0))", "expected a table with whole numbers x, y, z"},
      {"Zoo.Animal.Cell({x = 1, y = 2})", "expected a table with whole numbers x, y, z"},
      {"struct.unpack('i', 'ab')", "end too soon"},
      {"require('No.Such')", "no script 'No/Such'"},
  };
  for (const auto& [code, expected] : cases)
    EXPECT_THAT(ErrorOf([&] { RunScript(code); }), HasSubstr(expected));
}

// Each round keeps the dogs whose i % 7 equals its number, 428 or 429 of 3000, which makes 2572
// over the six rounds.
TEST_F(BinderTest, AnObjectKeepsItsUserdataWhileScriptsHoldItThroughCollectionsAndReuse) {
  // Objects come and go by the thousand, so that the slots of those gone serve new ones while some are kept.
  EXPECT_TRUE(RunScript(R"(
    local kept = {}
    for round = 1, 6 do
      for i = 1, 3000 do
        local made = Zoo.Dog.New('d')
        if i % 7 == round then kept[#kept + 1] = made end
      end
      collectgarbage()
      for _, held in ipairs(kept) do if not rawequal(held, held:Self()) then return false end end
    end
    return #kept > 2000)")
                  .As<bool>());

  // An object that the host holds gets a new userdata once its old one has gone, and keeps that one while
  // the old one's finaliser runs, at whatever step of the collector that comes.
  const auto held = std::make_shared<Dog>("Max");
  const lua::Value churn = RunScript(R"(
    function churn() for i = 1, 100 do Zoo.Dog.New('x') end collectgarbage('step', 2) end
    return churn)");
  const lua::Value same_throughout = RunScript(R"(
    return function(dog)
      local before = dog:Self()
      churn()
      return rawequal(before, dog:Self()) and rawequal(before, dog)
    end)");
  // No script variable keeps the userdata between rounds, so an old one may still await its
  // finaliser when held is passed again; small collector steps over many rounds vary the stage at
  // which that happens.
  for (int round = 0; round < 400; ++round) {
    churn.Call();
    ASSERT_TRUE(same_throughout.Call<bool>(held)) << round;
  }
}

TEST_F(BinderTest, AScriptErrorCarriesItsTraceAndRaisesTheFlag) {
  try {
    Scripts().Run("local function inner() error('boom') end\ninner()", "game.lua");
    FAIL();
  } catch (const lua::ScriptError& error) {
    EXPECT_STREQ(error.what(), "game.lua:1: boom");
    EXPECT_THAT(error.StackTrace(), HasSubstr("game.lua:2"));
  }
  EXPECT_TRUE(lua::ScriptError::occurred);
}

TEST_F(BinderTest, CallbacksGoInertWhenTheirStateClosesEvenFromInside) {
  const auto dog = std::make_shared<Dog>("Fido");
  auto state = std::make_unique<lua::State>();
  // Closes the state while its own function is still running, since rule(2) feeds the dog and so
  // calls this listener.
  dog->fed.Add([&](int) { state.reset(); });
  state->Run("return function(dog) dog.rule = function(n) if n > 1 then dog:Feed(n) end return n * 2 end end")
      .Call(dog);

  EXPECT_EQ(dog->rule(1), 2);
  // 2 is above 1, so the state goes during this call, yet the result 2 * 2 still arrives.
  EXPECT_EQ(dog->rule(2), 4);
  EXPECT_FALSE(dog->rule);
  EXPECT_EQ(dog->rule(3), 0);
  // The closed state must have let go of the dog, leaving the local pointer as its sole owner.
  EXPECT_EQ(dog.use_count(), 1);
}

TEST_F(BinderTest, CoroutinesWaitForFramesAndSeconds) {
  RunScript(
      "seen = '' dog.fed:Add(function() seen = seen .. Time.frameCount .. ' ' end)"
      "coroutine.start(function() dog:Feed(1) coroutine.step(2) dog:Feed(1) coroutine.wait(0.1) dog:Feed(1) "
      "error('late') end)");
  for (int frame = 0; frame < 10; ++frame) Step(), Scripts().Tick();
  // Fed in frame 0, again in frame 2 after step(2), and in frame 7, as the 0.1 seconds take five
  // frames here.
  EXPECT_EQ(Scripts().Global("seen").ToText(), "0 2 7 ");
  // The error after the last wait is collected, not thrown out of Tick, which would have ended the
  // loop.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("late")));
}

}  // namespace
}  // namespace qx
