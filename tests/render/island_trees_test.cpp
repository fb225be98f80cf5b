/*
 * Runs the island's pines through their changes of form: drawn instance with a collider, object of
 * a server unit, felled and dissolved, and grown back. A pine is known by its key throughout, and
 * the unit that takes it over carries the same key as its id. Each change spreads over several
 * frames, so the tests act, step frames and then look the pine up again. Outlines and the clearing
 * of a territory are checked by the same pattern.
 */
#include "core/game_layer.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/asset_instance_manager.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/server_instance_info.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "render/settings/game_shader_ids.h"
#include "render/settings/object_outline.h"
#include "render/settings/pipeline_effects.h"
#include "tests/world/world_test.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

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

  // The collider of the placed pine under that key, while it is drawn.
  static Handle<AssetInstanceInfo> ColliderOf(int64_t key) {
    // An object made for a server unit carries the same key, so it is passed over here; a null
    // result means that the pine is not standing as a drawn instance.
    for (const Handle<AssetInstanceInfo>& instance : Scenes::FindComponents<AssetInstanceInfo>()) {
      if (instance->Id == key && !instance->ServerInstance) return instance;
    }
    return nullptr;
  }
  // On the island at the spawn, with the key and the place of the nearest pine.
  void SettleByAPine() {
    Enter(kSpawn);
    ASSERT_TRUE(Settle(kSpawn));
    const Handle<AssetInstanceInfo> placed = NearestTree();
    ASSERT_TRUE(placed);
    // The key and the place are copied because the collider may go away later, while both are
    // still needed to look for the pine.
    pine_key_ = placed->Id;
    pine_at_ = placed->Object().Position();
  }
  int64_t pine_key_ = 0;
  Vector3 pine_at_;

  // The live tree collider nearest to the player.
  Handle<AssetInstanceInfo> NearestTree() const {
    Handle<AssetInstanceInfo> nearest;
    float best = kInfinity;
    for (const Handle<AssetInstanceInfo>& instance : Scenes::FindComponents<AssetInstanceInfo>()) {
      if (instance->Type != AssetType::Asset_Tree || instance->ServerInstance) continue;
      // Measured on the ground plane, so the height of the terrain does not change which pine is
      // nearest.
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
  // Thirty frames would show a collider being dropped and remade, or reused for another pine: the
  // handle must stay valid and keep its id.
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
  // The position was set directly, so physics has to be told before the first Move.
  Physics::SyncTransforms();
  // He slides round the trunk, never through it.
  float nearest = kInfinity;
  // 24 moves of 0.25 make 6 metres, enough to go from 3 metres before the trunk to well past it if
  // nothing else stops him.
  for (int i = 0; i < 24; ++i) {
    controller.Move({0.25f, 0, 0});
    nearest = std::min(nearest, Length(XZ(player.Position() - trunk)));
  }
  // The controller's own radius is 0.35, so staying more than 0.6 away shows that the trunk has a
  // width of its own.
  EXPECT_GT(nearest, 0.6f);
  EXPECT_GT(player.Position().x, trunk.x) << "nothing else was in the way";
  // He started in line with the trunk, so a sideways shift at the end proves that he went round
  // it.
  EXPECT_GT(std::abs(player.Position().z - trunk.z), 0.6f);
}

TEST_F(IslandTrees, AUnitOfTheServerTakesOverAPineWhichFallsDissolvesAndThenGrowsBack) {
  // A failed ASSERT in a helper leaves just the helper, so the wrapper is what stops the test
  // here.
  ASSERT_NO_FATAL_FAILURE(SettleByAPine());
  const int64_t key = pine_key_;
  const Vector3 where = pine_at_;

  // The server announces a unit under the pine's key.
  UnitBase* unit = UnitManager::Instance().CreateUnitByClientObject(
      "pine", 77, UnitTypeDefine::WorldUnit, SubSceneManager::ClientToServerPosition(where), kZero, 0,
      static_cast<uint64_t>(key), false);
  ASSERT_TRUE(unit);
  unit->StartLoadVisual();
  std::shared_ptr<ServerInstanceInfo> record;
  // The object is made some frames after the visual starts to load; ten frames is the limit.
  for (int frame = 0; frame < 10 && !record; ++frame) {
    Frame(kSpawn);
    record = AssetInstanceBatcher::GetCreatedServerInstance(key);
  }
  ASSERT_TRUE(record);
  // Kept apart from the record, whose own handle is empty once the pine has dissolved, so that the
  // object can still be asked whether it was recycled.
  const Handle<AssetInstanceInfo> felled = record->InstanceInfo;
  EXPECT_THAT(felled->Object().Position(), IsNear(where, 0.05f));
  EXPECT_EQ(felled->Id, key);
  ASSERT_TRUE(felled->Object().Find("Trunk")) << "made of the pine's broken template";
  EXPECT_EQ(felled->Object().Find("Trunk")->Tag(), GameTag::TAG_CHUNK_MAIN);
  Frame(kSpawn);
  EXPECT_FALSE(ColliderOf(key)) << "the drawn pine gives way to the object";

  // The scripts fell it.
  RunScript("return function(object) SceneObjectBroken.ExplodeObj(object, false) end")
      .Call(Handle<SceneObject>(&felled->Object()));
  EXPECT_TRUE(felled->InstanceFalling);
  // The fall has to end before the dissolving starts, so the two stages are waited for one after
  // the other.
  for (int frame = 0; frame < 300; ++frame) Frame(kSpawn);
  EXPECT_TRUE(felled->InstanceDestroying);
  for (int frame = 0; frame < 260; ++frame) Frame(kSpawn);
  EXPECT_TRUE(felled->Recycled());
  EXPECT_FALSE(record->InstanceInfo);
  EXPECT_FALSE(ColliderOf(key)) << "a felled pine stays away while its unit lives";

  // Once the unit goes, the pine grows back where it stood.
  UnitManager::Instance().RecycleUnit(unit);
  for (int frame = 0; frame < 5; ++frame) Frame(kSpawn);
  const Handle<AssetInstanceInfo> regrown = ColliderOf(key);
  ASSERT_TRUE(regrown);
  EXPECT_THAT(regrown->Object().Position(), IsNear(where, 0.05f));
}

// What the frame queued for the outline, each as the renderer or the mesh that it draws.
std::set<const void*> QueuedOutlines() {
  // A set, so a piece that was queued twice still compares equal to one queued once.
  std::set<const void*> queued;
  // The queue may still hold the entries of an earlier frame; those count as nothing queued.
  if (OutlineQueueFrame() != Time::FrameCount()) return queued;
  for (const ObjectOutlineStats& record : GameOutlineObjects()) {
    if (record.OutlineRender) queued.insert(record.OutlineRender.Get());
    if (record.OutlineMesh) queued.insert(record.OutlineMesh.Get());
  }
  return queued;
}

TEST_F(IslandTrees, APineOutlinedThroughItsUnitIsOutlinedAsDrawnAndThenAsAnObject) {
  ASSERT_NO_FATAL_FAILURE(SettleByAPine());
  const int64_t key = pine_key_;
  UnitBase* unit = UnitManager::Instance().CreateUnitByClientObject(
      "pine", 77, UnitTypeDefine::WorldUnit, SubSceneManager::ClientToServerPosition(pine_at_), kZero, 0,
      static_cast<uint64_t>(key), false);
  ASSERT_TRUE(unit);
  // The unit's visual is not loaded yet, so the pine is still drawn as an instance and its mesh is
  // what must be queued.
  unit->InitStateMap();
  RunScript("return function(unit) InteractiveEffect.Instance:AddOutLineWithUnit(unit) end").Call(unit);
  Frame(kSpawn);
  const Handle<AssetInstanceInfo> collider = ColliderOf(key);
  ASSERT_TRUE(collider);
  EXPECT_EQ(QueuedOutlines(), std::set<const void*>{collider->RenderMesh.Get()});

  // Once the unit's object stands in for the pine, its pieces are outlined.
  unit->StartLoadVisual();
  std::shared_ptr<ServerInstanceInfo> record;
  for (int frame = 0; frame < 10 && !record; ++frame) {
    Frame(kSpawn);
    record = AssetInstanceBatcher::GetCreatedServerInstance(key);
  }
  ASSERT_TRUE(record);
  // The queue belongs to a single frame, so one more is needed for the new object to be outlined
  // in place of the instance.
  Frame(kSpawn);
  std::set<const void*> pieces;
  for (const Handle<Renderer>& piece : record->InstanceInfo->Renders()) pieces.insert(piece.Get());
  // Without this check two empty sets would pass as equal below.
  EXPECT_FALSE(pieces.empty());
  EXPECT_EQ(QueuedOutlines(), pieces);

  RunScript("return function(unit) InteractiveEffect.Instance:RemoveOutLineWithUnit(unit) end").Call(unit);
  Frame(kSpawn);
  EXPECT_TRUE(QueuedOutlines().empty());
}

TEST_F(IslandTrees, ATerritoryTakesAwayThePinesTheirCollidersAndTheGrassUntilItGoes) {
  ASSERT_NO_FATAL_FAILURE(SettleByAPine());
  const int64_t key = pine_key_;
  const Vector3 where = pine_at_;
  const auto grass_hidden = [] {
    AssetInstanceBatcher& batcher = AssetInstanceManager::Manager()->InstanceBatcher();
    for (const auto& layer : batcher.Layers()) {
      const InstanceStyle* style = layer->Style();
      // The first grass layer that has a style answers for the grass. If there is none the result
      // is false, so the later check for true also proves that such a layer exists.
      if (style && layer->Type() == AssetType::Asset_Grass)
        return style->Material->HasKeyword(GameShaderIDs::_VEGETATION_ELIMINATE_ON);
    }
    return false;
  };
  // Checked before the territory exists, so that the change below can be put down to it.
  EXPECT_FALSE(grass_hidden());

  // The territory is centred on the pine, and its name is the key by which it is removed again.
  AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender("player-1", where, Vector3(12));
  for (int frame = 0; frame < 5; ++frame) Frame(kSpawn);
  EXPECT_FALSE(ColliderOf(key));
  EXPECT_TRUE(grass_hidden());

  AssetInstanceEliminateRenderManager::RemoveAssetInstanceEliminateRender("player-1");
  for (int frame = 0; frame < 5; ++frame) Frame(kSpawn);
  EXPECT_TRUE(ColliderOf(key));
  EXPECT_FALSE(grass_hidden());
}

}  // namespace
}  // namespace qx
