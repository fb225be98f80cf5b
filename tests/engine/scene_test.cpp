#include "engine/assets/template_loader.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/event_bus.h"
#include "engine/scene/scheduler.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace qx {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressesChecked = true;
bool IsPoisoned(const char* at) { return __asan_address_is_poisoned(at); }
#else
constexpr bool kAddressesChecked = false;
bool IsPoisoned(const char*) { return false; }
#endif

std::vector<std::string> calls;
std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

// Notes each call as "<object>.<call>", and then does what the test wants in it.
struct Witness : Component {
  void Note(const std::string& call) {
    calls.push_back(Object().Name() + "." + call);
    if (const auto* reaction = FindValue(reactions, call)) (*reaction)();
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  TextMap<std::function<void()>> reactions;
};

struct EarlyWitness : Witness {};

struct Cargo {
  Handle<SceneObject> carrier;
};

struct Linked : Component {
  Handle<Linked> partner;
  std::vector<Handle<SceneObject>> objects;
  std::shared_ptr<Cargo> cargo;
};

}  // namespace

QX_TYPE(EarlyWitness, Component) { type.Order(-1); }
QX_TYPE(Cargo) { type.Field("carrier", &Cargo::carrier); }
QX_TYPE(Linked, Component) {
  type.Field("partner", &Linked::partner).Field("objects", &Linked::objects).Field("cargo", &Linked::cargo);
}

namespace {

using SceneTest = EngineTest;

TEST_F(SceneTest, ComponentsWakeWithTheirObjectAndRunByOrderThenAge) {
  SceneObject& a = SceneObject::Create("a");
  a.SetActive(false);
  a.AddComponent<Witness>();
  SceneObject::Create("b").AddComponent<Witness>();
  SceneObject::Create("c").AddComponent<EarlyWitness>();
  EXPECT_THAT(TakeCalls(), ElementsAre("b.create", "b.enable", "c.create", "c.enable"));

  a.SetActive(true);
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("a.create", "a.enable", "c.start", "a.start", "b.start", "c.update",
                                       "a.update", "b.update"));

  a.SetActive(false);
  Step(2);
  TakeCalls();
  a.SetActive(true);
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("a.enable", "c.update", "a.update", "b.update"));
}

TEST_F(SceneTest, ComponentsThatSitOutAPassKeepTheirPlaceAndTheDestroyedLeaveNoTrace) {
  SceneObject& a = SceneObject::Create("a");
  a.AddComponent<Witness>();
  SceneObject& b = SceneObject::Create("b");
  b.AddComponent<Witness>();
  Witness& c = SceneObject::Create("c").AddComponent<Witness>();
  Step();
  TakeCalls();

  // b misses a pass, and starts again after its turn would have come.
  b.SetActive(false);
  bool once = true;
  c.reactions["update"] = [&] {
    if (std::exchange(once, false)) b.SetActive(true);
  };
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("b.disable", "a.update", "c.update", "b.enable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("a.update", "b.update", "c.update"));

  // a is destroyed while it sits out, b after its turn in a pass.
  a.SetActive(false);
  Step();
  a.DestroyNow();
  once = true;
  c.reactions["update"] = [&] {
    if (std::exchange(once, false)) b.DestroyNow();
  };
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("a.disable", "b.update", "c.update", "a.destroy", "b.update",
                                       "c.update", "b.disable", "b.destroy"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("c.update"));
}

TEST_F(SceneTest, AnObjectMayDestroyItsTreeInsideItsOwnCall) {
  const Handle<SceneObject> parent = SceneObject::Create("parent");
  const Handle<Witness> child = SceneObject::Create("child", parent).AddComponent<Witness>();
  SceneObject::Create("sibling", parent).AddComponent<Witness>();
  child->reactions["update"] = [&, self = child.Get()] {
    parent->DestroyNow();
    self->Note("afterwards");
  };
  TakeCalls();
  Step(2);

  EXPECT_THAT(TakeCalls(),
              ElementsAre("child.start", "sibling.start", "child.update", "child.disable", "sibling.disable",
                          "child.destroy", "sibling.destroy", "child.afterwards"));
  EXPECT_FALSE(child);
  EXPECT_THAT(ErrorOf([&] { parent->Name(); }), HasSubstr("destroyed"));
}

// Its memory lasts until the end of the frame, and so does the world pose it had, turn included, although
// it no longer has a parent.
TEST_F(SceneTest, AnObjectDestroyedInsideItsOwnCallKeepsItsWorldPoseForTheRestOfIt) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetLocalRotation(Euler({0, 90, 0}));
  SceneObject& child = SceneObject::Create("child", parent);
  child.SetLocalPose({1, 0, 0}, Euler({30, 0, 0}), kOne);
  const Matrix4 world = child.LocalToWorld();
  const Quaternion turn = Euler({0, 90, 0}) * Euler({30, 0, 0});
  const SceneObject* self = &child;
  parent.DestroyNow();
  EXPECT_EQ(self->LocalToWorld(), world);
  EXPECT_GT(std::abs(glm::dot(self->Rotation(), turn)), 1 - 1e-6f);
}

