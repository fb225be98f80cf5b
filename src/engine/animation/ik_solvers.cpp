/*
 * Turns bones so that a chain aims at a point, a two-bone limb reaches one, or a spine, head and
 * eyes look at one, and registers the solvers' fields for reflection. A solve reads world
 * positions and rotations from the scene objects and writes rotations straight back, so later
 * reads in the same call see the earlier turns, and the order of steps rests on that. Aiming and
 * looking bound their goal with ReachableGoal and approach it through Swing in weighted shares;
 * the limb solver computes where its joint belongs and swings each bone once. LookAtSolver also
 * keeps its bones' first local poses between calls.
 */
#include "engine/animation/ik_solvers.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(IkSolver, Component) {
  type.Field("target", &IkSolver::target).Field("positionWeight", &IkSolver::position_weight);
}

QX_TYPE(AimSolver::Bone) {
  type.Field("bone", &AimSolver::Bone::object).Field("weight", &AimSolver::Bone::weight);
}

QX_TYPE(AimSolver, IkSolver) {
  type.Field("bones", &AimSolver::bones).Field("aimed", &AimSolver::aimed).Field("axis", &AimSolver::axis);
  type.Field("poleTarget", &AimSolver::pole_target).Field("poleAxis", &AimSolver::pole_axis);
  type.Field("poleWeight", &AimSolver::pole_weight).Field("clampWeight", &AimSolver::clamp_weight);
  type.Field("iterations", &AimSolver::iterations);
}

QX_ENUM(LimbSolver::Goal, {"LeftFoot", LimbSolver::Goal::LeftFoot},
        {"RightFoot", LimbSolver::Goal::RightFoot}, {"LeftHand", LimbSolver::Goal::LeftHand},
        {"RightHand", LimbSolver::Goal::RightHand});

QX_TYPE(LimbSolver, IkSolver) {
  type.Field("goal", &LimbSolver::goal).Field("upper", &LimbSolver::upper).Field("lower", &LimbSolver::lower);
  type.Field("end", &LimbSolver::end).Field("rotationWeight", &LimbSolver::rotation_weight);
  type.Field("maintainRotationWeight", &LimbSolver::maintain_rotation_weight);
  type.Field("bendGoal", &LimbSolver::bend_goal).Field("bendWeight", &LimbSolver::bend_weight);
}

// `target_position` has no field here, so it is set from code and not through reflection.
QX_TYPE(LookAtSolver, IkSolver) {
  type.Field("spine", &LookAtSolver::spine)
      .Field("head", &LookAtSolver::head)
      .Field("eyes", &LookAtSolver::eyes);
  type.Field("bodyWeight", &LookAtSolver::body_weight).Field("headWeight", &LookAtSolver::head_weight);
  type.Field("eyesWeight", &LookAtSolver::eyes_weight).Field("clampWeight", &LookAtSolver::clamp_weight);
  type.Field("headClampWeight", &LookAtSolver::head_clamp_weight)
      .Field("eyesClampWeight", &LookAtSolver::eyes_clamp_weight)
      .Field("fixTransforms", &LookAtSolver::fix_transforms);
}

namespace {

// Bounds the cost of one solve however large `iterations` is; a count of 0 or less runs no pass.
constexpr int kMaxAimIterations = 32;

// False when the turn would be negligible, and the bone is left as it is.
bool Swing(SceneObject& bone, const Vector3& from, const Vector3& to, float weight = 1) {
  const Quaternion turn = Slerp(kIdentity, FromToRotation(from, to), weight);
  if (IsNegligibleTurn(turn)) return false;
  // The turn is multiplied on the left because `from` and `to` are world directions.
  bone.SetRotation(turn * bone.Rotation());
  return true;
}

// Where to look from `origin`: turned from `facing` towards `target` by `weight`, as far as the clamp allows.
Vector3 ReachableGoal(const Vector3& origin, const Vector3& facing, const Vector3& target, float weight,
                      float clamp_weight) {
  const Vector3 wanted = target - origin;
  // With a clamp weight of 0.5 the limit is 90 degrees: a target 120 degrees away gets a share of
  // 0.75 at full weight, which is a turn of 90, and 0.375 at half weight, a turn of 45.
  const float angle = Angle(facing, wanted), limit = 180 * (1 - Clamp01(clamp_weight));
  const float share = Clamp01(weight) * (angle > limit ? limit / angle : 1);
  return origin + Slerp(Normalized(facing), Normalized(wanted), share) * Length(wanted);
}

}  // namespace

