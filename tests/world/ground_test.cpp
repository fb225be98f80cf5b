/*
 * Samples the ground height with rays against box floors, with no tiles loaded, so that only the
 * colliders and the caller's own height can decide the result. Floors are created first and then
 * synchronised with physics, because the queries must see where they have been put.
 */
#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using Ground = EngineTest;

// A floor whose top is at `height`, ten metres across.
void Floor(float height, int layer = GameLayer::LAYER_BUILDING) {
  SceneObject& floor = SceneObject::Create("Floor");
  floor.SetLayer(layer);
  floor.SetPosition({0, height - 0.1f, 0});
  floor.AddComponent<BoxCollider>().SetSize({10, 0.2f, 10});
}

TEST_F(Ground, WithoutTilesTheRaysAndTheOwnHeightDecide) {
  using Extension = SubSceneManagerExtension;
  const int layers = Extension::SampleGroundHeightLayerMask();
  // Over open water nothing is found.
  EXPECT_EQ(Extension::SampleSubSceneMoveHeight({0, 4, 0}, 0), 4);
  // With false a miss is reported as not found, with height 0; with true the same miss falls back
  // to the caller's own height of 4.
  const GroundSample nothing = Extension::SampleSubSceneHeightByRay({0, 4, 0}, false, layers, true);
  EXPECT_FALSE(nothing.found);
  EXPECT_EQ(nothing.height, 0);
  EXPECT_EQ(Extension::SampleSubSceneHeightByRay({0, 4, 0}, true, layers, true).height, 4);
  EXPECT_EQ(SubSceneManager::SampleTerrainType({0, 4, 0}), std::nullopt);

  Floor(3);
  Physics::SyncTransforms();
  EXPECT_NEAR(Extension::SampleSubSceneMoveHeight({0, 3, 0}, 0), 3, 1e-4f) << "standing on the floor";
  EXPECT_NEAR(Extension::SampleSubSceneMoveHeight({0, 2.5f, 0}, 0), 3, 1e-4f) << "just under it";
  EXPECT_NEAR(Extension::SampleSubSceneMoveHeight({0, 3, 0}, GameLayer::LAYER_BUILDING), 3, 1e-4f)
      << "its own height, where the floor is left out";
}

TEST_F(Ground, AmongSeveralHitsTheHighestAboveZeroCounts) {
  Floor(10);
  Floor(14);
  Floor(-2, GameLayer::LAYER_OBJECT);
  Physics::SyncTransforms();
  const int layers = SubSceneManagerExtension::SampleGroundHeightLayerMask();
  // From 20 the ray meets the floors at 14, 10 and -2, and the highest wins. From 8, the floors at
  // 10 and 14 are overhead, which leaves only the one at -2, and a hit below 0 counts as none.
  const GroundSample top = SubSceneManagerExtension::SampleSubSceneHeightByRay({0, 20, 0}, 30, layers, {});
  EXPECT_TRUE(top.found);
  EXPECT_NEAR(top.height, 14, 1e-4f);
  const GroundSample low =
      SubSceneManagerExtension::SampleSubSceneHeightByRay({0, 8, 0}, 30, layers, nullptr);
  EXPECT_FALSE(low.found) << "the floor at -2 is below 0";
  EXPECT_EQ(low.height, 0);
}

}  // namespace
}  // namespace qx
