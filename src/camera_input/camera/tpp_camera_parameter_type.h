#pragma once

namespace qx {

enum class TPPCameraParameterType {
  // These glide to a new value. Offsets are metres, and speeds are shares of the remaining way a second.
  CameraOffsetX,
  CameraOffsetY,
  CameraOffsetZ,
  LookatOffsetX,
  LookatOffsetY,
  LookAtForwardDist,
  CameraLerpSpeed,
  CameraOffsetLerpSpeed,
  ViewportAngleLerpSpeed,
  ColliderJoinedLerpSpeed,
  ColliderLeaveLerpSpeed,
  PushDistance,
  // Those after this mark take effect at once.
  WithoutLerpParameterBegin,
  SwitchCameraPosLerpSpeed = 20,
  PushDistanceLerpSpeed,
  PushDistanceLerpSpeedCoefficient,
  FOV,  // From side to side.
  HorizontalOffsetAngle,
  VerticalOffsetAngle,
  FadeInSpeed,
  SensitivityCoefficient,
  Max,
};

}  // namespace qx
