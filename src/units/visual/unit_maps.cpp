/*
 * Answers which unit a collider, an animator or a model's main object belongs to. Colliders are
 * kept in two maps, one for each direction, which registration fills together and which may differ
 * once a collider has changed hands. Animators have a single map with a version that tells callers
 * when a kept answer is stale. The mapping component holds its unit directly, and also passes
 * changes of its object's pose and active flag to one watching visual at a time.
 */
#include "units/visual/unit_maps.h"

#include "engine/base/ordered_map.h"
#include "engine/reflection/declare.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

auto& AnimatorUnitMapping() {
  // Never destroyed, so calls made while the program's statics are being torn down still find a
  // map.
  static auto& mapping = *new std::unordered_map<Handle<Animator>, Handle<UnitBase>>;
  return mapping;
}

uint64_t animator_map_version = 1;

}  // namespace

UnitColliderMap& UnitColliderMap::Instance() {
  static UnitColliderMap& map = *new UnitColliderMap;
  return map;
}

void UnitColliderMap::RegistCollider(UnitBase* unit, Handle<Collider> collider) {
  if (!unit || !collider) return;
  auto& colliders = m_mrUnit2Collider[unit];
  if (std::ranges::count(colliders, collider) == 0) colliders.push_back(collider);
  // Only this direction moves to the new unit. If A and then B register the same collider, A's
  // list still holds it, but lookups give B, and Forget keeps B's entry when A unregisters.
  m_mrCollider2Unit[collider] = unit;
}

// A pooled model may have gone to another unit since.
void UnitColliderMap::Forget(const UnitBase* unit, Handle<Collider> collider) {
  const auto entry = m_mrCollider2Unit.find(collider);
  if (entry != m_mrCollider2Unit.end() && entry->second == unit) m_mrCollider2Unit.erase(entry);
}

void UnitColliderMap::UnregistCollider(UnitBase* unit, Handle<Collider> collider) {
  const auto entry = m_mrUnit2Collider.find(unit);
  if (entry == m_mrUnit2Collider.end()) return;
  std::erase(entry->second, collider);
  // With its last collider gone the unit has no entry, and GetColliderByUnit gives null.
  if (entry->second.empty()) m_mrUnit2Collider.erase(entry);
  Forget(unit, collider);
}

void UnitColliderMap::UnregistCollider(UnitBase* unit) {
  const auto entry = m_mrUnit2Collider.extract(unit);
  if (!entry) return;
  for (const Handle<Collider>& collider : entry.mapped()) Forget(unit, collider);
}

void UnitColliderMap::UnregistCollider(Handle<Collider> collider) {
  const auto entry = m_mrCollider2Unit.extract(collider);
  // Only the list of the present holder is touched. It stays in the map even when this empties it.
  if (auto* colliders = entry ? FindValue(m_mrUnit2Collider, entry.mapped()) : nullptr)
    std::erase(*colliders, collider);
}

void UnitColliderMap::Clear() {
  m_mrUnit2Collider.clear();
  m_mrCollider2Unit.clear();
}

UnitBase* UnitColliderMap::GetUnitByCollder(Handle<Collider> collider) const {
  const Handle<UnitBase>* unit = collider ? FindValue(m_mrCollider2Unit, collider) : nullptr;
  // An entry may outlive its unit, and the handle then gives null.
  return unit ? unit->Get() : nullptr;
}

const std::vector<Handle<Collider>>* UnitColliderMap::GetColliderByUnit(UnitBase* unit) const {
  // Points into the map, so it must not be kept across an unregistration or a clearing.
  return FindValue(m_mrUnit2Collider, Handle(unit));
}

void UnitAnimatorMap::RegistCollider(UnitBase* unit, Handle<Animator> animator) {
  if (!animator) return;
  AnimatorUnitMapping()[animator] = unit;
  ++animator_map_version;
}

void UnitAnimatorMap::UnregistCollider(Handle<Animator> animator) {
  AnimatorUnitMapping().erase(animator);
  // Counts even if the animator was not registered, which costs callers no more than a needless
  // lookup.
  ++animator_map_version;
}

UnitBase* UnitAnimatorMap::GetUnit(Handle<Animator> animator) {
  const Handle<UnitBase>* unit = animator ? FindValue(AnimatorUnitMapping(), animator) : nullptr;
  return unit ? unit->Get() : nullptr;
}

void UnitAnimatorMap::Clear() {
  AnimatorUnitMapping().clear();
  ++animator_map_version;
}

uint64_t UnitAnimatorMap::Version() { return animator_map_version; }

QX_TYPE(UnitVisualMapping, Component) {}

// A visual that goes on keeping the pose would keep it wrongly, so it must look for a mapping again.
UnitVisualMapping::~UnitVisualMapping() {
  if (UnitVisualBase* visual = pose_watcher_.Get()) visual->OnMainPoseUnwatched();
}

void UnitVisualMapping::SetUnit(UnitBase* unit) { unit_ = unit; }

void UnitVisualMapping::WatchPoseFor(UnitVisualBase& visual) {
  UnitVisualBase* before = std::exchange(pose_watcher_, visual).Get();
  // The same visual may ask again without being told that it has lost the watch, which would make
  // it drop what it keeps.
  if (before && before != &visual) before->OnMainPoseUnwatched();
  WatchPose(true);
}

void UnitVisualMapping::OnPoseChanged() {
  if (UnitVisualBase* visual = pose_watcher_.Get()) visual->OnMainPoseChanged();
}

void UnitVisualMapping::OnActiveSelfChanged() {
  if (UnitVisualBase* visual = pose_watcher_.Get()) visual->OnMainActiveChanged();
}

// Destroyed in the middle of a frame, it stops hearing of the object at once, though it lasts until the end
// of the frame.
void UnitVisualMapping::OnDestroy() {
  // The watcher is cleared before it is told, so later changes and the destructor find nobody to
  // tell.
  if (UnitVisualBase* visual = std::exchange(pose_watcher_, nullptr).Get()) visual->OnMainPoseUnwatched();
}

}  // namespace qx
