/*
 * Keeps the state of a melee weapon's hit detection, and chooses the box and the accuracy bounds
 * of a body part. A detector is bound to its owner and skill, then StartDetect opens a detection
 * window and records where the weapon's box is; UpdateDetect refreshes that record and
 * ResetDetector closes the window. A body part takes its bounds from the list entry that
 * SwitchAction finds for the current action.
 */
#include "interaction/combat.h"

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(MeleeWeaponDetector, Component) {}

// Has to come before StartDetect: without an owner UpdateDetect returns early, and
// LastBoxCenterPosition keeps its old value. The box is looked up here so that it is already
// cached by then.
void MeleeWeaponDetector::BindOwner(UnitBase* owner, int index) {
  Owner = owner;
  Index = index;
  Box();
}

BoxCollider* MeleeWeaponDetector::Box() {
  if (!DetectCollider) DetectCollider = Object().GetComponent<BoxCollider>();
  return DetectCollider.Get();
}

Vector3 MeleeWeaponDetector::GetWeaponCenterPosition(const BoxCollider* box) {
  return box ? box->Object().TransformPoint(box->Center()) : kZero;
}

// Owner, skill info and the last box centre stay, so the detector can be started again without
// binding it anew.
void MeleeWeaponDetector::ResetDetector() {
  Duration = 0;
  Timer = 0;
  DetectorIsEnabled = false;
  HittedCounter = 0;
}

void MeleeWeaponDetector::StartDetect(float seconds) {
  Duration = seconds;
  Timer = 0;
  HittedCounter = 0;
  DetectorIsEnabled = true;
  // Replaces the centre left over from the previous window with the present one.
  UpdateDetect();
}

void MeleeWeaponDetector::UpdateDetect() {
  if (!Owner) return;
  const BoxCollider* box = Box();
  if (!box) return;
  LastBoxCenterPosition = GetWeaponCenterPosition(box);
}

void MeleeWeaponDetector::BindSkillInfo(int skill_id, int cast_index, int max_hit_count, float random_value) {
  SkillId = skill_id;
  CastIndex = cast_index;
  MaxHitCount = max_hit_count;
  RandomValue = random_value;
}

QX_TYPE(PartBoundsInfo) {
  type.Field("ActionValue", &PartBoundsInfo::ActionValue)
      .Field("BoxCollider", &PartBoundsInfo::BoxCollider)
      .Field("AccuracyBounds", &PartBoundsInfo::AccuracyBounds);
}

QX_TYPE(PartDescription, Component) {
  using T = PartDescription;
  type.Field("ColliderTypeID", &T::ColliderTypeID).Field("Positions", &T::Positions);
  type.Field("AccuracyBounds", &T::AccuracyBounds).Field("ActionPartBoundsInfos", &T::ActionPartBoundsInfos);
  type.Field("MoveCollider", &T::MoveCollider);
}

// The layer is set on disabling as well as on enabling; a part with MoveCollider set keeps the
// layer it has.
void PartDescription::EnablePartDescription(bool enabled, int default_layer) {
  if (const auto collider = Object().GetComponent<Collider>()) collider->SetEnabled(enabled);
  if (!MoveCollider) Object().SetLayer(default_layer);
}

// Positions are local to the part, so the chosen one follows its movement; a part without any
// gives its own origin.
Vector3 PartDescription::RandomPartPosition() const {
  if (Positions.empty()) return Object().Position();
  return Object().TransformPoint(Positions[Random::Shared().Range(0, static_cast<int>(Positions.size()))]);
}

void PartDescription::SwitchAction(int action) {
  const PartBoundsInfo* found = nullptr;
  // The loop runs on after a match so that every duplicate is reported. For action values 1, 2, 1
  // the search before the third entry stops at the first one, which gives the warning, and action
  // 1 uses the first entry.
  for (auto entry = ActionPartBoundsInfos.begin(); entry != ActionPartBoundsInfos.end(); ++entry) {
    const auto earlier = std::ranges::find(ActionPartBoundsInfos.begin(), entry, entry->ActionValue,
                                           &PartBoundsInfo::ActionValue);
    if (earlier != entry) LogSubsystem::LogWarning("actionValue = {} already exist", entry->ActionValue);
    if (!found && entry->ActionValue == action) found = &*entry;
  }
  // An action without an entry keeps the box and accuracy bounds of the action before it.
  if (!found) return;
  if (!BindCollider) BindCollider = Object().GetComponent<BoxCollider>();
  if (BindCollider) {
    BindCollider->SetCenter(found->BoxCollider.center);
    BindCollider->SetSize(found->BoxCollider.extents);
  }
  AccuracyBounds = found->AccuracyBounds;
}

QX_TYPE(BowArrowBase, Component) {}

void AsyncHitSceneColliderCalculater::StartCalculate() const {
  std::array<RaycastHit, 8> hits;
  const Vector3 origin = SubSceneManager::ServerToClientPosition(position) - direction * offset;
  const int count = Physics::RaycastAll({origin, direction}, hits, offset, MaskOf(layer));
  Handle<Collider> found;
  for (const RaycastHit& hit : std::span(hits).first(count)) {
    if (hit.collider &&
        (!hit.collider->IsTrigger() || hit.collider->Object().Layer() == GameLayer::LAYER_TREE)) {
      found = hit.collider;
      break;
    }
  }
  if (on_complete) on_complete(found);
}

void BowArrowBase::DestroyArrow() { Object().Destroy(); }

}  // namespace qx
