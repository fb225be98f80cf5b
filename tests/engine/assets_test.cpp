/*
 * Checks the asset catalogue and scene loader end to end, from files written as text to live
 * objects. A test hands a set of files to UseContent, asks for them by address, steps the engine
 * until the operations finish, then looks at results, errors or allocation counts. The catalogue,
 * the background loader and the device settings are static state, so the order of loads, releases,
 * reloads and shutdowns within a test is part of what it checks.
 */
#include "engine/assets/background_loading.h"
#include "engine/assets/scene_loading.h"
#include "engine/assets/template.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct Recipe : DataAsset {
  int eggs = 0;
};

// The stove comes after the cook in the kitchen scene, so saw_stove turns true there only if
// OnCreate waits until the whole scene has been built.
struct Cook : Component {
  void OnCreate() override { saw_stove = static_cast<bool>(Scenes::Find("/Stove")); }
  Ref<Recipe> recipe;
  Handle<SceneObject> stove;
  bool saw_stove = false;
};

}  // namespace

// The names given here are the keys and type names that the JSON uses. A key not declared here,
// such as "hat" on a Cook, makes the load fail.
QX_TYPE(Recipe, DataAsset) { type.Field("eggs", &Recipe::eggs); }
QX_TYPE(Cook, Component) { type.Field("recipe", &Cook::recipe).Field("stove", &Cook::stove); }

namespace {

class AssetsTest : public EngineTest {
 protected:
  // Addresses are lower case with spaces and ".json" dropped: "Food/Big Cake.asset.json" is asked
  // for as "food/bigcake_asset", and "Scenes/Yard.scene.json" as "scenes/yard". The top folder
  // picks the bundle, so the recipe lies in food.bundle and the template that refers to it in
  // role.bundle.
  static Files Kitchen(int eggs) {
    return {{"Food/Big Cake.asset.json", fmt::format(R"({{"type": "Recipe", "eggs": {}}})", eggs)},
            {"Role/Cook.template.json", R"({"name": "Cook", "children": [{"name": "Hat"}],
                 "components": [{"type": "Cook", "recipe": "Food/Big Cake.asset.json"}]})"},
            {"Scenes/Kitchen.scene.json", R"({"children": [
                 {"template": "Role/Cook.template.json", "components": [{"type": "Cook", "stove": "Stove"}], "changes": {"Hat": {"layer": 3}}},
                 {"name": "Stove"}]})"},
            {"Scenes/Yard.scene.json", R"({"children": [{"name": "Well"}]})"},
            {"Game/Rules.lua", "return 'packed'"}};
  }

  // Reads the recipe through the template, so the answer depends on both role.bundle and
  // food.bundle.
  static int EggsOfCook() {
    return Catalogue::Require<Template>("role/cook_template")->Root().GetComponent<Cook>()->recipe->eggs;
  }

  // Every file of the folder stands for a download.
  static void Download(const Path& folder) {
    // The path is captured by value, so the transform does not depend on the caller's folder
    // staying alive. Only the file name of the id is kept, which sends food.bundle to the same
    // name inside the folder. It is set before the reload so that the reload already looks there.
    Catalogue::SetIdTransform([=](const std::string& id) { return (folder / Path(id).filename()).string(); });
    Catalogue::Reload();
  }
};

TEST_F(AssetsTest, ALoadIsSharedAndHeldUntilReleasedAndUnused) {
  UseContent(Kitchen(2));
  const auto later = Catalogue::LoadAsync("food/bigcake_asset", TypeOf<DataAsset>());
  EXPECT_FALSE(later->IsDone());
  ASSERT_TRUE(StepUntil([&] { return later->IsDone(); }));
  EXPECT_EQ(later->Result<Recipe>(), Catalogue::Require<Recipe>("food/bigcake_asset"));

  // A weak pointer adds no owner, so it expires as soon as the last real holder lets go.
  const std::weak_ptr<Asset> source =
      Catalogue::LoadSync("role/cook_template", TypeOf<Template>())->Result().Untyped();
  Cook& cook = *Catalogue::Require<Template>("role/cook_template")->Instantiate().GetComponent<Cook>();
  EXPECT_FALSE(source.expired());
  // The template was asked for twice, yet one Release ends its hold. The cook made from it lives
  // on with its recipe but does not keep the template alive.
  Catalogue::Release("role/cook_template");
  Catalogue::Release("food/bigcake_asset");
  EXPECT_TRUE(source.expired());
  EXPECT_EQ(cook.recipe->eggs, 2);

  // Destroying the asset empties references to it even while they are held, so cook.recipe tests
  // false afterwards.
  later->Result()->Destroy();
  EXPECT_FALSE(cook.recipe);
}

