/*
 * Steers the look-at solver on the same object towards a look object. Update fades a weight
 * factor, then writes the weights and an aim point into the solver, and LateUpdate runs the solve
 * by hand. The solver stays disabled so that it is driven from here alone.
 */
#include "avatar/create_role_ik.h"

#include <cmath>

#include "camera_input/showcase/role_create_camera_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik_solvers.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(CreateRoleIK, Component) {
  type.Field("IkActive", &CreateRoleIK::IkActive)
      .Field("LookObj", &CreateRoleIK::LookObj)
      .Field("MaxWeight", &CreateRoleIK::MaxWeight)
      .Field("Weight", &CreateRoleIK::Weight)
      .Field("BodyWeight", &CreateRoleIK::BodyWeight)
      .Field("HeadWeight", &CreateRoleIK::HeadWeight)
      .Field("EyesWeight", &CreateRoleIK::EyesWeight)
      .Field("ClampWeight", &CreateRoleIK::ClampWeight)
      .Field("HeadClampWeight", &CreateRoleIK::HeadClampWeight)
      .Field("EyesClampWeight", &CreateRoleIK::EyesClampWeight)
      .Field("MaxLookDownAngle", &CreateRoleIK::MaxLookDownAngle)
      .Field("MaxLookDownAngleFactor", &CreateRoleIK::MaxLookDownAngleFactor)
      .Field("WeightLerpSpeed", &CreateRoleIK::WeightLerpSpeed)
      .Field("DisabledIKLerpSpeedFactor", &CreateRoleIK::DisabledIKLerpSpeedFactor)
      .Field("LookatDistance", &CreateRoleIK::LookatDistance);
}

void CreateRoleIK::OnStart() {
  animator = Object().GetComponent<Animator>();
  IK = Object().GetComponent<LookAtSolver>();
  if (!IK) return;
  IK->SetEnabled(false);  // It solves when this says, after the animation.
  IK->fix_transforms = true;
}

// The factor restarts at 0, so the look fades in after an enabling. The solver is looked up here
// and not read from IK, which OnStart fills.
void CreateRoleIK::OnEnable() {
  CurrentWeightFactor = 0;
  if (const Handle<LookAtSolver> solver = Object().GetComponent<LookAtSolver>()) solver->SetEnabled(false);
}

void CreateRoleIK::Update() {
  float target = LookObj && IkActive ? MaxWeight : 0;
  if (LookObj) {
    const float pitch = LookObj->LocalEulerAngles().x;
    // Angles from 180 up stand for negative pitches: 330 is 30 degrees down, which with a limit of
    // 120 gives a share of 0.75. Smaller angles leave the weight whole.
    if (pitch >= 180) {
      // Looking down by more than the limit would make the base negative: then there is nothing to look at.
      const float share = std::max((MaxLookDownAngle - (360 - pitch)) / MaxLookDownAngle, 0.0f);
      target *= std::pow(share, MaxLookDownAngleFactor);
    }
  }
  const float rate = IkActive ? 1 : DisabledIKLerpSpeedFactor;
  // Closes part of the gap per frame: at speed 4 and a frame of 0.02 s, 8% while active and 1.44%
  // while not. The clamp keeps a long frame from overshooting.
  CurrentWeightFactor += (target - CurrentWeightFactor) * Clamp01(rate * Time::Delta() * WeightLerpSpeed);

  if (!IK || !LookObj) return;
  const float weight = Weight * CurrentWeightFactor;
  IK->position_weight = weight;
  IK->body_weight = BodyWeight * weight, IK->head_weight = weight * HeadWeight,
  IK->eyes_weight = weight * EyesWeight;
  IK->clamp_weight = ClampWeight, IK->head_clamp_weight = HeadClampWeight,
  IK->eyes_clamp_weight = EyesClampWeight;

  std::optional<Vector3> origin;
  size_t eye_count = 0;
  Vector3 eyes = kZero;
  for (const Handle<SceneObject>& eye : IK->eyes) {
    if (eye) eyes += eye->Position(), ++eye_count;
  }
  if (eye_count > 0) origin = eyes / static_cast<float>(eye_count);
  if (IK->head) origin = origin ? (*origin + IK->head->Position()) / 2.0f : IK->head->Position();

  const Vector3 look = LookObj->Position();
  // Only the direction to the look object counts, not its distance. Without eyes and head there is
  // no origin, and its own position is the aim.
  Vector3 point = origin ? *origin + Normalized(look - *origin) * LookatDistance : look;
  point.y += RoleCreateCameraController::GetCharacterLookatYOffset();
  IK->target = nullptr;
  IK->target_position = point;
  for (const Handle<SceneObject>& eye : IK->eyes) {
    if (eye) IK->FixTransform(*eye);
  }
}

void CreateRoleIK::LateUpdate() {
  if (IK) IK->Solve();
}

}  // namespace qx
