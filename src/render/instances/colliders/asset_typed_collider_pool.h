#pragma once

#include <unordered_map>

#include "render/instances/batching/instance_batcher_host.h"

namespace qx {

class AssetInstanceInfo;

// The collider objects of the trees and objects near the player that share one collider mesh. Each frame the
// batcher hands in the instances that its last fill found in range; an object stays with its instance while
// the instance keeps coming with the same placement, and goes back to the pool otherwise.
class AssetTypedColliderPool {
 public:
  explicit AssetTypedColliderPool(Ref<Mesh> collider_mesh);
  ~AssetTypedColliderPool();
  AssetTypedColliderPool(const AssetTypedColliderPool&) = delete;
  AssetTypedColliderPool& operator=(const AssetTypedColliderPool&) = delete;

  const Ref<Mesh>& ColliderMesh() const { return ColliderMesh_; }
  // The first of an id in a frame wins.
  void EnableCollider(const ColliderInfo& Info);
  void UpdateTypedColliderPool();
  void ReleaseColliderPool();
  int VisibleColliderCount() const { return static_cast<int>(LastVisibleColliders.size()); }
  // Null when the instance of that key has no collider.
  Handle<AssetInstanceInfo> FindCollider(int64_t id) const;

 private:
  struct Live {
    Handle<AssetInstanceInfo> object;
    int64_t validate_id;
  };

  Handle<AssetInstanceInfo> NewColliderObject(const ColliderInfo& Info);
  void RecycleColliderObject(const Handle<AssetInstanceInfo>& ColliderObj);

  Ref<Mesh> ColliderMesh_;
  std::vector<Handle<AssetInstanceInfo>> Pools;   // Free, and inactive.
  std::vector<ColliderInfo> CurVisibleColliders;  // Handed in since the last update.
  std::unordered_map<int64_t, Live> LastVisibleColliders;
  std::vector<int64_t> RemoveIDs;
};

}  // namespace qx
