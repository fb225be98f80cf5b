#include "interaction/combat.h"

#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"

namespace qx {

QX_TYPE(MeleeWeaponDetector, Component) {}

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

QX_TYPE(PartDescription, Component) {
  type.Field("ColliderTypeID", &PartDescription::ColliderTypeID)
      .Field("MoveCollider", &PartDescription::MoveCollider);
}

void PartDescription::EnablePartDescription(bool enabled, int default_layer) {
  if (const auto collider = Object().GetComponent<Collider>()) collider->SetEnabled(enabled);
  if (!MoveCollider) Object().SetLayer(default_layer);
}

Vector3 PartDescription::RandomPartPosition() const { return Object().Position(); }

QX_TYPE(BowArrowBase, Component) {}

void BowArrowBase::DestroyArrow() { Object().Destroy(); }

}  // namespace qx
