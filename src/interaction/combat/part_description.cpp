/*
 * Registers a body part's fields and answers questions about points on it, converting between the
 * part object's own space and the world. Samples, weak points and the accuracy region are stored
 * local, so they follow the object, while callers pass and receive world positions. SwitchAction
 * overwrites the collider's box and AccuracyBounds, so later accuracy checks use the shape of the
 * last action that was found.
 */
#include "interaction/combat/part_description.h"

#include "building/extensions/building_box.h"
#include "core/log_subsystem.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(WeaknessInfo) {
  type.Field("ColliderTypeID", &WeaknessInfo::ColliderTypeID)
      .Field("Position", &WeaknessInfo::Position)
      .Field("Radius", &WeaknessInfo::Radius);
}

QX_TYPE(PartBoundsInfo) {
  type.Field("ActionValue", &PartBoundsInfo::ActionValue)
      .Field("BoxCollider", &PartBoundsInfo::BoxCollider)
      .Field("AccuracyBounds", &PartBoundsInfo::AccuracyBounds);
}

QX_TYPE(PartDescription, Component) {
  using T = PartDescription;
  type.Field("ColliderTypeID", &T::ColliderTypeID).Field("Positions", &T::Positions);
  type.Field("BindCollider", &T::BindCollider).Field("AccuracyBounds", &T::AccuracyBounds);
  // ActionPartBoundsInfoMap is not registered, because SwitchAction rebuilds it from this list.
  type.Field("ActionPartBoundsInfos", &T::ActionPartBoundsInfos).Field("WeaknessInfos", &T::WeaknessInfos);
  type.Field("MoveCollider", &T::MoveCollider);
}

Vector3 PartDescription::RandomPartPosition() const {
  if (Positions.empty()) return Object().Position();
  return Object().TransformPoint(Positions[Random::Shared().Range(0, static_cast<int>(Positions.size()))]);
}

Vector3 PartDescription::GetNearestPosition(const Vector3& position) const {
  if (Positions.empty()) return position;
  // Converting the one position saves transforming each sample. Distances are compared squared, as
  // only their order matters.
  const Vector3 local = Object().InverseTransformPoint(position);
  const Vector3* nearest = &Positions.front();
  float nearest_distance = SqrLength(*nearest - local);
  for (const Vector3& sample : Positions) {
    const float distance = SqrLength(sample - local);
    if (distance < nearest_distance) nearest = &sample, nearest_distance = distance;
  }
  return Object().TransformPoint(*nearest);
}

// The result points into WeaknessInfos, so it must not be kept past a change to that vector.
const WeaknessInfo* PartDescription::GetWeaknessInfo(const Vector3& position) const {
  const WeaknessInfo* nearest = nullptr;
  float nearest_distance = 0;
  for (const WeaknessInfo& weakness : WeaknessInfos) {
    const float distance = Distance(Object().TransformPoint(weakness.Position), position);
    // A distance equal to the radius still counts. With weak points at distance 0.2 (radius 0.3),
    // 0.15 (radius 0.1) and 0.25 (radius 0.5), the second is out of reach and the first wins.
    if (weakness.Radius < distance) continue;
    if (!nearest || distance < nearest_distance) nearest = &weakness, nearest_distance = distance;
  }
  return nearest;
}

void PartDescription::CheckActionPartBoundsInfoMap() {
  ActionPartBoundsInfoMap.clear();
  for (const PartBoundsInfo& entry : ActionPartBoundsInfos) {
    if (!ActionPartBoundsInfoMap.try_emplace(entry.ActionValue, entry).second)
      LogSubsystem::LogWarning("actionValue = {} already exist", entry.ActionValue);
  }
}

void PartDescription::CheckBindedCollider() {
  if (!BindCollider) BindCollider = Object().GetComponent<BoxCollider>();
}

void PartDescription::SwitchAction(int action) {
  CheckActionPartBoundsInfoMap();
  const auto found = ActionPartBoundsInfoMap.find(action);
  // An action without a stored shape leaves the previous shape in place.
  if (found == ActionPartBoundsInfoMap.end()) return;
  const PartBoundsInfo& shape = found->second;
  CheckBindedCollider();
  if (BindCollider) {
    BindCollider->SetCenter(shape.BoxCollider.center);
    BindCollider->SetSize(shape.BoxCollider.extents);
  }
  // Taken even when there is no collider, since the accuracy test works from these bounds alone.
  AccuracyBounds = shape.AccuracyBounds;
}

void PartDescription::EnablePartDescription(bool enabled, int default_layer) {
  CheckBindedCollider();
  if (BindCollider) BindCollider->SetEnabled(enabled);
  if (!MoveCollider) Object().SetLayer(default_layer);
}

bool PartDescription::CheckAccuracyBounds(const Vector3& position, const Quaternion& rotation) {
  CheckBindedCollider();
  // Has to come before the box test, which would turn away nearly every position if the region had
  // no size.
  if (AccuracyBounds.extents == kZero) return true;
  // A tiny probe, so that a point on the region's face counts as inside it.
  constexpr float kProbeHalfSize = 0.001f;
  return Building::Extensions::BuildingBox::BuildingBoxIntersect(
      position, Vector3(kProbeHalfSize), rotation, Object().TransformPoint(AccuracyBounds.center),
      AccuracyBounds.extents, Object().Rotation());
}

}  // namespace qx
