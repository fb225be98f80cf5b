/*
 * Turns and scales a displayed model from drag and pinch events, with an optional spin when left
 * alone. The events record a target rotation or set the scale, and Update does the rest: it runs
 * the spring back first, then either the spin or the glide towards the dragged angles. AutoRotate
 * is the lasting setting, while AutoRotateCache is the switch that a drag holds off.
 */
#include "camera_input/showcase/item_show_arena_camera.h"

#include "camera_input/input/input_event_dispatcher.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/role_records.h"

namespace qx {

QX_TYPE(ItemShowArenaCamera, Component, IInputMoveEventReceiver, IInputScaleEventReceiver) {
  type.Field("DepotViewItem", &ItemShowArenaCamera::DepotViewItem);
  type.Field("RootSpeedScale", &ItemShowArenaCamera::RootSpeedScale);
  type.Field("RootSpeedMul", &ItemShowArenaCamera::RootSpeedMul);
  type.Field("RootInertiaSpeedMul", &ItemShowArenaCamera::RootInertiaSpeedMul);
  type.Field("GeneralRatio", &ItemShowArenaCamera::GeneralRatio);
  type.Field("TouchZoom", &ItemShowArenaCamera::TouchZoom);
  type.Field("ScaleOffset", &ItemShowArenaCamera::ScaleOffset);
  type.Field("ResetTime", &ItemShowArenaCamera::ResetTime);
  type.Field("AutoRotate", &ItemShowArenaCamera::AutoRotate);
  type.Field("AutoRotateSpeedMul", &ItemShowArenaCamera::AutoRotateSpeedMul);
  type.Field("AutoRotatePauseTime", &ItemShowArenaCamera::AutoRotatePauseTime);
}

void ItemShowArenaCamera::OnStart() { InputEventDispatcher::RegisteInputMoveEventHandler(this); }
void ItemShowArenaCamera::OnDestroy() { InputEventDispatcher::UnregisteInputMoveEventHandler(this); }

void ItemShowArenaCamera::Init(int metadata_id) {
  const auto row = Data::GameTableManager::GetData<Data::DisplayGeneralParma>(metadata_id);
  if (!row) return LogSubsystem::LogError("模型展示 DisplayGeneralParma ID:{0} 未找到", metadata_id);
  const auto mode = static_cast<E_RotateMode>(row->_ControlType);
  // A value of 4 or more falls back to CannotRotate.
  mRotateMode = mode < E_RotateMode::Max ? mode : E_RotateMode::CannotRotate;
  MaxScale = row->_MaxScale;
  MinScale = row->_MinScale;
}

void ItemShowArenaCamera::Reset() {
  // Both go to zero together. A leftover in either would make FollowDrag turn the model away from
  // the pose set here.
  CurrentRotate = TargetRotate = Vector2(0);
  if (DepotViewItem) DepotViewItem->SetLocalPose(DepotViewItem->LocalPosition(), kIdentity, kOne);
}

void ItemShowArenaCamera::IsAutoRotate(bool auto_rotate) {
  AutoRotate = AutoRotateCache = auto_rotate;
  mAotuRotateCountDown = AutoRotatePauseTime;
}

void ItemShowArenaCamera::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3, Vector3 current_pos,
                                           Vector3) {
  constexpr float kSteepestPitch = 89;
  if (!DepotViewItem) return;
  if (type == ScreenInputMoveOnEventType::InputMoveBegin) {
    PreviousPosition = current_pos;
    AutoRotateCache = false;
  } else if (type == ScreenInputMoveOnEventType::InputMoving) {
    // The exchange yields the movement since the last event and stores the new position. With the
    // defaults, 40 pixels to the right give 40 * 2.5 * 0.05 = 5 degrees, taken off the yaw.
    const Vector3 turn =
        (current_pos - std::exchange(PreviousPosition, current_pos)) * RootSpeedScale * GeneralRatio;
    const bool free = mRotateMode == E_RotateMode::FreeRotate;
    if (free || mRotateMode == E_RotateMode::XAxisRotate)
      TargetRotate.x = Clamp(TargetRotate.x - turn.y, -kSteepestPitch, kSteepestPitch);
    if (free || mRotateMode == E_RotateMode::YAxisRotate) TargetRotate.y -= turn.x;
  } else if (type == ScreenInputMoveOnEventType::InputMoveEnd) {
    IsAutoRotate(AutoRotate);
    mAotuRotateTempSpeed = 0;
  }
}

