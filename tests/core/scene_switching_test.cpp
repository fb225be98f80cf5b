/*
 * Checks that scene switches pass through a loading scene and what event receivers hear on the
 * way. The fixture registers itself as a receiver and appends each event to one string, which most
 * switching tests compare whole, so order and repetition count. EventsUntil steps until the wanted
 * scene type is current, then hands over the string and empties it for the next switch. The last
 * two tests use the loaders directly, without the switcher.
 */
#include <semaphore>

#include "building/build_manager.h"
#include "core/scenes/async_scene_switcher.h"
#include "core/scenes/game_scene_manager.h"
#include "core/scenes/scene_loader.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/template.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct SceneSwitching : EngineTest, IGameSceneEventReceiver {
  SceneSwitching() {
    const std::string scene = R"({"children": [{"name": "Content"}]})";
    // No update scene is listed, and the test of a missing target relies on that.
    UseContent({{"SceneCore/LoadingScene.scene.json", scene},
                {"SceneCore/LoginScene.scene.json", scene},
                {"Scenes/DaTing.scene.json", scene},
                {"Scenes/GameWorld/Gamemap/Game.scene.json", scene}});
    GameSceneManager::AddSceneEventReceiver(*this);
  }

  void SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene, const SwitchContext&) override {
    events += fmt::format("start{} {}: ", static_cast<int>(type), scene);
    // No reported value is -1, so the first 0 of a load always counts as a change.
    progress = -1;
  }
  // Which values are seen while the file is read, and for how long, depends on the machine.
  void SceneLoadingEvent(LoadEventSceneType, float now, const std::string&, const SwitchContext&) override {
    if (now > 0 && now < 0.9f) return;
    // Repeats are dropped except for 1, which is written each time. Reports of 0, 0, 0.5, 0.9, 1,
    // 1 therefore become "0 0.9 1 1". The exchange stands first so that progress is updated on
    // every report that gets here.
    if (std::exchange(progress, now) != now || now == 1) events += fmt::format("{} ", now);
  }
  void SceneLoadedCompleteEvent(LoadEventSceneType, bool success, const std::string&,
                                const SwitchContext&) override {
    events += success ? "done. " : "failed. ";
  }
  void LoadingUIOnEntrance(Handle<SceneObject>) override {}
  void LoadingUIOnDestory() override {}

  std::string EventsUntil(TargetSceneType type) {
    EXPECT_TRUE(StepUntil([&] { return GameSceneManager::CurrentSceneType == type; }));
    return std::exchange(events, {});
  }

  const std::string kLoading = "start1 SceneCore/LoadingScene: 0 0.9 1 1 done. ";
  std::string events;
  float progress = 0;
};

TEST_F(SceneSwitching, EverySwitchGoesThroughTheLoadingScene) {
  using enum TargetSceneType;
  const std::tuple<void (*)(SwitchContext), TargetSceneType, std::string> trip[] = {
      {GameSceneManager::EnterLoginScene, LoginScene, "SceneCore/LoginScene"},
      {GameSceneManager::EnterDepotScene, DepotScene, "Scenes/DaTing"},
      {GameSceneManager::EnterArenaScene, ArenaScene, "Scenes/GameWorld/Gamemap/Game"},
      {GameSceneManager::EnterDepotScene, DepotScene, "Scenes/DaTing"}};
  for (const auto& [enter, type, scene] : trip) {
    enter(nullptr);
    EXPECT_EQ(EventsUntil(type), kLoading + "start2 " + scene + ": 0 0.9 1 1 done. ");
  }
  EXPECT_TRUE(Scenes::Named("DaTing"));
  EXPECT_FALSE(Scenes::Named("Game"));
}

TEST_F(SceneSwitching, AnAbandonedSceneNeverComesToLife) {
  Scenes::Loaded().Add([](Scene& scene, LoadSceneMode) { EXPECT_NE(scene.Name(), "Game"); });
  GameSceneManager::EnterArenaScene();
  // Waits until the arena itself, not just the loading scene, has begun to load, so that the next
  // switch interrupts a real target.
  ASSERT_TRUE(StepUntil([&] { return events.find("start2") != events.npos; }));
  events.clear();
  GameSceneManager::EnterDepotScene();
  // The whole string must match, so the abandoned load may report neither "done" nor "failed"
  // after the new switch starts.
  EXPECT_EQ(EventsUntil(TargetSceneType::DepotScene), kLoading + "start2 Scenes/DaTing: 0 0.9 1 1 done. ");
}

