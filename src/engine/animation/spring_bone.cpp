#include "engine/animation/spring_bone.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr float kTuningRate = 60;       // Steps a second that stiffness and damping are given for.
constexpr float kLongestStep = 0.05f;   // Seconds; a hitch must not fling the bones.
constexpr float kTeleportDistance = 2;  // Metres of lag beyond which a joint jumps to its place.

}  // namespace

QX_TYPE(SpringBoneCollider, Component) {
  type.Field("center", &SpringBoneCollider::center).Field("radius", &SpringBoneCollider::radius);
}

QX_TYPE(SpringBone, Component) {
  type.Order(100);  // After the solvers have moved the body.
  type.Field("root", &SpringBone::root).Field("stiffness", &SpringBone::stiffness);
  type.Field("damping", &SpringBone::damping).Field("gravity", &SpringBone::gravity);
  type.Field("radius", &SpringBone::radius).Field("colliderNames", &SpringBone::collider_names);
  type.Field("colliders", &SpringBone::colliders);
}

Vector3 SpringBoneCollider::PushOut(const Vector3& point, float clearance) const {
  const Vector3 middle = Object().TransformPoint(center);
  const float reach = radius * std::abs(Object().LossyScale().x) + clearance;
  return Distance(point, middle) < reach ? middle + Normalized(point - middle) * reach : point;
}

void SpringBone::FindJoints() {
  (root ? *root : Object()).Walk(Inactive::Include, [&](SceneObject& bone) {
    // A fork cannot follow all its branches, so it follows the first.
    if (bone.ChildCount() > 0)
      joints_.push_back({bone.Child(0), bone.LocalRotation(), bone.Child(0).Position()});
    return true;
  });
}

// Bones that no clip drives would otherwise start each frame from the last one's sway.
void SpringBone::RestorePose() {
  for (const Joint& joint : joints_) {
    if (joint.object && joint.object->Parent()) joint.object->Parent()->SetLocalRotation(joint.parent_rest);
  }
}

void SpringBone::LateUpdate() {
  if (joints_.empty()) FindJoints();
  if (posing_.IsCulled(root ? *root : Object())) {
    if (!std::exchange(resting_, true)) RestorePose();
    return;
  }
  // Back in sight, it starts again from the pose, without the sway that it had when it went out.
  if (std::exchange(resting_, false)) {
    for (Joint& joint : joints_) {
      if (joint.object) joint.position = joint.object->Position(), joint.velocity = kZero;
    }
  }
  for (Joint& joint : joints_) {
    if (joint.object && joint.object->Parent()) Simulate(joint, std::min(Time::Delta(), kLongestStep));
  }
}

void SpringBone::Simulate(Joint& joint, float seconds) const {
  SceneObject& bone = *joint.object->Parent();
  const Vector3 pivot = bone.Position(), animated = joint.object->Position();
  if (Distance(joint.position, animated) > kTeleportDistance)
    joint.position = animated, joint.velocity = kZero;

  const auto kept = [&](float loss) { return std::pow(1 - Clamp01(loss), seconds * kTuningRate); };
  const auto at_length = [&](const Vector3& p) {
    return pivot + Normalized(p - pivot) * Distance(pivot, animated);
  };
  const Vector3 drifted = joint.position + (joint.velocity * kept(damping) + gravity * seconds) * seconds;
  Vector3 position = at_length(Lerp(animated, drifted, kept(stiffness)));
  for (const Handle<SpringBoneCollider>& collider : colliders) {
    if (collider && collider->IsEnabled()) position = at_length(collider->PushOut(position, radius));
  }

  if (seconds > 0) joint.velocity = (position - joint.position) / seconds;
  joint.position = position;
  const Quaternion sway = FromToRotation(animated - pivot, position - pivot);
  if (!IsNegligibleTurn(sway)) bone.SetRotation(sway * bone.Rotation());
}

}  // namespace qx
