#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"

namespace qx {

enum class DoorOperationAniEnum {
  None,
  OpenDoorInside,
  CloseDoorInside,
  OpenDoorExternal,
  CloseDoorExternal
};

// How one door operation turns a moving part.
struct DoorAnimCurve {
  // Seconds into the operation to the angle on the part's axis, in degrees.
  float GetProgressValue(float progressValue) const;

  Curve RotateCurve;        // Over the time from 0 to 1; a curve without keys holds the angle 0.
  float TargetRotateY = 0;  // Degrees, where the curve reaches 1.
  float TotalTime = 1;      // Seconds; 0 or less puts the part at the end at once.
};

// A moving part of a door, such as a leaf or one of two wings: plays the operation that it is given on its
// own rotation axis, from one frame to the next. Its curves, axis and rest angles come with the door's model.
class DoorAnimComponent : public Component {
 public:
  enum class DoorRotateAxis { None, AxisX, AxisY, AxisZ };

  // Starts an operation; with `isIngoreProcess` the part is at the operation's end at once. One that starts
  // while another is under way begins as far from its start as the other was from its end, so that a door
  // reversed halfway turns back from where it stands.
  void SetTargetRotate(DoorOperationAniEnum doorOperationAniEnum, bool isIngoreProcess);
  // The angle of the operation under way at that many seconds into it.
  float GetRotateValue(float currentProgress) const;
  // Sets the angle on the rotation axis, and the rest angles on the other two.
  void SetTargetRotate(float targetValue);
  // Back to rest: no operation, and the angle 0.
  void Reset();
  bool IsAnimating() const { return CurrentProgress < CurrentTotalProgress; }

  void Update() override;
  void OnDestroy() override { Reset(); }

  DoorAnimCurve ExternalOpenCurve, ExternalCloseCurve, InsideOpenCurve, InsideCloseCurve;
  DoorRotateAxis CurrentRotateAxis = DoorRotateAxis::AxisY;
  Vector3 OriginalRotate{0, 0, 0};  // Degrees, the local rest angles.
  DoorOperationAniEnum CurrentDoorState = DoorOperationAniEnum::None;
  float CurrentProgress = 1;       // Seconds into the operation.
  float CurrentTotalProgress = 1;  // Seconds that it lasts.

 private:
  // Null for None.
  const DoorAnimCurve* CurveOf(DoorOperationAniEnum operation) const;
};

// Plays one door operation on every moving part of a door piece's model. The piece owns it: it makes one when
// it sets up its door points, binds it to its model with Init, plays the door commands through it and resets
// it with the piece.
class DoorAnimController {
 public:
  // Binds the model, and collects and resets its parts.
  void Init(Handle<SceneObject> rootObj);
  void PlayDoorAnimation(DoorOperationAniEnum doorState, bool isIngoreProcess);
  // Forgets the model and its parts.
  void Reset();

  Handle<SceneObject> RootObj;
  std::vector<Handle<DoorAnimComponent>> CurrentDoorAnimComponentList;

 private:
  void OnInit();
};

// Marks a door's interactive part on the templates; it does nothing of its own.
class DoorInteractiveController : public Component {};

}  // namespace qx
