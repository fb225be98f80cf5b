#pragma once

#include <array>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

namespace qx::Building::Extensions {

// Neighbour searches by box and sphere over fixed result buffers, for the main thread. The trigger handling
// `query` is 0 to follow Physics::queries_hit_triggers and 1 to ignore trigger colliders. T is looked up on
// each collider's object or its nearest ancestor.
class PhysicExtension {
 public:
  static constexpr int MAX_ALLOC_COUNT = 128;

  // The distinct T of the colliders in the oriented box (half extents `size`), in the order found. Trigger
  // colliders take part in the search itself whatever the global setting, so with `query` 0 they are found.
  template <class T>
  static std::vector<Handle<T>> GetNeighborsTypeByBox(const Vector3& position, const Vector3& size,
                                                      const Quaternion& rotation, LayerMask layer,
                                                      int query) {
    const bool hit_triggers = Physics::queries_hit_triggers;
    Physics::queries_hit_triggers = true;
    const int count = Physics::OverlapBox(position, size, rotation, BoxCache, layer, TriggersOf(query));
    Physics::queries_hit_triggers = hit_triggers;

    std::vector<Handle<T>> found;
    for (int i = 0; i < count; ++i) {
      const Handle<T> neighbor = Lookup<T>(BoxCache[i]);
      if (neighbor && std::ranges::find(found, neighbor) == found.end()) found.push_back(neighbor);
    }
    return found;
  }

  // One entry for each collider in the sphere, so a T appears as often as it has colliders there. The array
  // is shared and overwritten by the next sphere query; readers stop at the first empty entry.
  template <class T>
  static const std::array<Handle<T>, MAX_ALLOC_COUNT>& GetNeighborsTypeBySphere(const Vector3& position,
                                                                                float size, LayerMask layer,
                                                                                int query) {
    auto& list = CachedNeighborsList<T>();
    const int count = Physics::OverlapSphere(position, size, SphereCache, layer, TriggersOf(query));
    int written = 0;
    for (int i = 0; i < count; ++i) {
      if (const Handle<T> neighbor = Lookup<T>(SphereCache[i])) list[written++] = neighbor;
    }
    if (written < MAX_ALLOC_COUNT) list[written] = nullptr;
    return list;
  }

  template <class T>
  static bool CheckSphereAndTargetIntersect(const T* target, const Vector3& position, float size,
                                            LayerMask layer, int query) {
    if (!target) return false;
    for (const Handle<T>& entry : GetNeighborsTypeBySphere<T>(position, size, layer, query)) {
      if (!entry) break;
      if (entry == target) return true;
    }
    return false;
  }

  template <class T>
  static std::array<Handle<T>, MAX_ALLOC_COUNT>& CachedNeighborsList() {
    static std::array<Handle<T>, MAX_ALLOC_COUNT> list;
    return list;
  }

  static inline std::array<Handle<Collider>, MAX_ALLOC_COUNT> SphereCache, BoxCache;

 private:
  static Triggers TriggersOf(int query) { return query == 1 ? Triggers::Ignore : Triggers::UseGlobalSetting; }

  template <class T>
  static Handle<T> Lookup(const Handle<Collider>& collider) {
    if (!collider) return nullptr;
    if constexpr (std::is_base_of_v<Collider, T>) {
      return Handle<T>(dynamic_cast<T*>(collider.Get()));
    } else {
      return collider->Object().GetComponentInParent<T>(Inactive::Include);
    }
  }
};

}  // namespace qx::Building::Extensions
