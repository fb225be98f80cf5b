/*
 * Carries out what authors describe on a model: capsule sizes by pose, a box that is fitted to the
 * ground, and stages shown by stack count. The fields are registered for reflection, and the unit
 * code calls the methods when a pose, the ground or a count matters. The collision adapter works
 * the other way round, handing physics contacts to the visual that InitUnitVisual gave it. The
 * stack controller needs its stages sorted before a count is looked up, which its creation and
 * field hooks see to.
 */
#include "units/visual/model_components.h"

#include "core/log_subsystem.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

GroundSample GroundBelow(const Vector3& point) {
  return SubSceneManagerExtension::SampleSubSceneHeightByRay(
      point, true, SubSceneManagerExtension::SampleGroundHeightLayerMask(), false);
}

}  // namespace

QX_TYPE(UnitVisualColliderSwitcher, Component) {
  using T = UnitVisualColliderSwitcher;
  type.Field("StandCenter", &T::StandCenter).Field("StandSize", &T::StandSize);
  type.Field("CrouchCenter", &T::CrouchCenter).Field("CrouchSize", &T::CrouchSize);
  type.Field("CrewCenter", &T::CrewCenter).Field("CrewSize", &T::CrewSize);
}

std::pair<Vector3, Vector3> UnitVisualColliderSwitcher::GetPoseCenterAndSize(PoseStateType pose) const {
  if (pose == PoseStateType::Stand) return {StandCenter, StandSize};
  if (pose == PoseStateType::Crouch) return {CrouchCenter, CrouchSize};
  if (pose == PoseStateType::Prone) return {CrewCenter, CrewSize};
  return {kZero, kZero};
}

void UnitVisualColliderSwitcher::SwitchColliderSize(PoseStateType pose) {
  const auto controller = Object().GetComponent<CharacterController>();
  if (!controller) return;
  const bool is_low = pose == PoseStateType::Crouch || pose == PoseStateType::Prone;
  // Poses other than crouching and prone are replaced by standing before the lookup, so its zero
  // vectors never reach the controller.
  const auto [center, size] = GetPoseCenterAndSize(is_low ? pose : PoseStateType::Stand);
  controller->SetCenter(center);
  controller->SetRadius(size.x);
  controller->SetHeight(size.y);
}

QX_TYPE(SceneObjectBounds, Component) {
  type.Field("EnableAutoFitGround", &SceneObjectBounds::EnableAutoFitGround);
  type.Field("ObjectBounds", &SceneObjectBounds::ObjectBounds);
}

bool SceneObjectBounds::GenerateTopGroundVertex(bool use_zero_height) {
  const Vector3 max = use_zero_height ? Flattened(ObjectBounds.Max()) : ObjectBounds.Max();
  // Mirrors the maximum corner in x and z, going round the rim. A maximum of (2, 1, 3) gives (2,
  // 1, 3), (-2, 1, 3), (-2, 1, -3) and (2, 1, -3). GetBoundsGroundNormal relies on this order.
  TopVertexs = {max, max * Vector3(-1, 1, 1), max * Vector3(-1, 1, -1), max * Vector3(1, 1, -1)};
  std::array<Vector3, 4> corners;
  for (size_t i = 0; i < corners.size(); ++i) corners[i] = Object().TransformPoint(TopVertexs[i]);
  // The corners' rays lie side by side: look for what they may meet once, and let each ray test only that.
  // Each finds what it would have found among the whole world, in the same order.
  const Physics::Neighbourhood near(SubSceneManagerExtension::HeightRaysReach(corners),
                                    SubSceneManagerExtension::SampleGroundHeightLayerMask());
  // The neighbourhood is not passed to GroundBelow. It takes effect by being alive, so it has to
  // outlast this loop.
  for (size_t i = 0; i < corners.size(); ++i) {
    TopVertexs[i] = corners[i];
    const GroundSample ground = GroundBelow(corners[i]);
    // On failure TopVertexs is left half done: earlier corners are on the ground, this one is in
    // world space at its old height, and later ones are still local. Use them only after a true
    // result.
    if (!ground.found) return false;
    TopVertexs[i].y = ground.height;
  }
  return true;
}

