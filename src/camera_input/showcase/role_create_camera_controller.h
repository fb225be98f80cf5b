#pragma once

#include "camera_input/input/input_receivers.h"
#include "camera_input/showcase/orbit_camera.h"
#include "engine/base/callback.h"

namespace qx {

// The camera of role creation. It aims at the points below the role's "CameraPoint(Clone)". A drag turns the
// role and tilts the view, a pinch zooms, and taps are reported to the scripts.
class RoleCreateCameraController : public OrbitCamera,
                                   public IInputMoveEventReceiver,
                                   public IInputScaleEventReceiver {
 public:
  // Of the present scene's controller; 0 without one.
  static float GetCharacterLookatYOffset();

  void SetSelectedRole(Handle<SceneObject> role);
  // By the id of a row of the role-camera table, which brings its limits. Without one, at the default point.
  void CameraLookAt(std::string_view camera_id);
  void CameraLookAtByName(std::string_view point_name);
  // Called at the end of a drag that moved.
  void SetOnRecordDelegate(Callback<void()> action) { OnRecordOnPointUpDelegate = std::move(action); }
  void SetDefaultShadowDistanceAndCascade2Split(float shadow_distance);

  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::RoleCreateCamera;
  }
  // Degrees a reference pixel.
  float GetTouchMoveZoomFactor() const;
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                        Vector3 offset) override;
  float GetTouchZoomFactor() override;
  void OnInputScaleEvent(float scale_offset, Vector3 default_center_pos, Vector3 cur_center_pos) override;

  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

  float CameraMoveSpeed = 1.66f, CameraRotaSpeed = 2.5f;
  float CharacterLookatYOffset = 0;
  bool IsEnableCameraAt = true;  // Takes drags, and ignores a request for the point that is chosen already.
  bool IsEnableClickRole = true;
  Handle<SceneObject> DefaultPointTransform;
  Callback<void()> OnClickRole, OnClickClosePalette;  // A tap on the role, and any other tap.

 private:
  void SetCameraInfo(int id);
  void AimAtCurrentTarget();
  void UpdateRole(float share);
  void ClickRoleCallBack();
  void CheckHitObject(const Vector2& position);

  static inline Handle<RoleCreateCameraController> CharacterCreateCameraController;

  std::string m_LastCameraPointID;
  float TargetRoleYaw = 0, CachedRoleYaw = 0;
  Vector3 PreviousMousePos;
  ScreenInputMoveOnEventType PreviousInputMoveEventType = ScreenInputMoveOnEventType::None;
  Vector2 mouseDownPosition;
  Callback<void()> OnRecordOnPointUpDelegate;
};

}  // namespace qx