TEST_F(SceneTest, AnErrorEndsOnlyItsOwnCall) {
  SceneObject::Create("a").AddComponent<Witness>().reactions["update"] = [] { throw Error("broken"); };
  SceneObject::Create("b").AddComponent<Witness>();
  Step();
  EXPECT_EQ(calls.back(), "b.update");
  EXPECT_THAT(TakeErrors(), ElementsAre("broken"));
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalValues) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetLocalPose({10, 0, 0}, Euler(0, 90, 0), {2, 2, 2});
  SceneObject& child = SceneObject::Create("child");
  child.SetPosition({0, 0, 1});

  child.SetParent(parent, Keep::Local);
  EXPECT_THAT(child.Position(), IsNear(Vector3(12, 0, 0)));
  child.SetParent(nullptr, Keep::World);
  EXPECT_THAT(child.LocalScale(), IsNear(Vector3(2, 2, 2)));
  child.SetParent(parent, Keep::World);
  EXPECT_THAT(child.LocalPosition(), IsNear(Vector3(0, 0, 1)));
  EXPECT_THAT(child.LocalScale(), IsNear(kOne));

  parent.SetPosition(kZero);
  EXPECT_THAT(child.Position(), IsNear(Vector3(2, 0, 0)));
  EXPECT_THAT(ErrorOf([&] { parent.SetParent(child); }), HasSubstr("own descendant"));
}

TEST_F(SceneTest, PoseWatchersHearOnceOfEachChangeUntilThePoseIsRead) {
  struct Watcher : Component {
    void OnCreate() override { WatchPose(true); }
    void OnPoseChanged() override { ++changes; }
    void Watch(bool watch) { WatchPose(watch); }
    int changes = 0;
  };
  SceneObject& body = SceneObject::Create("body");
  SceneObject& arm = SceneObject::Create("arm", body);
  Watcher& hand = SceneObject::Create("hand", arm).AddComponent<Watcher>();
  const auto changes_after = [&](auto change) {
    hand.Object().Position();
    hand.changes = 0;
    change();
    return hand.changes;
  };

  EXPECT_EQ(changes_after([&] { arm.SetLocalPose(arm.LocalPosition(), arm.LocalRotation(), kOne); }), 0);
  EXPECT_EQ(changes_after([&] { body.SetLocalPosition(body.LocalPosition()); }), 0);
  EXPECT_EQ(changes_after([&] {
              arm.SetLocalPose({1, 0, 0}, kIdentity, kOne);
              body.SetLocalPose({0, 1, 0}, kIdentity, kOne);
              arm.SetLocalRotation(Euler(0, 90, 0));
            }),
            1);
  EXPECT_THAT(hand.Object().Position(), IsNear(Vector3(1, 1, 0)));

  // Only those that watch are told, however the others come and go beside them.
  Watcher& glove = hand.Object().AddComponent<Watcher>();
  Watcher& ring = hand.Object().AddComponent<Watcher>();
  glove.Watch(false);
  ring.DestroyNow();
  glove.Watch(true);
  glove.Watch(true);
  EXPECT_EQ(changes_after([&] { body.SetLocalPosition({0, 2, 0}); }), 1);
  EXPECT_EQ(glove.changes, 1);
}