Vector3 SceneObjectBounds::GetBoundsGroundNormal(bool use_zero_height) {
  // A box without extents, or a corner without ground, falls back to the normal under the object's
  // own position.
  if (ObjectBounds.extents == kZero || !GenerateTopGroundVertex(use_zero_height))
    return GroundBelow(Object().Position()).normal;
  // The four points seldom lie in one plane, so two triangles are averaged.
  const auto& [p0, p1, p2, p3] = TopVertexs;
  // The order of the factors makes both normals point up. On flat ground the first is (0, 0, 1) x
  // (1, 0, 0) = (0, 1, 0), and the second is (0, 0, -1) x (-1, 0, 0), the same.
  return Lerp(Cross(Normalized(p1 - p2), Normalized(p0 - p1)),
              Cross(Normalized(p3 - p0), Normalized(p2 - p3)), 0.5f);
}

QX_TYPE(GameModelExtraInfo, Component) {
  type.Field("CanStayOnTheAbove", &GameModelExtraInfo::CanStayOnTheAbove);
}

QX_TYPE(UnitModelData) {
  type.Field("Count", &UnitModelData::Count).Field("ApplyObj", &UnitModelData::ApplyObj);
}

QX_TYPE(UnitModelStackController, Component) {
  type.Field("ModelDataList", &UnitModelStackController::ModelDataList);
}

// A negative count marks a stage that is never reached.
void UnitModelStackController::SortStages() {
  for (UnitModelData& stage : ModelDataList) {
    if (stage.Count < 0) stage.Count = std::numeric_limits<int>::max();
  }
  // SetModelStackCount searches from the back and needs ascending counts. Stages with equal counts
  // keep their authored order, and the last of them is the one shown.
  std::ranges::stable_sort(ModelDataList, {}, &UnitModelData::Count);
}

void UnitModelStackController::HideAllObj() {
  for (const UnitModelData& stage : ModelDataList) {
    if (stage.ApplyObj) stage.ApplyObj->SetActive(false);
  }
}

void UnitModelStackController::SetModelStackCount(int count) {
  // Hiding comes first, so that an object shared by several stages ends up shown.
  HideAllObj();
  if (ModelDataList.empty()) return;
  // With stages at 1, 5 and 20, a count of 7 passes over 20 and stops at 5. A count below the
  // first stage still shows the first.
  size_t stage = ModelDataList.size() - 1;
  while (stage > 0 && ModelDataList[stage].Count > count) --stage;
  if (const Handle<SceneObject> shown = ModelDataList[stage].ApplyObj) return shown->SetActive(true);
  LogSubsystem::LogError(
      "UnitModelStackController SetModelStackCount this.ModelDataList[{}] ApplyObj is Null name:{}", stage,
      Object().Name());
}

QX_TYPE(UnitBoneVisibleSetter, Component) {}

QX_TYPE(UnitVisualCollideAdept, Component) {}

void UnitVisualCollideAdept::InitUnitVisual(UnitVisualBase* visual) {
  // A null visual is refused, and the one set before stays.
  if (!visual) return LogSubsystem::LogError(" ERROR in InitUnitVisual UnitVisual is null");
  m_rUnitVisual = visual;
}

void UnitVisualCollideAdept::OnCollisionEnter(const Collision& collision) {
  if (m_rUnitVisual) m_rUnitVisual->OnCollideEnter(collision);
}

void UnitVisualCollideAdept::OnCollisionStay(const Collision& collision) {
  if (m_rUnitVisual) m_rUnitVisual->OnCollideStay(collision);
}

void UnitVisualCollideAdept::OnCollisionExit(const Collision& collision) {
  if (m_rUnitVisual) m_rUnitVisual->OnCollideExit(collision);
}

}  // namespace qx
