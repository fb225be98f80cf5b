/*
 * Aims the role-creation camera at points under the selected role and handles drags, pinches and
 * taps. CameraLookAt and CameraLookAtByName choose a point, and AimAtCurrentTarget sets the
 * targets. Drag and pinch events shift those targets, and Update glides the camera, turns the
 * role, fits the shadow distance and checks for a tap. A sideways drag turns the role, while an
 * upright one changes the camera's pitch.
 */
#include "camera_input/showcase/role_create_camera_controller.h"

#include "avatar/bake_blend_shape.h"
#include "camera_input/input/input_event_dispatcher.h"
#include "core/game_layer.h"
#include "engine/canvas/ui_events.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "render/settings/camera_render_data.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/role_records.h"

namespace qx {

QX_TYPE(RoleCreateCameraController, OrbitCamera, IInputMoveEventReceiver, IInputScaleEventReceiver) {
  type.Field("CameraMoveSpeed", &RoleCreateCameraController::CameraMoveSpeed);
  type.Field("CameraRotaSpeed", &RoleCreateCameraController::CameraRotaSpeed);
  type.Field("CharacterLookatYOffset", &RoleCreateCameraController::CharacterLookatYOffset);
  type.Field("IsEnableCameraAt", &RoleCreateCameraController::IsEnableCameraAt);
  type.Field("IsEnableClickRole", &RoleCreateCameraController::IsEnableClickRole);
  type.Field("DefaultPointTransform", &RoleCreateCameraController::DefaultPointTransform);
}

namespace {

// Shadows reach only as far as the view needs, which keeps them sharp on a face. Both are metres.
constexpr float kLongestShadowDistance = 4.5f, kDistanceOfLongestShadows = 1.8f;
// Pixels sideways beyond which a touch is no tap.
constexpr float kTapSlack = 5;

}  // namespace

float RoleCreateCameraController::GetCharacterLookatYOffset() {
  return CharacterCreateCameraController ? CharacterCreateCameraController->CharacterLookatYOffset : 0;
}

void RoleCreateCameraController::OnStart() {
  MinShadowDistance = 0;
  MaxShadowDistance = kLongestShadowDistance;
  CurCamera = Object().GetComponent<Camera>();

  // The aim comes first because the lines below copy its targets into the current values. Without
  // that copy the first frames would glide in from the initial values.
  CameraLookAt("");
  CurrentCameraSpeed = CameraRotaSpeed;
  CurrentLookatPos = CameraLookatPos;
  CurrentDistance = TargetDistance;
  CurrentRotation = Euler(TargetCameraPitch, TargetCameraYaw, 0);

  InputEventDispatcher::RegisteInputMoveEventHandler(this);
  CharacterCreateCameraController = this;
}

void RoleCreateCameraController::OnDestroy() { InputEventDispatcher::UnregisteInputMoveEventHandler(this); }

void RoleCreateCameraController::Update() {
  if (LockCamera && !CurrentTargetName.empty() && !m_LastCameraPointID.empty())
    CameraLookAt(m_LastCameraPointID);
  if (CurCamera) {
    CurCamera->clear = ClearMode::Sky;
    // Glide goes first, as UpdateRole turns the role about the look point that Glide has just
    // moved.
    Glide(LerpTime(), CameraMoveSpeed * LerpTime());
    UpdateRole(LerpTime());
  }
  // Follows the target distance: 0.9 gives 4.5 * 0.9 / 1.8 = 2.25, and from 1.8 on the limit of
  // 4.5 set in OnStart holds.
  SetDefaultShadowDistanceAndCascade2Split(
      Clamp(kLongestShadowDistance * TargetDistance / kDistanceOfLongestShadows, MinShadowDistance,
            MaxShadowDistance));
  ClickRoleCallBack();
}

void RoleCreateCameraController::SetDefaultShadowDistanceAndCascade2Split(float shadow_distance) {
  if (!CurCamera) return;
  if (const Handle<CameraRenderData> data = CurCamera->Object().GetComponent<CameraRenderData>())
    data->shadowDistance = shadow_distance;
}

// Aiming

void RoleCreateCameraController::SetSelectedRole(Handle<SceneObject> role) {
  SelectedRoleTransform = role;
  // Drops a turn still under way, which would otherwise carry over to the new role.
  CachedRoleYaw = TargetRoleYaw = 0;
  // The same point name now means another place, so AimAtCurrentTarget must not take it for one
  // already reached.
  PreviousTargetName.clear();
}

void RoleCreateCameraController::CameraLookAt(std::string_view camera_id) {
  // A number is a row id of the camera table. Other text clears the name, which leads to the
  // default point.
  if (const std::optional<int> id = ParseNumber<int>(camera_id)) {
    m_LastCameraPointID = std::string(camera_id);
    SetCameraInfo(*id);
  } else {
    CurrentTargetName.clear();
  }
  AimAtCurrentTarget();
}

void RoleCreateCameraController::CameraLookAtByName(std::string_view point_name) {
  CurrentTargetName = point_name;
  AimAtCurrentTarget();
}

void RoleCreateCameraController::SetCameraInfo(int id) {
  const auto row = Data::GameTableManager::GetData<Data::RoleCamera>(id);
  if (!row) return;
  CurrentTargetName = row->_CameraId;
  // For the point already aimed at, the limits and speeds stay as they are now.
  if (CurrentTargetName == PreviousTargetName) return;
  TakeLimits(*row);
  CameraMoveSpeed = row->_CameraMoveSpeed;
  CameraRotaSpeed = row->_CameraRotaSpeed;
  CharacterLookatYOffset = row->_CharacterLookatYOffset;
}

void RoleCreateCameraController::AimAtCurrentTarget() {
  if (CurrentTargetName.empty()) {
    // Looks along z at the plane z = 0: a point at (1, 2, 5) looks at (1, 2, 0), from a distance
    // of 5.
    if (DefaultPointTransform)
      AimAt(DefaultPointTransform->Position(), {Vector2(DefaultPointTransform->Position()), 0});
  } else if (!LockCamera && IsEnableCameraAt && CurrentTargetName == PreviousTargetName) {
    // Leaves the targets as drags and pinches have set them.
    return;
  } else if (SelectedRoleTransform) {
    const Handle<SceneObject> point = SelectedRoleTransform->Find("CameraPoint(Clone)/" + CurrentTargetName);
    const Handle<SceneObject> look =
        SelectedRoleTransform->Find("CameraPoint(Clone)/Target" + CurrentTargetName);
    if (point && look) AimAt(point->Position(), look->Position());
  }
  PreviousTargetName = CurrentTargetName;
  // DefaultDistance keeps the unclamped value. A point 6 away with a MaxDistance of 5 gives a
  // target of 5 and a proportion that settles near 0.83.
  TargetDistance = Clamp(TargetDistance, MinDistance, MaxDistance);
}

// Dragging and pinching

void RoleCreateCameraController::UpdateRole(float share) {
  if (!SelectedRoleTransform) return;
  // Only this frame's step is applied: from 10 towards 30 with a share of 0.1 it is 2 degrees.
  const float turn = Lerp(CachedRoleYaw, TargetRoleYaw, share) - CachedRoleYaw;
  CachedRoleYaw += turn;
  SelectedRoleTransform->RotateAround(CurrentLookatPos, kUp, turn);
  TargetCameraYaw -= turn;
}

float RoleCreateCameraController::GetTouchMoveZoomFactor() const {
  return 220 / static_cast<float>(Screen::Width());
}

void RoleCreateCameraController::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos,
                                                  Vector3 current_pos, Vector3) {
  using enum ScreenInputMoveOnEventType;
  if (!(IsEnableCameraAt || LockCamera) || !Object().IsActiveInHierarchy()) return;
  // Stands before the test for an unmoved finger, since a drag that ends where it last moved would
  // otherwise go unreported.
  if (type == InputMoveEnd && PreviousInputMoveEventType == InputMoving) OnRecordOnPointUpDelegate();
  if (type == InputMoveBegin) {
    PreviousMousePos = begin_pos;
    // Starts from the role's real yaw, which also drops whatever was left of the previous turn.
    if (SelectedRoleTransform) TargetRoleYaw = CachedRoleYaw = SelectedRoleTransform->EulerAngles().y;
  }
  if (current_pos == PreviousMousePos) return;

  const Vector3 turn = InputEventDispatcher::ConvertToFixResolutionPosition(current_pos - PreviousMousePos) *
                       GetTouchMoveZoomFactor();
  TargetRoleYaw -= turn.x;
  // PitchAngleUp is the lower bound, -25 against 30 by default.
  TargetCameraPitch = Clamp(TargetCameraPitch + turn.y, PitchAngleUp, PitchAngleDown);
  CurrentCameraSpeed = CameraRotaSpeed;
  PreviousMousePos = current_pos;
  PreviousInputMoveEventType = type;
}