// However many watch one object, and in whatever order they start and stop, each change tells those that
// watch then, in the order they began to watch.
TEST_F(SceneTest, PoseWatchersOfOneObjectHearInTheOrderTheyBeganToWatch) {
  static std::vector<int>* heard = nullptr;
  struct Watcher : Component {
    void OnPoseChanged() override { heard->push_back(id); }
    void Watch(bool watch) { WatchPose(watch); }
    int id = 0;
  };
  std::vector<int> log;
  heard = &log;
  SceneObject& body = SceneObject::Create("body");
  SceneObject& hand = SceneObject::Create("hand", body);
  Watcher* watchers[6];
  for (int i = 0; i < 6; ++i) (watchers[i] = &hand.AddComponent<Watcher>())->id = i;
  // A watcher's id, or its id minus ten to stop it watching, or its id plus ten to destroy it.
  const struct {
    int change;
    std::vector<int> heard;
  } steps[] = {
      {0, {0}},          {1, {0, 1}},       {2, {0, 1, 2}},    {3, {0, 1, 2, 3}}, {-10, {1, 2, 3}},
      {4, {1, 2, 3, 4}}, {-8, {1, 3, 4}},   {0, {1, 3, 4, 0}}, {-9, {3, 4, 0}},   {-7, {4, 0}},
      {5, {4, 0, 5}},    {2, {4, 0, 5, 2}}, {14, {0, 5, 2}},   {-10, {5, 2}},     {-8, {5}},
      {3, {5, 3}},       {15, {3}},         {-7, {}},          {1, {1}},
  };
  for (const auto& [change, expected] : steps) {
    if (change >= 10) {
      watchers[change - 10]->DestroyNow();
    } else if (change < 0) {
      watchers[change + 10]->Watch(false);
    } else {
      watchers[change]->Watch(true);
    }
    hand.Position();
    log.clear();
    body.SetLocalPosition(body.LocalPosition() + kUp);
    EXPECT_EQ(log, expected) << "after " << change;
  }
}

// Marks stop at an object none of whose children has been read since; whatever is read afterwards is what
// the local poses give.
TEST_F(SceneTest, MarksThatStopEarlyLeaveEveryWorldPoseRight) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& arm = SceneObject::Create("arm", root);
  SceneObject& hand = SceneObject::Create("hand", arm);
  SceneObject& tip = SceneObject::Create("tip", hand);
  SceneObject& loose = SceneObject::Create("loose");
  loose.SetLocalPose({0, 0, 4}, Euler(0, 30, 0), {2, 2, 2});
  const auto expect_right = [](SceneObject& object) {
    Matrix4 world(1);
    for (Handle<SceneObject> at = &object; at; at = at->Parent())
      world = Compose(at->LocalPosition(), at->LocalRotation(), at->LocalScale()) * world;
    EXPECT_THAT(MultiplyPoint(object.LocalToWorld(), {1, 2, 3}), IsNear(MultiplyPoint(world, {1, 2, 3})))
        << object.Name();
  };
  const struct {
    std::function<void()> change;
    SceneObject* read;
  } steps[] = {
      {[&] {
         expect_right(tip);
         root.SetLocalRotation(Euler(0, 40, 0));
       },
       &arm},                                                  // All marked, one read.
      {[&] { arm.SetLocalRotation(Euler(10, 0, 0)); }, &arm},  // Stops at the arm.
      {[&] {
         hand.SetLocalPosition({0, 1, 0});
       },
       &tip},  // Below a stopped mark.
      {[&] {
         tip.SetLocalPosition({1, 0, 0});
         hand.SetLocalRotation(Euler(0, 0, 20));
       },
       &tip},
      {[&] {
         expect_right(loose);
         arm.SetLocalScale({1, 3, 1});
         loose.SetParent(hand, Keep::Local);
       },
       &loose},
      {[&] {
         if (hand.WriteLocalPose({2, 0, 0}, Euler(0, 90, 0), kOne)) hand.MarkLocalPoseWritten();
       },
       &tip},
      {[&] {
         loose.SetParent(nullptr, Keep::World);
         root.SetLocalPosition({5, 0, 0});
       },
       &loose},
  };
  for (const auto& step : steps) {
    step.change();
    expect_right(*step.read);
  }
  for (SceneObject* object : {&root, &arm, &hand, &tip, &loose}) expect_right(*object);
}