TEST_F(AssetsTest, AnAddressThatNamesNothingLeavesNothingBehind) {
  UseContent(Kitchen(2));
  const auto load = [](int n) {
    // Padding to four digits keeps the addresses equally long, so string length cannot alter the
    // allocation counts.
    const auto failed = Catalogue::LoadSync(fmt::format("no/such/asset_{:04}", n), TypeOf<DataAsset>());
    EXPECT_FALSE(failed->Result());
  };
  // Left uncounted, so that anything set up once does not inflate the baseline.
  load(0);
  const uint64_t again = AllocationsIn([&] { load(0); });
  // A fresh address costs no more than one asked for before, since neither is kept.
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(AllocationsIn([&] { load(n); }), again) << n;
  EXPECT_EQ(Catalogue::HeldCount(), 0u);
}

// Tiles ask for assets that nobody has loaded before as the player crosses into new ground: on this thread,
// the first load of an address takes no more than a later one.
TEST_F(AssetsTest, TheFirstLoadOfAnAddressCostsNoMoreThanALaterOne) {
  UseContent({{"Food/Big Cake.asset.json", R"({"type": "Recipe", "eggs": 2})"},
              {"Food/Small Cake.asset.json", R"({"type": "Recipe", "eggs": 1})"}});
  const auto load = [](const char* address) {
    const auto loaded = Catalogue::LoadAsync(address, TypeOf<DataAsset>());
    // A failed ASSERT here leaves the lambda, not the test.
    ASSERT_TRUE(StepUntil([&] { return loaded->IsDone(); }));
    EXPECT_TRUE(loaded->Result());
    EXPECT_EQ(Catalogue::HeldCount(), 1u);
    Catalogue::Release(address);
  };
  // A different recipe goes first, so one-time costs are paid while the small cake's address is
  // still new.
  load("food/bigcake_asset");
  const uint64_t first = AllocationsIn([&] { load("food/smallcake_asset"); });
  EXPECT_EQ(AllocationsIn([&] { load("food/smallcake_asset"); }), first);
  EXPECT_EQ(Catalogue::HeldCount(), 0u);
}

TEST_F(AssetsTest, ScenesEnterWholeAndInOrderOfRequest) {
  UseContent(Kitchen(2));
  const auto yard = SceneLoading::LoadAsync("scenes/yard", LoadSceneMode::Single);
  const auto kitchen = SceneLoading::LoadAsync("scenes/kitchen", LoadSceneMode::Single);
  const auto missing = SceneLoading::LoadAsync("scenes/cellar", LoadSceneMode::Single);
  // Requests finish in order, so waiting for the last one covers all three.
  ASSERT_TRUE(StepUntil([&] { return missing->IsDone(); }));

  EXPECT_TRUE(yard->Succeeded() && kitchen->Succeeded() && !missing->Succeeded());
  // Single mode let the kitchen replace the yard and its well, and the failed cellar left the
  // kitchen in place.
  EXPECT_FALSE(Scenes::Find("Well"));
  EXPECT_EQ(Scenes::Active().Name(), "Kitchen");
  const Cook& cook = *Scenes::FindComponent<Cook>();
  EXPECT_TRUE(cook.saw_stove);
  EXPECT_EQ(cook.stove, Scenes::Find("Stove"));
  // The scene's own Cook entry sets just the stove, and the recipe still comes from the template:
  // the two are merged field by field.
  EXPECT_EQ(cook.recipe->eggs, 2);
  EXPECT_EQ(Scenes::Find("Cook/Hat")->Layer(), 3);
}