TEST_F(SceneSwitching, LeavingTheWorldDropsTheBuildingLoads) {
  OrdinalResourceLoader& loader = BuildManager::Instance().GetResourceLoader();
  GameSceneManager::EnterArenaScene();
  EventsUntil(TargetSceneType::ArenaScene);
  std::string ran;
  // While disabled, the loader holds the action back, so it is still queued when the arena is left
  // and has to be dropped there. The result is checked without another step, so the later action
  // must have run by the time enabling returns.
  loader.UpdateEnabled(false);
  loader.NewEmptyAction([&] { ran += "queued in the world "; });
  GameSceneManager::EnterDepotScene();
  EventsUntil(TargetSceneType::DepotScene);
  loader.NewEmptyAction([&] { ran += "queued after it"; });
  loader.UpdateEnabled(true);
  EXPECT_EQ(ran, "queued after it");
}

TEST_F(SceneSwitching, AHeldTargetWaitsAndAMissingOneIsReportedAsFailed) {
  // While this returns true, the switch stops after the loading scene: five more steps bring no
  // "start2". Clearing the hook lets it go on.
  AsyncSceneSwitcher::SwitcherInstance().RealitySceneInterrupt = [] { return true; };
  GameSceneManager::EnterUpdateScene();
  ASSERT_TRUE(StepUntil([&] { return events == kLoading; }));
  Step(5);
  EXPECT_EQ(events, kLoading);
  AsyncSceneSwitcher::SwitcherInstance().RealitySceneInterrupt = nullptr;
  // The scene type changes to UpdateScene even though its load failed; EventsUntil depends on
  // that.
  EXPECT_THAT(EventsUntil(TargetSceneType::UpdateScene), HasSubstr("failed."));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[Scene Loader] Load scene error:")));
}

TEST_F(SceneSwitching, TheCatalogueLoaderGivesTheRealResultAndKeepsItsScene) {
  // The existing scene goes first, so that the failing load in the second pass has a scene to
  // leave standing, despite LoadSceneMode::Single. The lower-case name still finds Scenes/DaTing.
  for (const bool exists : {true, false}) {
    std::optional<bool> result;
    const auto loader = CatalogSceneLoader::LoadScene(
        exists ? "scenes/dating" : "nowhere", LoadSceneMode::Single,
        [&](SceneLoader&, bool success, const std::string&) { result = success; });
    // This loader is advanced by hand: each round calls Update before looking at the result.
    ASSERT_TRUE(StepUntil([&] { return loader->Update(), result.has_value(); }));
    EXPECT_EQ(*result, exists);
    EXPECT_TRUE(Scenes::Named("DaTing"));
  }
  EXPECT_EQ(TakeErrors().size(), 1u);
}

using SceneProgress = EngineTest;

TEST_F(SceneProgress, FollowsTheReadingOfTheScene) {
  // Being static, it can be used by the loader lambda without a capture. It starts at zero, so the
  // loader blocks until the test releases it.
  static std::binary_semaphore may_go_on{0};
  RegisterAssetLoader(".slow", TypeOf<Template>(), [](AssetFile& file) -> Ref<Asset> {
    may_go_on.acquire();
    return file.Load<Template>("Rock.template.json");
  });
  UseContent({{"Rock.template.json", "{}"},
              {"Rock.slow", ""},
              {"Field.scene.json", R"({"children": [{}, {}, {"template": "Rock.slow"}, {}]})"}});
  const auto load = SceneLoading::LoadAsync("field", LoadSceneMode::Additive);
  // Half way through the first of the two passes over the file.
  EXPECT_TRUE(StepUntil([&] { return load->Progress() == 0.9f * 0.25f || load->IsDone(); }));
  // This check does not stop the test on failure, so the release below is still reached and the
  // loader is not left waiting.
  EXPECT_FALSE(load->IsDone()) << load->ErrorText();
  may_go_on.release();
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  EXPECT_TRUE(load->Succeeded()) << load->ErrorText();
}

}  // namespace
}  // namespace qx
