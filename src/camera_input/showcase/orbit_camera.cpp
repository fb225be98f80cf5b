/*
 * Holds the orbit arithmetic for the derived cameras. AimAt turns two positions into a target yaw,
 * pitch, distance and look point, and Glide moves the current values a share of the way there and
 * places the camera. Nothing moves until a derived class calls Glide.
 */
#include "camera_input/showcase/orbit_camera.h"

#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "script/tables/role_records.h"

namespace qx {

QX_TYPE(OrbitCamera, Component) {
  type.Field("CurCamera", &OrbitCamera::CurCamera);
  type.Field("SelectedRoleTransform", &OrbitCamera::SelectedRoleTransform);
  type.Field("SelectedGender", &OrbitCamera::SelectedGender);
  type.Field("LockCamera", &OrbitCamera::LockCamera);
  type.Field("MinDistance", &OrbitCamera::MinDistance);
  type.Field("MaxDistance", &OrbitCamera::MaxDistance);
  type.Field("PitchAngleUp", &OrbitCamera::PitchAngleUp);
  type.Field("PitchAngleDown", &OrbitCamera::PitchAngleDown);
  type.Field("CameraScaleSpeed", &OrbitCamera::CameraScaleSpeed);
  type.Field("HeightOffset", &OrbitCamera::HeightOffset);
  type.Field("LowerLimitHeightOffset", &OrbitCamera::LowerLimitHeightOffset);
  type.Field("UpperLimitHeightOffset", &OrbitCamera::UpperLimitHeightOffset);
  type.Field("MinShadowDistance", &OrbitCamera::MinShadowDistance);
  type.Field("MaxShadowDistance", &OrbitCamera::MaxShadowDistance);
}

void OrbitCamera::TakeLimits(const Data::RoleCamera& row) {
  MinDistance = row._MinDistance;
  MaxDistance = row._MaxDistance;
  PitchAngleUp = row._PitcAngleUp;
  PitchAngleDown = row._PitcAngleDown;
  CameraScaleSpeed = row._CameraScaleSpeed;
  HeightOffset = row._HeightOffset;
  LowerLimitHeightOffset = row._LowerLimitHeightOffset;
  UpperLimitHeightOffset = row._UpperLimitHeightOffset;
}

void OrbitCamera::AimAt(const Vector3& camera_pos, const Vector3& lookat_pos) {
  const Vector3 angles = EulerAngles(LookRotation(camera_pos - lookat_pos));
  TargetCameraYaw = angles.y;
  // Makes the pitch signed, 350 becoming -10, so that it can be clamped between limits such as -25
  // and 30.
  TargetCameraPitch = angles.x > 180 ? angles.x - 360 : angles.x;
  TargetDistance = DefaultDistance = Distance(camera_pos, lookat_pos);
  CameraLookatPos = lookat_pos;
}

// Capped at 1, so a long frame lands on the target and not past it.
float OrbitCamera::LerpTime() const { return Clamp01(CurrentCameraSpeed * Time::SmoothDelta()); }

void OrbitCamera::Glide(float share, float distance_share) {
  if (!CurCamera) return;
  // The distance goes first, because the lift is worked out from CurrentDistance. Aimed at 2 and
  // now at 1, the proportion is 0.5 and the default lift 0.05 * 0.5 = 0.025.
  CurrentDistance = Lerp(CurrentDistance, TargetDistance, distance_share);
  const float lift =
      Clamp(HeightOffset * (1 - GetDistanceProportion()), LowerLimitHeightOffset, UpperLimitHeightOffset);
  CurrentLookatPos = Lerp(CurrentLookatPos, CameraLookatPos + kUp * lift, share);
  CurrentRotation = Lerp(CurrentRotation, Euler(TargetCameraPitch, TargetCameraYaw, 0), share);

  // The rotated forward axis points from the look point out to the camera, the direction AimAt
  // measured, so the camera is then turned to face back.
  CurCamera->Object().SetPosition(CurrentLookatPos + CurrentRotation * kForward * CurrentDistance);
  CurCamera->Object().LookAt(CurrentLookatPos);
}

}  // namespace qx