TEST_F(AssetsTest, LoadsTakeTurnsAtLowPriorityAndArriveOnePerFrameInAnEmptySlice) {
  UseContent(Kitchen(2));
  BackgroundLoading::SetPriority(ThreadPriority::Low);
  BackgroundLoading::SetUploadTimeSlice(0);
  const std::pair<const char*, const TypeInfo&> loads[] = {{"food/bigcake_asset", TypeOf<DataAsset>()},
                                                           {"role/cook_template", TypeOf<Template>()},
                                                           {"scenes/yard", TypeOf<SceneAsset>()},
                                                           {"scenes/kitchen", TypeOf<SceneAsset>()}};
  std::vector<std::shared_ptr<AssetOperation>> operations;
  for (const auto& [address, type] : loads) operations.push_back(Catalogue::LoadAsync(address, type));
  // One decodes, and the rest wait for it, or for their frame.
  EXPECT_GE(BackgroundLoading::Waiting(), 3u);

  size_t arrived = 0;
  ASSERT_TRUE(StepUntil([&] {
    const auto done =
        static_cast<size_t>(std::ranges::count_if(operations, [](auto& o) { return o->IsDone(); }));
    // With one operation arrived, a count of 2 passes and 3 fails.
    EXPECT_LE(done, arrived + 1);
    // Checks order as well: when two are done, they must be the first two requested.
    for (size_t i = 0; i < done; ++i) EXPECT_TRUE(operations[i]->Succeeded()) << loads[i].first;
    arrived = done;
    return done == operations.size();
  }));

  // A loading screen lets the rest through together.
  BackgroundLoading::SetPriority(ThreadPriority::High);
  BackgroundLoading::SetUploadTimeSlice(8);
  operations.clear();
  for (const auto& [address, type] : loads) operations.push_back(Catalogue::LoadAsync(address, type));
  ASSERT_TRUE(
      StepUntil([&] { return std::ranges::all_of(operations, [](auto& o) { return o->IsDone(); }); }));
  EXPECT_EQ(BackgroundLoading::Waiting(), 0u);
}

TEST_F(AssetsTest, MalformedTemplatesAreRefusedWithTheReason) {
  // A case's position becomes its file name, and the last case names T/4 to refer to itself, so
  // inserting a case above it means changing that number.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "a", "components": [{"type": "Chef"}]})", "at \"a\": unknown component \"Chef\""},
      {R"({"components": [{"type": "Cook", "hat": 1}]})", "Cook has no field \"hat\""},
      {R"({"components": [{"type": "Cook", "recipe": "No.asset.json"}]})",
       "Cook.recipe: there is no file \"No.asset.json\""},
      {R"({"position": [1, 2]})", "expected 3 numbers but found 2"},
      {R"({"template": "T/4.template.json"})", "refers to itself"},
  };
  Files files;
  // The size is read before the new entry is added, so the first file is T/0.
  for (const auto& [text, reason] : cases) files[fmt::format("T/{}.template.json", files.size())] = text;
  UseContent(files);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string error =
        Catalogue::LoadSync(fmt::format("t/{}_template", i), TypeOf<Template>())->ErrorText();
    EXPECT_THAT(error, testing::AllOf(testing::StartsWith(fmt::format("T/{}.template.json: ", i)),
                                      HasSubstr(cases[i].second)));
  }
}

TEST_F(AssetsTest, ATruncatedBundleFailsItsLoads) {
  UseContent(Kitchen(2));
  // Cut before anything is loaded from it. The error then surfaces through the template, whose
  // recipe lies in this bundle.
  std::filesystem::resize_file(Device::ContentFolder() / "food.bundle", 100);
  EXPECT_THAT(ErrorOf(EggsOfCook), HasSubstr("food.bundle cannot be opened: the file is cut short"));
}

