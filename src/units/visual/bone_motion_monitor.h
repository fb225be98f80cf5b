/*
 * Keeps the displacement of a bone between two successive Update calls, not divided by the time
 * passed; Refresh sets the baseline for the first one.
 */
#pragma once

#include "engine/scene/scene_object.h"

namespace qx {

// Measures how far a bone moves in a frame.
class UnitBoneMotionDirectionMonitor {
 public:
  explicit UnitBoneMotionDirectionMonitor(Handle<SceneObject> bone) : BoneObject(bone) {}

  void Refresh() {
    if (BoneObject) PreviousPosition = BoneObject->Position();
  }
  void Update() {
    if (BoneObject) MotionForce = BoneObject->Position() - PreviousPosition;
    // This frame's position becomes the baseline for the next Update.
    Refresh();
  }
  const Vector3& GetMotionForce() const { return MotionForce; }
  Vector3 GetMotionDirection() const { return Normalized(MotionForce); }

  Handle<SceneObject> BoneObject;

 private:
  Vector3 PreviousPosition, MotionForce;
};

}  // namespace qx