// A mark reaches every child however the list of children came to be: grown, shrunk by a destruction,
// reordered, emptied or filled again.
TEST_F(SceneTest, MarksReachEveryChildWhateverChangedTheListOfChildren) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& first = SceneObject::Create("first", root);
  SceneObject& second = SceneObject::Create("second", root);
  SceneObject& below = SceneObject::Create("below", second);
  SceneObject* third = nullptr;
  float x = 0;
  // Each object is at the place of the root, which moves once every object's pose has been read.
  const auto expect_all_follow = [&](std::string_view after) {
    std::vector<SceneObject*> objects;
    root.Walk(Inactive::Include, [&](SceneObject& object) { return objects.push_back(&object), true; });
    for (SceneObject* object : objects) object->Position();
    root.SetLocalPosition({++x, 0, 0});
    for (SceneObject* object : objects) EXPECT_EQ(object->Position().x, x) << object->Name() << " " << after;
  };
  const struct {
    std::string_view what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"a destruction left one child", [&] { first.DestroyNow(); }},
      {"a second child came", [&] { third = &SceneObject::Create("third", root); }},
      {"the children changed places", [&] { third->SetSiblingIndex(0); }},
      {"the only child left", [&] { below.SetParent(root, Keep::Local); }},
      {"one child came back", [&] { below.SetParent(second, Keep::Local); }},
      {"one of two left", [&] { third->SetParent(nullptr); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    expect_all_follow(what);
  }
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(second.ChildCount(), 1);
}

// Whether an object is below another is kept in the object itself: every way of getting a parent or losing
// one tells it. Below the parent it takes the parent's scale and place, and on top of the scene only its own.
TEST_F(SceneTest, ScalesAndMovesFollowEveryWayOfGettingOrLosingAParent) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetLocalPose({10, 0, 0}, kIdentity, {2, 2, 2});
  SceneObject::Create("child", parent);
  SceneObject& copy = parent.Clone();
  const struct {
    std::string_view how;
    std::function<SceneObject&()> make;
    bool below;
  } cases[] = {
      {"made below", [&]() -> SceneObject& { return SceneObject::Create("made", parent); }, true},
      {"made on top", [&]() -> SceneObject& { return SceneObject::Create("top"); }, false},
      {"moved below",
       [&]() -> SceneObject& {
         SceneObject& moved = SceneObject::Create("moved");
         moved.SetParent(parent, Keep::Local);
         return moved;
       },
       true},
      {"moved to the top",
       [&]() -> SceneObject& {
         SceneObject& left = SceneObject::Create("left", parent);
         left.SetParent(nullptr, Keep::Local);
         return left;
       },
       false},
      {"copied below", [&]() -> SceneObject& { return copy.Child(0); }, true},
      {"a copy on top", [&]() -> SceneObject& { return copy; }, false},
  };
  for (const auto& [how, make, below] : cases) {
    SceneObject& object = make();
    object.SetLocalScale({3, 3, 3});
    EXPECT_EQ(object.LossyScale(), below ? Vector3(6) : Vector3(3)) << how;
    object.SetPosition({12, 0, 0});
    EXPECT_EQ(object.LocalPosition(), below ? Vector3(1, 0, 0) : Vector3(12, 0, 0)) << how;
    // Its pose is still read until the end of the frame, no longer below anything.
    object.DestroyNow();
    EXPECT_EQ(object.LossyScale(), Vector3(3)) << how;
  }
}

// A copy of a chain, a child rescued from a destruction and a child moved with its world pose kept: each mark
// still reaches every object below.
TEST_F(SceneTest, MarksFollowCopiesRescuedChildrenAndMovesThatKeepTheWorldPose) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& a = SceneObject::Create("a", root);
  SceneObject& b = SceneObject::Create("b", a);
  SceneObject& c = SceneObject::Create("c", b);
  SceneObject& copy = a.Clone(root);
  SceneObject& doomed = SceneObject::Create("doomed", copy.Child(0));
  SceneObject& rescued = SceneObject::Create("rescued", doomed);
  rescued.AddComponent<Witness>().reactions["disable"] = [&] { rescued.SetParent(c, Keep::World); };
  doomed.DestroyNow();
  SceneObject& kept = SceneObject::Create("kept", root);
  kept.SetParent(copy.Child(0).Child(0), Keep::World);
  float x = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<SceneObject*> objects;
    root.Walk(Inactive::Include, [&](SceneObject& object) { return objects.push_back(&object), true; });
    std::vector<float> offsets;
    for (SceneObject* object : objects) offsets.push_back(object->Position().x - x);
    root.SetLocalPosition({++x, 0, 0});
    for (size_t i = 0; i < objects.size(); ++i)
      EXPECT_EQ(objects[i]->Position().x - x, offsets[i]) << objects[i]->Name() << " " << round;
  }
  EXPECT_EQ(c.ChildCount(), 1);
  EXPECT_EQ(copy.Child(0).ChildCount(), 1);
}

