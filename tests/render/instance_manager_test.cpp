/*
 * Checks the life of the single instance manager and what its per-frame work does when vegetation
 * is switched off. The manager is made on first request, keeps the list of active terrain tiles
 * and hands work to a worker thread. Settings are static and are read as frames are stepped, so
 * the tests change them first, step, and wait for the worker before reading its results.
 */
#include "engine/base/time.h"
#include "render/instances/asset_instance_manager.h"
#include "render/settings/game_global_setting.h"
#include "tests/support/engine_test.h"
#include "world/terrain/hexagon_terrain.h"

namespace qx {
namespace {

using InstanceManager = EngineTest;

TEST_F(InstanceManager, IsMadeOnceAndListsEachTileOnce) {
  const Handle<AssetInstanceManager> manager = AssetInstanceManager::Manager();
  EXPECT_EQ(manager->Object().Name(), "InstanceManager");
  EXPECT_EQ(AssetInstanceManager::Manager(), manager);

  // One placed in a scene gives way to the one in use.
  const Handle<AssetInstanceManager> second =
      &SceneObject::Create("Another").AddComponent<AssetInstanceManager>();
  // The match below wants exactly one entry, even if the tile is reported both by its component
  // and by the call that follows.
  const Handle<HexagonTerrain> tile = &SceneObject::Create("Tile").AddComponent<HexagonTerrain>();
  AssetInstanceManager::RegistHexagonTerrain(tile);
  Step();
  EXPECT_FALSE(second);
  EXPECT_THAT(manager->Terrains(), ElementsAre(tile));
  EXPECT_EQ(manager->CullFrameCounter(), Time::FrameCount()) << "the first task culls for its own frame";

  // Deactivating the tile takes it off the list at once, with no frame in between.
  tile->Object().SetActive(false);
  EXPECT_THAT(manager->Terrains(), IsEmpty());
}

TEST_F(InstanceManager, WithoutVegetationTheTaskOnlyCountsAndVolumesStayPut) {
  // All three kinds must be off for the task to skip its preparation; further down, turning trees
  // on alone is enough to bring it back.
  GameGlobalSetting::RenderVegetationGrass = GameGlobalSetting::RenderVegetationTree =
      GameGlobalSetting::RenderVegetationObject = false;
  GameGlobalSetting::DebugGameStats = true;
  const Handle<AssetInstanceManager> manager = AssetInstanceManager::Manager();
  auto& volume = SceneObject::Create("Volume").AddComponent<AssetInstanceEliminateRender>();
  volume.Eliminate = EliminateType::Eliminate_All;
  Step(5);
  // The worker may still be busy with the last frame, so its results are read after it has
  // finished.
  WorkerThreadQueue::WaitForFinish();
  EXPECT_TRUE(volume.AddToRender);
  EXPECT_FLOAT_EQ(volume.GameTime, 0) << "no eliminate preparation ran";
  const std::string& text = manager->StatsInfoStr();
  EXPECT_THAT(text, HasSubstr("Datches: 0 Tris: 0.0k \n"));
  // With no trees at all the ratios print as 0.00, not as the result of dividing by zero.
  EXPECT_THAT(text, HasSubstr("Tree: 0/0-0/0:0.00\n"));
  EXPECT_THAT(text, HasSubstr("Eliminates: 1/1:"));
  EXPECT_THAT(text, HasSubstr("LOD Percent : 0.00 %, "));

  GameGlobalSetting::RenderVegetationTree = true;
  Step(2);
  WorkerThreadQueue::WaitForFinish();
  EXPECT_GT(volume.GameTime, 0);
}

}  // namespace
}  // namespace qx
