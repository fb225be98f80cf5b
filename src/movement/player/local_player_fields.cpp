/*
 * Exposes the tunable fields of LocalPlayerController to the engine's reflection by pairing a name
 * with a pointer to the member. The offline code reads many of them: UpdateOfflineSpeed takes the
 * swim speeds, UpdateOfflineCamera the camera values, and CreatePlayer the bone, body templates
 * and default models. No defaults or ranges are set here, so whatever value a field holds is used
 * as it stands.
 */
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "movement/player/local_player_controller.h"

namespace qx {

// The names are plain strings that the compiler does not compare with the members. Renaming a
// member breaks the build here, but a changed string compiles and then no longer matches whatever
// looks the field up by its old name. Spellings such as SwtichCameraSpeed and SwimingMaxSpeed are
// therefore part of the contract.
QX_TYPE(LocalPlayerController, Component) {
  using Self = LocalPlayerController;
  type.Field("FastMoveSpeedFactor", &Self::FastMoveSpeedFactor)
      .Field("IsFastMoveByShift", &Self::IsFastMoveByShift)
      .Field("JoystickScreenRangeProportion", &Self::JoystickScreenRangeProportion)
      .Field("DragScreenSpeedFactor", &Self::DragScreenSpeedFactor)
      .Field("DragScreenVerticalSpeedScale", &Self::DragScreenVerticalSpeedScale)
      .Field("ScreenMoveSpeedCurve", &Self::ScreenMoveSpeedCurve)
      .Field("BowAimTargetDistance", &Self::BowAimTargetDistance)
      .Field("RandomTransmitRadius", &Self::RandomTransmitRadius)
      .Field("EditorSceneStreaming", &Self::EditorSceneStreaming)
      .Field("StreamingMapName", &Self::StreamingMapName)
      .Field("UIRoot", &Self::UIRoot)
      .Field("OfflineGameUITemplatePath", &Self::OfflineGameUITemplatePath)
      .Field("MainBone", &Self::MainBone)
      .Field("BodyTemplates", &Self::BodyTemplates)
      .Field("DefaultModels", &Self::DefaultModels)
      .Field("DebugParts", &Self::DebugParts)
      .Field("MoveSpeed", &Self::MoveSpeed)
      .Field("ShiftSpeed", &Self::ShiftSpeed)
      .Field("JumpInitYSpeed", &Self::JumpInitYSpeed)
      .Field("SwimingMaxSpeed", &Self::SwimingMaxSpeed)
      .Field("SwimingMaxBackSpeed", &Self::SwimingMaxBackSpeed)
      .Field("SwimingMaxShiftSpeed", &Self::SwimingMaxShiftSpeed)
      .Field("TestGravity", &Self::TestGravity)
      .Field("CamOffX", &Self::CamOffX)
      .Field("CamOffY", &Self::CamOffY)
      .Field("CamOffZ", &Self::CamOffZ)
      .Field("CamLookAtOffX", &Self::CamLookAtOffX)
      .Field("CamLookAtOffY", &Self::CamLookAtOffY)
      .Field("CamLookAtForwardDist", &Self::CamLookAtForwardDist)
      .Field("CamOffLerpSpeed", &Self::CamOffLerpSpeed)
      .Field("CamLerpSpeed", &Self::CamLerpSpeed)
      .Field("SwtichCameraSpeed", &Self::SwtichCameraSpeed)
      .Field("CamCollideJoinedLerpSpeed", &Self::CamCollideJoinedLerpSpeed)
      .Field("CamCollideLeaveLerpSpeed", &Self::CamCollideLeaveLerpSpeed)
      .Field("PushDistance", &Self::PushDistance)
      .Field("PushDistanceLerpSpeed", &Self::PushDistanceLerpSpeed)
      .Field("HorizontalFOV", &Self::HorizontalFOV)
      .Field("CameraShakeAllowAngle", &Self::CameraShakeAllowAngle)
      .Field("PitchAngleUp", &Self::PitchAngleUp)
      .Field("PitchAngleDown", &Self::PitchAngleDown);
}

}  // namespace qx
