#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"

namespace qx {

class PartDescription;

// Puts a weapon's hits in the order in which they are handled: the nearest first; at equal distance, hits on
// body parts first; then the stronger chunk of a breakable model first. The sort works in place and
// allocates nothing once warm. Each sort empties the cache of part descriptions, which the handling of its
// hits then shares, so that a collider is searched once a sort.
class WeaponHittedListSort {
 public:
  // Null for a null collider, or one without a part description on its own object.
  static PartDescription* GetPartDescription(const Handle<Collider>& collider);
  // 5 without a collider; "CHUNK_BASE" 4, "CHUNK_TOP" 3, "CHUNK_MAIN" 2, and 1 for any other tag.
  static int GetRaycastHitPriority(const RaycastHit& hit);
  // Negative when the first goes first. The indexes take no part.
  static int CompareRaycastHit(const Vector3& attackPostion, const RaycastHit& hit1, int hit1Index,
                               const RaycastHit& hit2, int hit2Index);
  // Entries 0 to hittedCount - 1.
  static void QuickSort(const Vector3& attackPostion, std::span<RaycastHit> resultList, int hittedCount);
  static void QuickSort(const Vector3& attackPostion, std::span<RaycastHit> resultList, int low, int high);
  // One partition: gives the pivot's final index.
  static int Sort(const Vector3& attackPostion, std::span<RaycastHit> resultList, int low, int high);

 private:
  // Colliders with what was found for them, null included; the capacity stays from sort to sort.
  static inline std::vector<std::pair<Handle<Collider>, Handle<PartDescription>>> HittedColliderPartMapping =
      [] {
        std::vector<std::pair<Handle<Collider>, Handle<PartDescription>>> mapping;
        mapping.reserve(8);
        return mapping;
      }();
};

}  // namespace qx