// What is gathered from one tree is gathered again only when that tree changes shape.
TEST_F(SceneTest, ATreeShapeVersionRisesForChangesWithinItsTreeAndForNoOthers) {
  SceneObject& model = SceneObject::Create("model");
  SceneObject& hips = SceneObject::Create("hips", model);
  SceneObject& hand = SceneObject::Create("hand", hips);
  SceneObject& elsewhere = SceneObject::Create("elsewhere");
  SceneObject& stray = SceneObject::Create("stray", elsewhere);
  const struct {
    const char* change;
    std::function<void()> make;
    bool within;
  } cases[] = {
      {"a child far below", [&] { SceneObject::Create("ring", hand); }, true},
      {"a component far below", [&] { hand.AddComponent<Witness>(); }, true},
      {"a component taken away", [&] { hand.GetComponent<Witness>()->DestroyNow(); }, true},
      {"an object moved in", [&] { stray.SetParent(hips); }, true},
      {"an object moved out", [&] { stray.SetParent(elsewhere); }, true},
      {"a reordering", [&] { SceneObject::Create("glove", hips).SetSiblingIndex(0); }, true},
      {"a clone put below", [&] { stray.Clone(hand); }, true},
      {"an object destroyed", [&] { hand.DestroyNow(); }, true},
      {"a child elsewhere", [&] { SceneObject::Create("pebble", elsewhere); }, false},
      {"a component elsewhere", [&] { elsewhere.AddComponent<Witness>(); }, false},
      {"a move elsewhere", [&] { stray.SetParent(nullptr); }, false},
      {"a pose", [&] { hips.SetLocalPosition(kUp); }, false},
  };
  for (const auto& [change, make, within] : cases) {
    const uint64_t before = model.TreeShapeVersion(), scene_before = SceneObject::ShapeVersion();
    make();
    EXPECT_EQ(model.TreeShapeVersion() != before, within) << change;
    if (!std::string_view(change).starts_with("a pose")) {
      EXPECT_GT(SceneObject::ShapeVersion(), scene_before) << change;
    }
  }
}

TEST_F(SceneTest, ACloneRemapsInnerReferencesAndKeepsOuterOnes) {
  FieldResolver no_assets;
  const auto source = BuildTree(Json::Parse(R"({"name": "cart", "active": false,
    "components": [{"type": "Linked", "partner": "wheel", "objects": ["wheel"], "cargo": {"carrier": "."}}],
    "children": [{"name": "wheel", "components": [{"type": "Linked"}]}]})"),
                                no_assets);
  SceneObject& outside = SceneObject::Create("outside");
  source->GetComponent<Linked>()->objects.emplace_back(outside);

  SceneObject& clone = source->Clone();
  const Linked& linked = *clone.GetComponent<Linked>();
  EXPECT_FALSE(clone.IsActiveSelf());
  EXPECT_EQ(&linked.partner->Object(), &clone.Child(0));
  EXPECT_THAT(linked.objects, ElementsAre(&clone.Child(0), &outside));
  EXPECT_EQ(linked.cargo->carrier, &clone);
  EXPECT_EQ(source->GetComponent<Linked>()->cargo->carrier, source.get());
}

TEST_F(SceneTest, OnlyPersistentObjectsOutlastASingleLoad) {
  const Handle<SceneObject> passing = SceneObject::Create("passing"),
                            lasting = SceneObject::Create("lasting");
  SceneObject::Create("inner", lasting).MakePersistent();
  Scenes::Open("Next", LoadSceneMode::Single);
  EXPECT_FALSE(passing);
  EXPECT_EQ(Scenes::Find("/lasting/inner"), &lasting->Child(0));
  EXPECT_FALSE(Scenes::Find("/inner"));
}