TEST_F(AssetsTest, AReloadTakesSignedDownloadsAndKeepsTheirCatalogue) {
  UseContent(Kitchen(2));
  const Ref<Template> in_use = Catalogue::Require<Template>("role/cook_template");
  Files newer = Kitchen(5);
  newer["Food/Tart.asset.json"] = R"({"type": "Recipe"})";
  Download(PackContent(newer, "downloads"));
  EXPECT_EQ(EggsOfCook(), 5);
  // A reference taken before the reload keeps the old template and its two eggs, while new
  // requests get five.
  EXPECT_EQ(in_use->Root().GetComponent<Cook>()->recipe->eggs, 2);

  Catalogue::Shutdown();
  // The tart exists only in the downloads, so finding it after a shutdown shows that their
  // catalogue was kept.
  EXPECT_TRUE(Catalogue::Contains("food/tart_asset"));
}

TEST_F(AssetsTest, DownloadsThatThePublisherDidNotSignUnderThatNameAreRefused) {
  UseContent(Kitchen(2));
  const Path downloads = PackContent(Kitchen(5), "downloads");
  const Bytes genuine = ReadFile(downloads / "food.bundle");
  Bytes tampered = genuine;
  tampered[10] ^= 1;
  // In turn: one flipped bit at unchanged size, an intact bundle under another's name, and a file
  // missing its last 9 bytes.
  for (const Bytes& file :
       {tampered, ReadFile(downloads / "role.bundle"), Bytes(genuine.begin(), genuine.end() - 9)}) {
    WriteFile(downloads / "food.bundle", file);
    Download(downloads);
    // The downloaded recipe has 5 eggs, so 2 means the packed bundle was used instead. Exactly one
    // error per pass shows that the other bundles raised none.
    EXPECT_EQ(EggsOfCook(), 2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("the downloaded food.bundle is refused")));
  }
}

TEST_F(AssetsTest, LooseScriptsLieOverTheCatalogue) {
  UseContent(Kitchen(2));
  WriteFile(folder_ / "loose/Game/Rules.lua", "return 'loose'");
  WriteFile(folder_ / "loose/Extra.lua", "");
  Device::Set("scripts", folder_ / "loose");
  // A script that exists only in the loose folder gains an address, and one present in both places
  // is listed once.
  EXPECT_THAT(Catalogue::KeysLabelled("Lua"), ElementsAre("extra", "game/rules"));
  EXPECT_EQ(Catalogue::Require<TextAsset>("game/rules")->Text(), "return 'loose'");
}

TEST_F(AssetsTest, LoadsInFlightAcrossReloadsAndShutdownsEachFinishOnce) {
  UseContent(Kitchen(2));
  const char* addresses[] = {"food/bigcake_asset", "role/cook_template", "scenes/yard", "no/such"};
  std::vector<std::shared_ptr<AssetOperation>> operations;
  std::vector<int> calls;
  calls.reserve(1000);
  for (int round = 0; round < 30; ++round) {
    for (const char* address : addresses) {
      operations.push_back(Catalogue::LoadAsync(address, TypeOf<Asset>()));
      // The counter must exist before OnDone is called, since the callback captures its index.
      calls.push_back(0);
      operations.back()->OnDone([&calls, i = calls.size() - 1] { ++calls[i]; });
    }
    if (round % 3 == 0) Catalogue::Reload();
    if (round % 5 == 1) {
      Catalogue::Shutdown();
      Device::Set("content", PackContent(Kitchen(round), fmt::format("content{}", round)));
    }
    // Even rounds do not step, so their loads stay in flight. Round 6 reloads, shuts down and
    // swaps the content without a step between.
    if (round % 2) Step(2);
  }
  ASSERT_TRUE(
      StepUntil([&] { return std::ranges::all_of(operations, [](auto& o) { return o->IsDone(); }); }));
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], 1) << i;
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(operations[i]->Succeeded(), i % 4 != 3) << i << operations[i]->ErrorText();
}

}  // namespace
}  // namespace qx