void AimSolver::Solve() {
  if (!target || !aimed || !(position_weight > 0) || IsCulled()) return;
  // Fixed once, before any bone turns. Taken anew in each pass, it would apply the weight and the
  // clamp again from the new facing, and the aim would creep past both.
  const Vector3 goal = ReachableGoal(aimed->Position(), aimed->TransformDirection(axis), target->Position(),
                                     position_weight, clamp_weight);
  for (int pass = 0; pass < std::min(iterations, kMaxAimIterations); ++pass) {
    bool turned = false;
    // Each bone takes its share of what is left, so the bend spreads over the chain.
    for (size_t i = 0; i < bones.size(); ++i) {
      // Of four bones at full weight the shares are 1/4, 1/3, 1/2 and 1, about a quarter of the
      // whole turn each. A bone that is skipped still counts, and those after it take up what it
      // left.
      const float share = 1 / static_cast<float>(bones.size() - i);
      if (bones[i].object && bones[i].weight > 0)
        turned |= Turn(*bones[i].object, goal, share * bones[i].weight);
    }
    // A pass that moved nothing would be followed by the same.
    if (!turned) return;
  }
}

bool AimSolver::Turn(SceneObject& bone, const Vector3& goal, float weight) const {
  const bool swung = Swing(bone, aimed->TransformDirection(axis), goal - aimed->Position(), weight);
  if (!pole_target || !(pole_weight > 0)) return swung;
  // Read again, since the swing has moved the axis. Both directions are flattened onto the plane
  // across it, so that the angle between them is pure roll and the twist leaves the aim's
  // direction as it is.
  const Vector3 aim = aimed->TransformDirection(axis);
  const float roll = SignedAngle(ProjectOnPlane(aimed->TransformDirection(pole_axis), aim),
                                 ProjectOnPlane(pole_target->Position() - aimed->Position(), aim), aim);
  const Quaternion twist = AngleAxis(roll * Clamp01(weight * pole_weight), aim);
  if (IsNegligibleTurn(twist)) return swung;
  bone.SetRotation(twist * bone.Rotation());
  return true;
}

// Looks the goal up among the enumerators registered above; one that is not listed there gives an
// empty name.
std::string_view LimbSolver::GoalName() const {
  for (const auto& [name, value] : TypeOf<Goal>().enumerators) {
    if (value == static_cast<int>(goal)) return name;
  }
  return "";
}

