#pragma once

#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
namespace Data {
struct RoleCamera;
}

// What the hall and role-creation cameras share: a pose around a look point that glides towards a target.
class OrbitCamera : public Component {
 public:
  // How far out it is, as a share of the distance of the last aim.
  float GetDistanceProportion() const { return DefaultDistance == 0 ? 0 : CurrentDistance / DefaultDistance; }

  Handle<Camera> CurCamera;
  Handle<SceneObject> SelectedRoleTransform;
  std::string SelectedGender;  // Kept for the scripts.
  bool LockCamera = false;     // Aims again in every frame, for points that move.

  float MinDistance = 0.25f, MaxDistance = 5;
  float PitchAngleUp = -25, PitchAngleDown = 30;
  float CameraScaleSpeed = 2.5f;
  // The look point rises by up to this much as the camera gets nearer than it was aimed.
  float HeightOffset = 0.05f, LowerLimitHeightOffset = 0, UpperLimitHeightOffset = 1;
  float MinShadowDistance = 0, MaxShadowDistance = 0;

 protected:
  void TakeLimits(const Data::RoleCamera& row);
  void AimAt(const Vector3& camera_pos, const Vector3& lookat_pos);
  // This frame's share of the remaining way.
  float LerpTime() const;
  void Glide(float share, float distance_share);

  std::string CurrentTargetName, PreviousTargetName;
  // The angles are those of the line from the look point to the camera.
  float TargetCameraYaw = 0, TargetCameraPitch = 0, TargetDistance = 0, DefaultDistance = 0;
  Vector3 CameraLookatPos;

  float CurrentDistance = 0, CurrentCameraSpeed = 0;
  Vector3 CurrentLookatPos;
  Quaternion CurrentRotation;
};

}  // namespace qx
