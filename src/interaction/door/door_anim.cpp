/*
 * Turns door parts over time by evaluating a curve for the operation under way and writing the
 * angle to the part's local rotation. The controller collects the parts below a model's root and
 * passes each command to them; from then on every part advances by itself in Update until its
 * progress reaches the total. Init has to come before PlayDoorAnimation, which does nothing while
 * the list is empty.
 */
#include "interaction/door/door_anim.h"

#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(DoorOperationAniEnum, {"None", DoorOperationAniEnum::None},
        {"OpenDoorInside", DoorOperationAniEnum::OpenDoorInside},
        {"CloseDoorInside", DoorOperationAniEnum::CloseDoorInside},
        {"OpenDoorExternal", DoorOperationAniEnum::OpenDoorExternal},
        {"CloseDoorExternal", DoorOperationAniEnum::CloseDoorExternal});

QX_ENUM(DoorAnimComponent::DoorRotateAxis, {"None", DoorAnimComponent::DoorRotateAxis::None},
        {"AxisX", DoorAnimComponent::DoorRotateAxis::AxisX},
        {"AxisY", DoorAnimComponent::DoorRotateAxis::AxisY},
        {"AxisZ", DoorAnimComponent::DoorRotateAxis::AxisZ});

QX_TYPE(DoorAnimCurve) {
  type.Field("RotateCurve", &DoorAnimCurve::RotateCurve);
  type.Field("TargetRotateY", &DoorAnimCurve::TargetRotateY);
  type.Field("TotalTime", &DoorAnimCurve::TotalTime);
}

// The state and progress of the operation under way are not registered. Their defaults, None and 1
// of 1 second, mean a part that stands still.
QX_TYPE(DoorAnimComponent, Component) {
  type.Field("ExternalOpenCurve", &DoorAnimComponent::ExternalOpenCurve);
  type.Field("ExternalCloseCurve", &DoorAnimComponent::ExternalCloseCurve);
  type.Field("InsideOpenCurve", &DoorAnimComponent::InsideOpenCurve);
  type.Field("InsideCloseCurve", &DoorAnimComponent::InsideCloseCurve);
  type.Field("CurrentRotateAxis", &DoorAnimComponent::CurrentRotateAxis);
  type.Field("OriginalRotate", &DoorAnimComponent::OriginalRotate);
}

QX_TYPE(DoorInteractiveController, Component) {}

// With a TotalTime of 2 and a TargetRotateY of 90, 0.5 seconds is a quarter of the way; a curve
// giving 0.25 there yields 22.5 degrees. Progress outside 0 to TotalTime is clamped, so the part
// holds its first or last angle.
float DoorAnimCurve::GetProgressValue(float progressValue) const {
  // A part with no time to move is at its end.
  const float normalised = TotalTime > 0 ? std::clamp(progressValue / TotalTime, 0.0f, 1.0f) : 1.0f;
  return RotateCurve.keys.empty() ? 0 : RotateCurve.Evaluate(normalised) * TargetRotateY;
}

const DoorAnimCurve* DoorAnimComponent::CurveOf(DoorOperationAniEnum operation) const {
  switch (operation) {
    case DoorOperationAniEnum::OpenDoorInside:
      return &InsideOpenCurve;
    case DoorOperationAniEnum::CloseDoorInside:
      return &InsideCloseCurve;
    case DoorOperationAniEnum::OpenDoorExternal:
      return &ExternalOpenCurve;
    case DoorOperationAniEnum::CloseDoorExternal:
      return &ExternalCloseCurve;
    default:
      return nullptr;
  }
}

void DoorAnimComponent::SetTargetRotate(DoorOperationAniEnum doorOperationAniEnum, bool isIngoreProcess) {
  CurrentDoorState = doorOperationAniEnum;
  // None has no curve: the previous duration stays, and GetRotateValue gives 0.
  if (const DoorAnimCurve* curve = CurveOf(doorOperationAniEnum)) CurrentTotalProgress = curve->TotalTime;
  const float total = CurrentTotalProgress;
  // Update no longer moves a part whose progress equals its total, so the end angle has to be set
  // here.
  if (isIngoreProcess) {
    CurrentProgress = total;
    SetTargetRotate(GetRotateValue(total));
    return;
  }
  // For two operations of 1 second each, a door stopped 0.3 seconds into opening starts closing at
  // 0.7, with 0.3 seconds left. Only the progress changes here; the next Update sets the angle.
  CurrentProgress = total - CurrentProgress;
}

float DoorAnimComponent::GetRotateValue(float currentProgress) const {
  const DoorAnimCurve* curve = CurveOf(CurrentDoorState);
  return curve ? curve->GetProgressValue(currentProgress) : 0;
}

void DoorAnimComponent::SetTargetRotate(float targetValue) {
  Vector3 angles = OriginalRotate;
  switch (CurrentRotateAxis) {
    case DoorRotateAxis::AxisX:
      angles.x = targetValue;
      break;
    case DoorRotateAxis::AxisY:
      angles.y = targetValue;
      break;
    case DoorRotateAxis::AxisZ:
      angles.z = targetValue;
      break;
    default:
      // A part without an axis is left as it stands, rest angles included.
      return;
  }
  Object().SetLocalEulerAngles(angles);
}

void DoorAnimComponent::Reset() {
  CurrentDoorState = DoorOperationAniEnum::None;
  // Progress equal to the total makes IsAnimating false, so Update leaves the part alone.
  CurrentProgress = 1;
  CurrentTotalProgress = 1;
  SetTargetRotate(0.0f);
}

void DoorAnimComponent::Update() {
  if (!IsAnimating()) return;
  // The last step may overshoot the total. The clamp in GetProgressValue turns that into the exact
  // end angle, and the next frame stops.
  CurrentProgress += Time::Delta();
  SetTargetRotate(GetRotateValue(CurrentProgress));
}

void DoorAnimController::Init(Handle<SceneObject> rootObj) {
  RootObj = rootObj;
  OnInit();
}

void DoorAnimController::OnInit() {
  if (!RootObj) return LogSubsystem::LogError("DoorAnimController Init this.RootObj is Null");
  // A list that already holds parts is kept, so Reset must come before Init when a different model
  // is bound.
  if (CurrentDoorAnimComponentList.empty())
    CurrentDoorAnimComponentList =
        RootObj->GetComponents<DoorAnimComponent>(SceneObject::Scope::Descendants, Inactive::Include);
  for (const Handle<DoorAnimComponent>& part : CurrentDoorAnimComponentList) {
    if (part) part->Reset();
  }
}

void DoorAnimController::PlayDoorAnimation(DoorOperationAniEnum doorState, bool isIngoreProcess) {
  for (const Handle<DoorAnimComponent>& part : CurrentDoorAnimComponentList) {
    // A part may be gone since the list was collected, and its handle is then skipped.
    if (part) part->SetTargetRotate(doorState, isIngoreProcess);
  }
}

void DoorAnimController::Reset() {
  RootObj = nullptr;
  CurrentDoorAnimComponentList = {};
}

}  // namespace qx
