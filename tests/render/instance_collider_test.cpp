/*
 * Checks the pool that gives colliders to placed instances. In each frame a test hands over the
 * instances found, and one update then keeps, places or frees scene objects to match. Freed
 * objects are switched off and used again, so the tests compare handles to see whether an object
 * is the same one. The manager above the pools sorts instances into them by mesh.
 */
#include "engine/graphics/mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/asset_instance_manager.h"
#include "render/instances/colliders/asset_typed_collider_pool.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class InstanceColliders : public EngineTest {
 protected:
  static ColliderInfo Tree(int64_t id, const Vector3& position, float scale = 1, bool blocks = true) {
    ColliderInfo info;
    info.Id = id;
    // ValidateID changes with the scale but not with the position. Id 2 gives 2010 at scale 1 and
    // 2020 at scale 2, and that difference marks a known key as a changed instance.
    info.ValidateID = id * 1000 + static_cast<int64_t>(scale * 10);
    info.Layer = 11;
    info.Type = AssetType::Asset_Tree;
    info.Action = ActionType::Action_Broken;
    info.ItemId = 3001;
    info.Hash = 7;
    info.WorldPos = position;
    info.Rotate = {0, 30, 0};
    info.Scale = scale;
    info.EnableColliderBlock = blocks;
    return info;
  }
  // One frame of the renderer: what the batcher found, then the update.
  void Hand(std::initializer_list<ColliderInfo> found) {
    for (const ColliderInfo& info : found) pool_.EnableCollider(info);
    // The update settles what was enabled since the last one. An instance that was not handed over
    // again loses its object here.
    pool_.UpdateTypedColliderPool();
    Step();
  }

  AssetTypedColliderPool pool_{Mesh::Of(Primitive::Cube)};
};

TEST_F(InstanceColliders, AnInstanceThatStaysKeepsItsObjectAndAMovedOneGetsAFreshPlace) {
  Hand({Tree(1, {3, 0, 0}), Tree(2, {-3, 0, 0})});
  const Handle<AssetInstanceInfo> first = pool_.FindCollider(1), second = pool_.FindCollider(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Object().Name(), "Collider");
  EXPECT_THAT(first->Object().Position(), IsNear(Vector3(3, 0, 0)));
  EXPECT_EQ(first->Object().Layer(), 11);
  EXPECT_EQ(first->Id, 1);
  EXPECT_EQ(first->ItemId, 3001);
  EXPECT_EQ(first->Action, ActionType::Action_Broken);
  EXPECT_FALSE(first->ServerInstance);

  for (int frame = 0; frame < 5; ++frame) Hand({Tree(1, {3, 0, 0}), Tree(2, {-3, 0, 0})});
  EXPECT_EQ(pool_.FindCollider(1), first);
  EXPECT_EQ(pool_.FindCollider(2), second);

  // A bigger tree under the same key takes the object that the other gave back in the same update.
  Hand({Tree(1, {3, 0, 0}), Tree(2, {-3, 0, 0}, 2)});
  EXPECT_EQ(pool_.FindCollider(1), first);
  EXPECT_EQ(pool_.FindCollider(2), second);
  EXPECT_THAT(second->Object().LocalScale(), IsNear(Vector3(2)));
  EXPECT_EQ(pool_.VisibleColliderCount(), 2);
}

TEST_F(InstanceColliders, OneRecordOfAKeyCountsInAFrameAndTheUnwantedGoBackToThePool) {
  // Both records have key 1. The first one counts, and the second is ignored along with its other
  // place and scale.
  Hand({Tree(1, {3, 0, 0}), Tree(1, {9, 0, 9}, 3)});
  EXPECT_EQ(pool_.VisibleColliderCount(), 1);
  const Handle<AssetInstanceInfo> first = pool_.FindCollider(1);
  EXPECT_THAT(first->Object().Position(), IsNear(Vector3(3, 0, 0)));

  Hand({});
  EXPECT_EQ(pool_.VisibleColliderCount(), 0);
  // A handle that is still valid shows that the object was switched off, not destroyed. The next
  // instance then receives it, although its key is different.
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->Object().IsActiveSelf());

  Hand({Tree(5, {0, 0, 8})});
  EXPECT_EQ(pool_.FindCollider(5), first);
  EXPECT_TRUE(first->Object().IsActiveSelf());
}

