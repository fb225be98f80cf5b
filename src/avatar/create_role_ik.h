#pragma once

#include "engine/scene/scene_object.h"

namespace qx {

class Animator;
class LookAtSolver;

// Turns the character on the creation screen towards a look object: body, head and eyes through the look-at
// solver beside it, with a weight that fades in and out and that shrinks as the look object pitches down.
class CreateRoleIK : public Component {
 public:
  void OnStart() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  void SetLookObj(Handle<SceneObject> obj) { LookObj = obj; }
  void SetIKActive(bool isActive) { IkActive = isActive; }

  Handle<Animator> animator;
  Handle<LookAtSolver> IK;
  bool IkActive = false;
  Handle<SceneObject> LookObj;
  float MaxWeight = 1, Weight = 1;
  float BodyWeight = 0, HeadWeight = 0.9f, EyesWeight = 0.8f;
  float ClampWeight = 0.5f, HeadClampWeight = 0.7f, EyesClampWeight = 0.85f;
  float MaxLookDownAngle = 120;      // Degrees.
  float MaxLookDownAngleFactor = 1;  // The power of the pitch's share.
  float WeightLerpSpeed = 4;         // A second.
  float DisabledIKLerpSpeedFactor = 0.18f;
  float LookatDistance = 2;  // From the eyes to the point the solver looks at.
  float CurrentWeightFactor = 1;
};

}  // namespace qx
