#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "render/instances/asset_instance_info.h"
#include "tests/world/world_test.h"

namespace qx {
namespace {

// The sample's island with its pines, as the renderer draws them near the player.
class IslandTrees : public WorldTest {
 protected:
  // The game's camera, a little behind and above the player at the spawn.
  IslandTrees() {
    SceneObject& eye = SceneObject::Create("Camera");
    eye.SetLayer(GameLayer::LAYER_POSTPROCESSING);
    eye.SetTag(GameTag::MAIN_CAMERA);
    eye.AddComponent<Camera>();
    eye.SetPosition({0, 16, -6});
  }

  // The live tree collider nearest to the player.
  Handle<AssetInstanceInfo> NearestTree() const {
    Handle<AssetInstanceInfo> nearest;
    float best = kInfinity;
    for (const Handle<AssetInstanceInfo>& instance : Scenes::FindComponents<AssetInstanceInfo>()) {
      if (instance->Type != AssetType::Asset_Tree || instance->ServerInstance) continue;
      const float distance = Length(XZ(instance->Object().Position() - GameGlobalSetting::PlayerPosition));
      if (distance < best) best = distance, nearest = instance;
    }
    return nearest;
  }
};

TEST_F(IslandTrees, APineNearThePlayerKeepsItsColliderAndBlocksHim) {
  Enter(kSpawn);
  ASSERT_TRUE(Settle(kSpawn));
  const Handle<AssetInstanceInfo> tree = NearestTree();
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Object().Layer(), GameLayer::LAYER_TREE);
  EXPECT_EQ(tree->Action, ActionType::Action_Broken);
  const int64_t id = tree->Id;
  for (int frame = 0; frame < 30; ++frame) Frame(kSpawn);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->Object().IsActiveInHierarchy());
  EXPECT_EQ(tree->Id, id);
  EXPECT_EQ(NearestTree(), tree);

  // The player walks at the trunk from three metres away.
  const Vector3 trunk = tree->Object().Position();
  SceneObject& player = SceneObject::Create("Player");
  auto& controller = player.AddComponent<CharacterController>();
  controller.SetRadius(0.35f);
  player.SetPosition(trunk + Vector3(-3, 1.3f, 0));
  Physics::SyncTransforms();
  for (int i = 0; i < 24; ++i) controller.Move({0.25f, 0, 0});
  EXPECT_LT(player.Position().x, trunk.x - 0.3f);
  EXPECT_GT(player.Position().x, trunk.x - 2.5f) << "nothing else was in the way";
}

}  // namespace
}  // namespace qx