TEST_F(InstanceColliders, BlockingTreesStopThePlayerAndTheOthersAreTriggers) {
  SceneObject& player = SceneObject::Create("Player");
  auto& controller = player.AddComponent<CharacterController>();
  controller.SetRadius(0.4f);
  player.SetPosition({0, 1.2f, 0});

  // A trunk of three metres, a metre and a half away.
  Hand({Tree(1, {0, 1.5f, 3}, 3)});
  const Handle<MeshCollider> solid = pool_.FindCollider(1)->Object().GetComponent<MeshCollider>();
  EXPECT_FALSE(solid->IsTrigger());
  EXPECT_FALSE(solid->IsConvex());
  // Brings the placed collider into the physics world before the moves, which run without a Step
  // between them.
  Physics::SyncTransforms();
  for (int i = 0; i < 20; ++i) controller.Move({0, 0, 0.25f});
  EXPECT_LT(player.Position().z, 2.0f);  // Five metres unblocked.

  // A pooled object that blocked before becomes a convex trigger for an asset that does not block.
  Hand({});
  // Reuse has to rewrite both flags, because the object still carries those of a solid trunk. The
  // 20 moves of 0.25 take the player past 5 if nothing stops it.
  Hand({Tree(2, {0, 1.5f, 3}, 3, false)});
  ASSERT_EQ(pool_.FindCollider(2)->Object().GetComponent<MeshCollider>(), solid);
  EXPECT_TRUE(solid->IsTrigger());
  EXPECT_TRUE(solid->IsConvex());
  Physics::SyncTransforms();
  for (int i = 0; i < 20; ++i) controller.Move({0, 0, 0.25f});
  EXPECT_GT(player.Position().z, 5.0f);
}

// Two assets share a trunk, and only one of them has a visual collider as well.
TEST_F(InstanceColliders, AReusedObjectKeepsTheVisualColliderOfItsOwnAsset) {
  const Handle<AssetInstanceManager> manager = AssetInstanceManager::Manager();
  const Ref<Mesh> trunk = Mesh::Of(Primitive::Cube), crown = Mesh::Of(Primitive::Sphere);
  ColliderInfo pine = Tree(1, {3, 0, 0}), shrub = Tree(2, {-3, 0, 0});
  pine.ColiderVisual = crown;
  const auto frame = [&](std::initializer_list<const ColliderInfo*> found) {
    for (const ColliderInfo* info : found) manager->EnableCollider(*info, trunk);
    manager->UpdateInstanceColliderManager();
  };
  frame({&pine});
  frame({&shrub});  // The pine's object is free now.
  // Pools are found by trunk and visual mesh together. With the trunk alone as key, the shrub
  // could receive the pine's freed object and its VisualCollider child.
  const AssetTypedColliderPool* shrubs = manager->FindColliderPool(trunk);
  ASSERT_TRUE(shrubs && shrubs->FindCollider(2));
  EXPECT_FALSE(shrubs->FindCollider(2)->Object().Find("VisualCollider"));
  frame({&pine});
  const AssetTypedColliderPool* pines = manager->FindColliderPool(trunk, crown);
  ASSERT_TRUE(pines && pines->FindCollider(1));
  EXPECT_TRUE(pines->FindCollider(1)->Object().Find("VisualCollider"));
}

TEST_F(InstanceColliders, ReleasingDestroysEveryObjectLiveOrFree) {
  Hand({Tree(1, {3, 0, 0}), Tree(2, {-3, 0, 0})});
  const Handle<AssetInstanceInfo> kept = pool_.FindCollider(1), freed = pool_.FindCollider(2);
  // Leaving tree 2 out frees its object, so the release meets one live object and one free one.
  // Handles do not keep objects alive, and they turn false once these are destroyed.
  Hand({Tree(1, {3, 0, 0})});
  pool_.ReleaseColliderPool();
  EXPECT_FALSE(kept);
  EXPECT_FALSE(freed);
  EXPECT_EQ(pool_.VisibleColliderCount(), 0);
}

}  // namespace
}  // namespace qx