float RoleCreateCameraController::GetTouchZoomFactor() {
  return (MaxDistance - MinDistance) / static_cast<float>(Screen::Width()) * 0.5f;
}

void RoleCreateCameraController::OnInputScaleEvent(float scale_offset, Vector3, Vector3) {
  if (!Object().IsActiveInHierarchy()) return;
  // The last gesture decides the speed of the glide; a drag sets it back to CameraRotaSpeed.
  CurrentCameraSpeed = CameraScaleSpeed;
  TargetDistance = Clamp(TargetDistance - scale_offset, MinDistance, MaxDistance);
}

// Tapping

void RoleCreateCameraController::ClickRoleCallBack() {
  if (Input::Touches().size() != 1) return;
  const Touch touch = Input::Touches()[0];
  if (touch.phase == TouchPhase::Began) mouseDownPosition = touch.position;
  if (touch.phase == TouchPhase::Ended && std::abs(touch.position.x - mouseDownPosition.x) < kTapSlack)
    CheckHitObject(touch.position);
}

void RoleCreateCameraController::CheckHitObject(const Vector2& position) {
  // A selected widget keeps the tap from reaching the scene.
  if (UiEvents::Selected() || !CurCamera) return;
  const auto hit = Physics::Raycast(CurCamera->ScreenPointToRay(position), kInfinity,
                                    ~MaskOf(GameLayer::LAYER_IGNORE_RAYCAST));
  const bool on_role = hit && hit->collider->Object().GetComponent<BakeBlendShape>();
  // A tap on empty space closes the palette, and so does one on the role while IsEnableClickRole
  // is off.
  if (on_role && IsEnableClickRole) {
    OnClickRole();
  } else {
    OnClickClosePalette();
  }
  // A tap is used up: a finger whose press went unseen, as one of two that came down together, is no tap.
  mouseDownPosition = {};
}

}  // namespace qx
