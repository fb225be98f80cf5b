/*
 * Sorts a weapon's raycast hits in place with a quicksort whose comparison folds distance, body
 * part and chunk tag into one signed number. The part lookups made while comparing go through a
 * static cache shared by all callers, which the overload taking a count empties before it sorts.
 */
#include "interaction/combat/weapon_hitted_list_sort.h"

#include "core/game_layer.h"
#include "engine/scene/scene_object.h"
#include "interaction/combat/part_description.h"

namespace qx {
namespace {

template <class T>
int ThreeWay(T a, T b) {
  return (a > b) - (a < b);
}

}  // namespace

PartDescription* WeaponHittedListSort::GetPartDescription(const Handle<Collider>& collider) {
  if (!collider) return nullptr;
  for (const auto& [known, part] : HittedColliderPartMapping) {
    if (known == collider) return part.Get();
  }
  // A miss is stored too, so a collider without a part is not searched again until the cache is
  // emptied.
  const Handle<PartDescription> part = collider->Object().GetComponent<PartDescription>();
  HittedColliderPartMapping.emplace_back(collider, part);
  return part.Get();
}

int WeaponHittedListSort::GetRaycastHitPriority(const RaycastHit& hit) {
  if (!hit.collider) return 5;
  const std::string& tag = hit.collider->Object().Tag();
  if (tag == GameTag::TAG_CHUNK_BASE) return 4;
  if (tag == GameTag::TAG_CHUNK_TOP) return 3;
  if (tag == GameTag::TAG_CHUNK_MAIN) return 2;
  return 1;
}

int WeaponHittedListSort::CompareRaycastHit(const Vector3& attackPostion, const RaycastHit& hit1, int,
                                            const RaycastHit& hit2, int) {
  const float d1 = Distance(attackPostion, hit1.point), d2 = Distance(attackPostion, hit2.point);
  const int p1 = GetPartDescription(hit1.collider) ? 1 : 0, p2 = GetPartDescription(hit2.collider) ? 1 : 0;
  const int t1 = GetRaycastHitPriority(hit1), t2 = GetRaycastHitPriority(hit2);
  // The weights 4, 2 and 1 let each criterion outweigh the later ones together. At equal distance,
  // a body part of priority 1 against a CHUNK_BASE hit without a part gives 0 - 2 + 1 = -1, so the
  // part goes first.
  return 4 * ThreeWay(d1, d2) + 2 * ThreeWay(p2, p1) + ThreeWay(t2, t1);
}

void WeaponHittedListSort::QuickSort(const Vector3& attackPostion, std::span<RaycastHit> resultList,
                                     int hittedCount) {
  HittedColliderPartMapping.clear();
  // A count of zero or less makes the upper index negative, and nothing is sorted.
  hittedCount = std::min(hittedCount, static_cast<int>(resultList.size()));
  QuickSort(attackPostion, resultList, 0, hittedCount - 1);
}

void WeaponHittedListSort::QuickSort(const Vector3& attackPostion, std::span<RaycastHit> resultList, int low,
                                     int high) {
  // The left part recurses and the right one loops, as in any quicksort.
  while (low < high) {
    const int middle = Sort(attackPostion, resultList, low, high);
    QuickSort(attackPostion, resultList, low, middle - 1);
    low = middle + 1;
  }
}

int WeaponHittedListSort::Sort(const Vector3& attackPostion, std::span<RaycastHit> resultList, int low,
                               int high) {
  // The copy frees the slot at low, which the loop fills from the right and then refills from the
  // left. Distances 5, 2, 8 become 2, 5, 8, and index 1 is returned.
  const RaycastHit pivot = resultList[low];
  const auto compare = [&](int index) {
    return CompareRaycastHit(attackPostion, resultList[index], index, pivot, low);
  };
  while (low < high) {
    while (low < high && compare(high) > 0) --high;
    resultList[low] = resultList[high];
    while (low < high && compare(low) <= 0) ++low;
    resultList[high] = resultList[low];
  }
  resultList[low] = pivot;
  return low;
}

}  // namespace qx
