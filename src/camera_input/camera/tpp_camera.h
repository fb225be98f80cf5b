#pragma once

#include "camera_input/camera/camera_processor_base.h"
#include "camera_input/camera/tpp_camera_parameter_type.h"
#include "engine/base/callback.h"
#include "engine/math/quaternion.h"

namespace qx {

class Collider;
class UnitBase;

// Follows the local character from behind, moves in front of what gets between them, and tells where the
// player aims. Angles are degrees; a face pitch is positive upwards, a camera pitch downwards.
class TPPCamera : public CameraProcessorBase {
 public:
  static Vector3 GetScreenAimPointPosition();
  static int32_t GetAimPointLayerMask();
  static int32_t GetCollideLayerMask();

  // The camera takes its place at once.
  void AttachToUnit(Handle<UnitBase> unit);
  // Glides in from wherever the camera is, looking at `look_pos` at first.
  void EnterTPPCamera(const Vector3& look_pos, Callback<void()> on_arrival);

  void InitDefaultParameter();
  // An unknown type is ignored, and reads as 0.
  void SetParameter(TPPCameraParameterType type, float value);
  float GetParameter(TPPCameraParameterType type) const;
  // Makes the values that were just set blend in instead of jumping.
  void ApplyParameters() { ParameterLerpTimer = 0; }
  void UpdateHorizontalFOV();

  // Where a shot goes. The viewpoint stick has no say in it.
  Vector3 GetAimPos(float scatter_angle, bool ignore_linecast);
  Vector3 GetAimPos(const Vector3& start, const Vector3& end, float scatter_angle,
                    bool ignore_linecast) const;
  // The centre of the scatter circle (x, y) and a point on its edge (z, w), in screen pixels.
  Vector4 UpdateScatterScreenPosition(float scatter_angle, float move_scale_coefficient) const;
  // The offset's x is added to the pitch, and its y to the yaw.
  Vector3 GetCurrentLookatPos(const Vector2& aim_ik_offset) const;
  Handle<Collider> GetAimPointTarget() const { return AimPointTarget; }

  float GetFaceYaw() const;
  float GetFacePitch() const;
  float GetAimPosFacePitch() const;
  static float GetHAngle(float face_yaw, float offset) { return face_yaw + offset; }
  float GetVAngle(float face_pitch, float offset) const;
  // Signed: a view turned left or down never counts.
  bool ViewportIsRotating(float horizontal_angle, float vertical_angle) const;

 private:
  // The view and the aim ease away from obstacles separately.
  enum Use { kView, kAim };
  struct Placement {
    Vector3 position;
    Vector3 ray_origin;  // Where its line of sight passes the character.
  };

  void OnBindCamera(Handle<Camera>) override { InitDefaultParameter(); }
  void OnDestroy() override;
  void OnReset() override;
  void OnUpdate(float delta, float smooth_delta) override;
  void OnLateUpdate(float delta, float smooth_delta) override;

  // There is a camera, and a unit with a visual.
  bool HasSubject() const;
  void BlendParameters(float delta);
  float NextFollowFactor(float smooth_delta);
  void Follow(float factor, float smooth_delta);
  // A view offset is horizontal (x) and vertical (y).
  Quaternion ViewRotation(const Vector2& view_offset) const;
  Vector3 GetCamLookatPos(const Vector3& origin, const Vector2& view_offset, float forward = 0) const;
  Placement GetCamTargetPos(float smooth_delta, const Vector2& view_offset, Use use);

  using Parameters = std::array<float, static_cast<size_t>(TPPCameraParameterType::Max)>;
  Parameters CurrentCameraParameter{}, OriginalCameraParameter{};  // In effect, and as last set.
  float ParameterLerpTimer = 0, PushDistanceLerpTimer = 0;

  Handle<UnitBase> m_AttachedUnit;
  Vector2 view_offset_;
  Vector3 camera_offset_{0, 1.8f, 4};  // To the right, up and back.
  std::array<float, 2> CachedCamTargetDistances{};
  Vector3 CachedLookatPos;
  Handle<Collider> AimPointTarget;

  bool m_IsEnterIn = false;
  float EnterInTimer = 0;
  Callback<void()> OnEnterCallback;
};

}  // namespace qx
