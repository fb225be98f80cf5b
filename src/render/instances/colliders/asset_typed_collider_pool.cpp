/*
 * Keeps a scene object with a mesh collider for each instance in range, and reuses objects instead
 * of destroying them. EnableCollider gathers the wanted instances, and UpdateTypedColliderPool
 * then compares them with the live ones, recycles what no longer matches and fills the gaps from
 * the pool. The wanted list is emptied by each update, so an instance must be handed in again
 * before the next one to keep its collider. Handles may have turned null since they were stored,
 * and are tested before use.
 */
#include "render/instances/colliders/asset_typed_collider_pool.h"

#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/asset_instance_manager.h"

namespace qx {

namespace {
constexpr size_t kInitialCapacity = 16;
}  // namespace

AssetTypedColliderPool::AssetTypedColliderPool(Ref<Mesh> collider_mesh)
    : ColliderMesh_(std::move(collider_mesh)) {
  Pools.reserve(kInitialCapacity);
  CurVisibleColliders.reserve(kInitialCapacity);
  LastVisibleColliders.reserve(kInitialCapacity);
  RemoveIDs.reserve(kInitialCapacity);
}

// Destroys no scene objects; ReleaseColliderPool does that.
AssetTypedColliderPool::~AssetTypedColliderPool() = default;

void AssetTypedColliderPool::EnableCollider(const ColliderInfo& Info) {
  if (std::ranges::any_of(CurVisibleColliders,
                          [&](const ColliderInfo& known) { return known.Id == Info.Id; }))
    return;
  CurVisibleColliders.push_back(Info);
}

// Recycling comes first, so that objects freed here can serve the new instances of the same
// update.
void AssetTypedColliderPool::UpdateTypedColliderPool() {
  for (const auto& [id, live] : LastVisibleColliders) {
    const auto wanted = std::ranges::find(CurVisibleColliders, id, &ColliderInfo::Id);
    // An instance that comes back with another ValidateID counts as gone: its object is recycled
    // here, and the loop below places one afresh under the same id.
    if (wanted != CurVisibleColliders.end() && wanted->ValidateID == live.validate_id && live.object)
      continue;
    // Only noted here, since erasing from the map would invalidate the loop's iterator.
    RemoveIDs.push_back(id);
    RecycleColliderObject(live.object);
  }
  for (const int64_t id : RemoveIDs) LastVisibleColliders.erase(id);
  RemoveIDs.clear();

  for (const ColliderInfo& info : CurVisibleColliders) {
    if (LastVisibleColliders.contains(info.Id)) continue;
    LastVisibleColliders.emplace(info.Id, Live{NewColliderObject(info), info.ValidateID});
  }
  CurVisibleColliders.clear();
}

Handle<AssetInstanceInfo> AssetTypedColliderPool::NewColliderObject(const ColliderInfo& Info) {
  const Handle<SceneObject> parent = AssetInstanceManager::GetColliderTransform();
  // Dead handles go first, so that an entry taken from the back is a live object.
  std::erase_if(Pools, [](const Handle<AssetInstanceInfo>& free) { return !free; });
  Handle<AssetInstanceInfo> instance;
  if (Pools.empty()) {
    SceneObject& object = SceneObject::Create("Collider", parent);
    object.AddComponent<MeshCollider>().SetSharedMesh(ColliderMesh_);
    instance = &object.AddComponent<AssetInstanceInfo>();
    if (Info.ColiderVisual) {
      SceneObject& visual = SceneObject::Create("VisualCollider", &object);
      visual.SetLayer(GameLayer::LAYER_VISUAL);
      auto& collider = visual.AddComponent<MeshCollider>();
      collider.SetSharedMesh(Info.ColiderVisual);
      collider.SetConvex(true);
    }
  } else {
    instance = Pools.back();
    Pools.pop_back();
    // A pooled object without a parent is attached once there is one.
    if (parent && !instance->Object().Parent()) instance->Object().SetParent(parent);
  }

  SceneObject& object = instance->Object();
  // Blocking colliders are solid meshes; the others are convex triggers.
  if (const Handle<MeshCollider> collider = object.GetComponent<MeshCollider>();
      collider && collider->IsConvex() == Info.EnableColliderBlock) {
    collider->SetConvex(!Info.EnableColliderBlock);
    collider->SetTrigger(!Info.EnableColliderBlock);
  }
  // A reused object still carries its last instance's data, so every field is written,
  // ServerInstance included.
  instance->Id = Info.Id;
  instance->Type = Info.Type;
  instance->Hash = Info.Hash;
  instance->ItemId = Info.ItemId;
  instance->Action = Info.Action;
  instance->RenderMesh = Info.RenderMesh;
  instance->MaterialBlock = Info.MaterialBlock;
  instance->Material = Info.Material;
  instance->VisualPos = Info.WorldPos;
  instance->ServerInstance = nullptr;

  object.SetLayer(Info.Layer);
  object.SetPosition(Info.WorldPos);
  object.SetEulerAngles(Info.Rotate);
  object.SetLocalScale(Vector3(Info.Scale));
  // Activated last, so that a reused object does not show up at its old place.
  object.SetActive(true);
  return instance;
}

void AssetTypedColliderPool::RecycleColliderObject(const Handle<AssetInstanceInfo>& ColliderObj) {
  if (!ColliderObj) return;
  ColliderObj->Object().SetActive(false);
  Pools.push_back(ColliderObj);
}

Handle<AssetInstanceInfo> AssetTypedColliderPool::FindCollider(int64_t id) const {
  const auto found = LastVisibleColliders.find(id);
  return found == LastVisibleColliders.end() ? nullptr : found->second.object;
}

// Destroys live and pooled objects alike and empties all the lists, after which the pool can be
// filled again.
void AssetTypedColliderPool::ReleaseColliderPool() {
  for (const auto& [id, live] : LastVisibleColliders) {
    if (live.object) live.object->Object().DestroyNow();
  }
  for (const Handle<AssetInstanceInfo>& free : Pools) {
    if (free) free->Object().DestroyNow();
  }
  LastVisibleColliders.clear();
  Pools.clear();
  CurVisibleColliders.clear();
  RemoveIDs.clear();
}

}  // namespace qx