void LimbSolver::Solve() {
  if (!target || !upper || !lower || !end || IsCulled()) return;
  // Taken before any bone turns: the swings below move the joint and the tip, and carry the end's
  // rotation along.
  const Vector3 root = upper->Position(), joint = lower->Position(), tip = end->Position();
  const Quaternion animated = end->Rotation();
  const Vector3 wanted = Lerp(tip, target->Position(), position_weight) - root;
  const float near = Distance(root, joint), far = Distance(joint, tip);
  // The tip can get no further from the root than both lengths together, and no nearer than their
  // difference.
  const float reach = Clamp(Length(wanted), std::abs(near - far), near + far);

  // This guards the bend alone; the end's rotation is still set below when the position weight is
  // 0.
  if (position_weight > 0 && Length(wanted) > kTinyLength && reach > kTinyLength) {
    const Vector3 along = Normalized(wanted);
    // Carries the animated bend over to the new direction of the limb. A straight limb has none,
    // which is what the perpendicular below is for.
    Vector3 bend = Normalized(ProjectOnPlane(FromToRotation(tip - root, along) * (joint - root), along));
    if (bend_goal)
      bend = Slerp(bend, Normalized(ProjectOnPlane(bend_goal->Position() - root, along)), bend_weight);
    bend = Normalized(ProjectOnPlane(bend, along));
    if (bend == kZero) bend = AnyPerpendicular(along);

    // The joint lies where the two bones' spheres meet.
    const float ahead = (reach * reach + near * near - far * far) / (2 * reach);
    const float aside = std::sqrt(std::max(near * near - ahead * ahead, 0.0f));
    Swing(*upper, joint - root, along * ahead + bend * aside);
    // Positions are read afresh because the first swing moved both; `root` still holds, as the
    // upper bone turned about it.
    Swing(*lower, end->Position() - lower->Position(), root + along * reach - lower->Position());
  }
  // The target's rotation is laid over the kept one, so at a rotation weight of 1 the maintained
  // rotation has no effect.
  const Quaternion kept = Slerp(end->Rotation(), animated, maintain_rotation_weight);
  const Quaternion turned = Slerp(kept, target->Rotation(), rotation_weight);
  if (!IsNegligibleTurn(turned * Inverse(end->Rotation()))) end->SetRotation(turned);
}

// Records the rest poses before the first solve can turn the bones.
void LookAtSolver::OnStart() {
  for (const auto* bones : {&spine, &eyes})
    for (const Handle<SceneObject>& bone : *bones)
      if (bone) RestOf(*bone);
  if (head) RestOf(*head);
}

// A bone met for the first time is recorded as it stands now. The reference lasts only until
// another bone is added, since the vector may then move its elements.
const LookAtSolver::Rest& LookAtSolver::RestOf(SceneObject& bone) {
  for (const Rest& rest : rests_)
    if (rest.bone == Handle<SceneObject>(bone)) return rest;
  return rests_.emplace_back(Rest{bone, bone.LocalPosition(), bone.LocalRotation()});
}

void LookAtSolver::FixTransform(SceneObject& bone) {
  const Rest& rest = RestOf(bone);
  bone.SetLocalPosition(rest.position);
  bone.SetLocalRotation(rest.rotation);
}

void LookAtSolver::Solve() {
  if (IsCulled()) return;
  // Comes before the check for an aim, so the bones return to rest even with nothing to look at.
  if (fix_transforms) {
    for (const auto* bones : {&spine, &eyes})
      for (const Handle<SceneObject>& bone : *bones)
        if (bone) FixTransform(*bone);
    if (head) FixTransform(*head);
  }
  const std::optional<Vector3> aim = target ? std::optional(target->Position()) : target_position;
  if (!aim || !(position_weight > 0)) return;
  if (head) {
    const Vector3 goal =
        ReachableGoal(head->Position(), head->Forward(), *aim, position_weight, clamp_weight);
    // Each bone takes an equal fraction of what is left: three bones with a body weight of 0.3
    // take a tenth each, about 0.27 of the turn in all.
    for (const Handle<SceneObject>& bone : spine) {
      if (bone)
        Swing(*bone, head->Forward(), goal - head->Position(),
              body_weight / static_cast<float>(spine.size()));
    }
    // Measured anew from where the spine has brought the head, so the head's clamp counts from
    // that facing.
    const Vector3 head_goal =
        ReachableGoal(head->Position(), head->Forward(), *aim, position_weight, head_clamp_weight);
    Swing(*head, head->Forward(), head_goal - head->Position(), head_weight);
  }
  // Last, so that eyes carried by the head only make up what it left; each has a goal from its own
  // position.
  for (const Handle<SceneObject>& eye : eyes) {
    if (!eye) continue;
    const Vector3 goal =
        ReachableGoal(eye->Position(), eye->Forward(), *aim, position_weight, eyes_clamp_weight);
    Swing(*eye, eye->Forward(), goal - eye->Position(), eyes_weight);
  }
}

}  // namespace qx