Routine Inner() {
  co_await WaitSeconds{0.1f};
  throw Error("inner");
}

Routine Outer() {
  const auto note = [](std::string_view what) {
    calls.push_back(fmt::format("{}@{}", what, Time::FrameCount()));
  };
  note("began");
  co_await EndOfFrame{};
  note("end");
  try {
    co_await Inner();
  } catch (const Error& error) {
    note(error.what());
  }
  while (true) {
    co_await NextFrame{};
    note("tick");
  }
}

TEST_F(SceneTest, RoutinesWaitNestAndDieWithTheirComponent) {
  Linked& owner = SceneObject::Create("owner").AddComponent<Linked>();
  owner.StartRoutine(Outer());
  Step(7);
  owner.DestroyNow();
  Step(2);
  EXPECT_THAT(calls, ElementsAre("began@0", "end@1", "inner@6", "tick@7"));
}

TEST_F(SceneTest, DelayedCallsRunInOrderOfTimeUnlessCancelled) {
  Scheduler::After(0.05f, [] { calls.push_back("late"); });
  Scheduler::After(0.01f, [] {
    calls.push_back("early");
    Scheduler::After(0, [] { calls.push_back("chained"); });
  });
  Scheduler::Cancel(Scheduler::After(0.02f, [] { calls.push_back("cancelled"); }));
  Step(1, 0.1);
  EXPECT_THAT(TakeCalls(), ElementsAre("early", "late"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("chained"));
}

// As a statistic that closes each second and opens the next: its entries are reused, in the same order.
TEST_F(SceneTest, DelayedCallsThatRescheduleThemselvesKeepTheirOrderAndAllocateNothing) {
  static std::vector<int> order;
  static const Callback<void()> first = [] {
    order.push_back(1);
    Scheduler::After(0.1f, first);
  };
  static const Callback<void()> second = [] {
    order.push_back(2);
    Scheduler::After(0.1f, second);
  };
  order.reserve(100);
  Scheduler::After(0.1f, first);
  Scheduler::After(0.1f, second);
  Scheduler::Cancel(Scheduler::After(0.05f, [] { order.push_back(3); }));
  Step(30, 1.0 / 60);
  // Once the spare entries exist, a second's worth of reschedules allocates nothing.
  EXPECT_EQ(AllocationsIn([] { Step(60, 1.0 / 60); }), 0u);
  ASSERT_GE(order.size(), 20u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i % 2 == 0 ? 1 : 2) << i;
}

TEST_F(SceneTest, ListenersMayLeaveJoinAndDieWhileTheirEventFires) {
  SceneObject& object = SceneObject::Create("o");
  Witness &first = object.AddComponent<Witness>(), &second = SceneObject::Create("p").AddComponent<Witness>();
  auto& event = EventBus::Of<const std::string&>(object, "ring");
  event.Add([&](const std::string&) {
    event.Remove({&first, &Witness::Note});
    event.Add([](const std::string&) { calls.push_back("joined"); });
  });
  event.Add({&first, &Witness::Note});
  event.Add({&second, &Witness::Note});
  TakeCalls();

  EventBus::Fire<const std::string&>(object, "ring", "one");
  EXPECT_THAT(TakeCalls(), ElementsAre("p.one"));
  second.DestroyNow();
  TakeCalls();
  event("two");
  EXPECT_THAT(TakeCalls(), ElementsAre("joined"));
}

// As markers copied from their template when a pool runs dry: the storage of a copy that went serves the
// next.
TEST_F(SceneTest, ACopyMadeAfterAnotherHasGoneAllocatesNothing) {
  struct Part : Component {
    void Update() override { ++updates; }
    int updates = 0;
  };
  const std::unique_ptr<SceneObject> marker = SceneObject::CreateDormant("marker");
  marker->AddComponent<Part>();
  SceneObject& parent = SceneObject::Create("Parent", *marker);
  for (SceneObject* part :
       {&parent, &SceneObject::Create("Icon", parent), &SceneObject::Create("Text", parent)}) {
    part->AddComponent<Part>();
    part->AddComponent<Witness>();
  }
  const auto copy_and_drop = [&] {
    SceneObject& copy = marker->Clone();
    Step();
    EXPECT_EQ(copy.GetComponent<Part>()->updates, 1);
    EXPECT_EQ(copy.Find("Parent/Text")->Name(), "Text");
    copy.Destroy();
    Step();
  };
  // A copy on fresh storage, and then copies on the storage that the one before left.
  copy_and_drop();
  const std::vector<std::string> first = TakeCalls();
  copy_and_drop();
  EXPECT_EQ(TakeCalls(), first);
  calls.reserve(first.size());
  EXPECT_EQ(AllocationsIn(copy_and_drop), 0u);
  EXPECT_EQ(TakeCalls(), first);
}

// A name too long to be kept in place takes one piece of memory in the copy, made with room for the ending.
TEST_F(SceneTest, ACopyOfALongNameTakesOneAllocationForItsName) {
  const std::unique_ptr<SceneObject> sketch = SceneObject::CreateDormant("Terrain_12_34_tersketch");
  SceneObject::Create("Terrain_12_34_tersketch_part", *sketch);
  sketch->Clone().DestroyNow();
  SceneObject* copy = nullptr;
  // Its name, and its child's.
  EXPECT_EQ(AllocationsIn([&] { copy = &sketch->Clone(); }), 2u);
  EXPECT_EQ(copy->Name(), "Terrain_12_34_tersketch(Clone)");
  EXPECT_EQ(copy->Find("Terrain_12_34_tersketch_part")->Name(), "Terrain_12_34_tersketch_part");
  EXPECT_EQ(sketch->CloneDormant()->Name(), "Terrain_12_34_tersketch");
}

// Tiles copy their templates by the dozen while others go: a copy's long name takes the smallest room that
// holds it among the names of objects that died.
TEST_F(SceneTest, ACopyOfALongNameTakesTheRoomOfTheNameOfAnObjectThatDied) {
  const struct {
    std::string_view name;  // Each copy's has "(Clone)" after it.
    uint64_t allocations;
  } copies[] = {{"Terrain_12_34", 0},
                // The smaller room went to the first, and the larger one is left.
                {"Island_12_34_tersketch", 0},
                {"Terrain_56_78", 1},
                {"Short", 0}};
  std::vector<std::unique_ptr<SceneObject>> originals;
  for (const auto& copy : copies) originals.push_back(SceneObject::CreateDormant(std::string(copy.name)));
  // The scene's lists make room for more copies than are then made.
  const std::unique_ptr<SceneObject> short_name = SceneObject::CreateDormant("Short");
  for (size_t i = 0; i < 2 * std::size(copies); ++i) short_name->Clone().Destroy();
  for (const char* name : {"Terrain_12_34_tersketch", "Island_12_34_tersketch_with_a_longer_name"})
    SceneObject::Create(name).Destroy();
  Step();
  for (size_t i = 0; i < std::size(copies); ++i) {
    SceneObject* copy = nullptr;
    EXPECT_EQ(AllocationsIn([&] { copy = &originals[i]->Clone(); }), copies[i].allocations) << copies[i].name;
    EXPECT_EQ(copy->Name(), std::string(copies[i].name) + "(Clone)");
  }
}

// More objects die at once than rooms are kept: a larger room takes the place of the smallest.
TEST_F(SceneTest, TheRoomsKeptOfNamesAreTheLargest) {
  const std::unique_ptr<SceneObject> original = SceneObject::CreateDormant(std::string(40, 'x'));
  const std::unique_ptr<SceneObject> short_name = SceneObject::CreateDormant("Short");
  for (int i = 0; i < 4; ++i) short_name->Clone().Destroy();
  for (int i = 0; i < 100; ++i) SceneObject::Create(std::string(20, 'a')).Destroy();
  SceneObject::Create(std::string(60, 'b')).Destroy();
  Step();
  SceneObject* copy = nullptr;
  EXPECT_EQ(AllocationsIn([&] { copy = &original->Clone(); }), 0u);
  EXPECT_EQ(copy->Name(), std::string(40, 'x') + "(Clone)");
}

// Short names, which a text holds in itself, leave the kept rooms to the long names copied after them.
TEST_F(SceneTest, CopiesOfShortNamesLeaveTheRoomsToLongOnes) {
  const std::unique_ptr<SceneObject> short_name = SceneObject::CreateDormant("Short");
  SceneObject::Create("Mesh", short_name.get());
  SceneObject::Create("Lod1", short_name.get());
  const std::unique_ptr<SceneObject> original = SceneObject::CreateDormant(std::string(30, 'x'));
  for (int i = 0; i < 4; ++i) short_name->Clone().Destroy();
  for (int i = 0; i < 2; ++i) SceneObject::Create(std::string(40, 'a')).Destroy();
  Step();
  short_name->Clone();
  for (int i = 0; i < 2; ++i) {
    SceneObject* copy = nullptr;
    EXPECT_EQ(AllocationsIn([&] { copy = &original->Clone(); }), 0u) << i;
    EXPECT_EQ(copy->Name(), std::string(30, 'x') + "(Clone)");
  }
}

// The room of a dead object's name is kept for others, yet a view of that name is still caught when read.
TEST_F(SceneTest, TheRoomOfADeadObjectsNameIsOutOfBoundsUntilACopyTakesIt) {
  if (!kAddressesChecked) GTEST_SKIP() << "only address checks see it";
  SceneObject& dying = SceneObject::Create(std::string(40, 'a'));
  const char* const name = dying.Name().data();
  dying.Destroy();
  Step();
  EXPECT_TRUE(IsPoisoned(name));
  const std::unique_ptr<SceneObject> original = SceneObject::CreateDormant(std::string(30, 'x'));
  const std::string& copy = original->Clone().Name();
  EXPECT_EQ(copy, std::string(30, 'x') + "(Clone)");
  EXPECT_FALSE(IsPoisoned(copy.data() + copy.size()));
}

// Copies and pooled objects are renamed as soon as they are made or taken.
TEST_F(SceneTest, ANewNameThatFitsInTheRoomOfTheOldOneAllocatesNothing) {
  SceneObject& copy = SceneObject::CreateDormant("Island_12_34_tersketch")->Clone();
  const struct {
    std::string_view name;
    uint64_t allocations;
  } names[] = {{"Terrain_12_34_tersketch", 0},
               {"", 0},
               {"Island_12_34_tersketch(Clone)", 0},
               {"A name much longer than any that it had before", 1}};
  for (const auto& [name, allocations] : names) {
    EXPECT_EQ(AllocationsIn([&] { copy.SetName(name); }), allocations) << name;
    EXPECT_EQ(copy.Name(), name);
  }
  copy.SetName(std::string(copy.Name()).append("!"));
  EXPECT_EQ(copy.Name(), "A name much longer than any that it had before!");
  // A new name may be read from the old one's room.
  copy.SetName(copy.Name());
  EXPECT_EQ(copy.Name(), "A name much longer than any that it had before!");
  copy.SetName(std::string_view(copy.Name()).substr(7, 9));
  EXPECT_EQ(copy.Name(), "much long");
}

TEST_F(SceneTest, AWarmFrameAllocatesNothing) {
  struct Blinker : Component {
    void Update() override { lamp->SetActive(!lamp->IsActiveSelf()); }
    Handle<SceneObject> lamp;
  };
  struct Lamp : Component {
    void LateUpdate() override { Object().SetPosition(Object().Position() + kUp); }
  };
  SceneObject::Create("blinker").AddComponent<Blinker>().lamp =
      SceneObject::Create("lamp").AddComponent<Lamp>().Object();
  Step(10);
  EXPECT_EQ(AllocationsIn([] { Step(10); }), 0u);
  EXPECT_GT(AllocationsIn([] { SceneObject::Create("counted"); }), 0u);
}

// The updater destroys its objects at the end of each update, in a frame of their own.
TEST_F(SceneTest, DestroyingNoMoreThanInAnEarlierFrameAllocatesNothing) {
  struct Part : Component {};
  for (int round = 0; round < 3; ++round) {
    std::vector<Handle<SceneObject>> made;
    for (int i = 0; i < 20; ++i) made.push_back(SceneObject::Create("part").AddComponent<Part>().Object());
    const uint64_t allocations = AllocationsIn([&] {
      for (const Handle<SceneObject>& object : made) object->DestroyNow();
      Step(1);
    });
    if (round > 0) {
      EXPECT_EQ(allocations, 0u) << "round " << round;
    }
    for (const Handle<SceneObject>& object : made) EXPECT_FALSE(object);
  }
}

}  // namespace
}  // namespace qx