float ItemShowArenaCamera::GetTouchZoomFactor() {
  return TouchZoom / static_cast<float>(Screen::Width()) * 0.5f;
}

void ItemShowArenaCamera::OnInputScaleEvent(float scale_offset, Vector3, Vector3) {
  if (!DepotViewItem) return;
  // The step is relative: with ScaleOffset 1, an offset of 0.1 takes 1.5 to 1.65. The limits test
  // x alone but set all three axes.
  Vector3 scale = DepotViewItem->LocalScale() * (ScaleOffset * scale_offset + 1);
  if (scale.x > MaxScale) scale = Vector3(MaxScale);
  if (scale.x < MinScale) scale = Vector3(MinScale);
  DepotViewItem->SetLocalScale(scale);
  IsTouchScale = IsTweenScale = true;
}

void ItemShowArenaCamera::Update() {
  if (!DepotViewItem) return;
  SpringBack();
  IsSpinDue() ? Spin() : FollowDrag();
}

void ItemShowArenaCamera::SpringBack() {
  // The exchange stands first so that the flag is used up in each frame. Any finger on the screen,
  // even a dragging one, sets the timer back to 0.
  const bool left_alone = !std::exchange(IsTouchScale, false) && Input::Touches().empty() && IsTweenScale;
  ScaleTime = left_alone ? ScaleTime + Time::Delta() : 0;
  if (!left_alone || ScaleTime <= ResetTime) return;

  const float scale = DepotViewItem->LocalScale().x;
  Tween::Scale(*DepotViewItem, kOne, scale > 0 ? 1 / scale : 0);
  ScaleTime = 0;
  // One pinch earns one spring back; without this it would start again after each ResetTime.
  IsTweenScale = false;
}

bool ItemShowArenaCamera::IsSpinDue() {
  // The pause counts down only once the drag's glide has come within 0.1 degrees of its yaw. It
  // then stays below zero, so the spin goes on until a drag or IsAutoRotate stops it.
  if (!AutoRotateCache || std::abs(TargetRotate.y - CurrentRotate.y) >= 0.1f) return false;
  mAotuRotateCountDown -= Time::Delta();
  return mAotuRotateCountDown <= 0;
}

void ItemShowArenaCamera::Spin() {
  const float elapsed = Time::SmoothDelta();
  // Climbs from 0 and levels off where the 0.1 added equals the part taken away: about 5.9 at a
  // steady 60 frames a second.
  mRotateDir = Lerp(mRotateDir + 0.1f, 0, elapsed);
  mAotuRotateTempSpeed = Lerp(mAotuRotateTempSpeed, AutoRotateSpeedMul,
                              AutoRotateSpeedMul != 0 ? elapsed / AutoRotateSpeedMul : 1);

  const Vector3 angles =
      DepotViewItem->LocalEulerAngles() + kUp * (mAotuRotateTempSpeed * elapsed * mRotateDir);
  DepotViewItem->SetLocalEulerAngles(angles);
  // Both take the new yaw, so that IsSpinDue still finds no difference and FollowDrag does not
  // swing the model back.
  TargetRotate = CurrentRotate = {CurrentRotate.x, angles.y};
}

// Both shares grow with the game's running time, not with the frame's length.
void ItemShowArenaCamera::FollowDrag() {
  const float time = static_cast<float>(Time::Now());
  CurrentRotate = Lerp(CurrentRotate, TargetRotate, time * RootInertiaSpeedMul * GeneralRatio);
  // The yaw applies first and the pitch then tilts about the parent's right axis, whichever way
  // the model has turned.
  const Quaternion wanted = AngleAxis(CurrentRotate.x, kRight) * AngleAxis(CurrentRotate.y, kUp);
  DepotViewItem->SetLocalRotation(
      Lerp(DepotViewItem->LocalRotation(), wanted, time * RootSpeedMul * GeneralRatio));
}

}  // namespace qx
