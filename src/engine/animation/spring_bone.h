#pragma once

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"

namespace qx {

// A sphere that spring bones stay out of.
class SpringBoneCollider : public Component {
 public:
  // The nearest place to `point` where a ball of `clearance` does not touch it.
  Vector3 PushOut(const Vector3& point, float clearance) const;

  Vector3 center;
  float radius = 0.1f;
};

// Lets the bones below `root` trail behind their animated pose: hair, straps, tails. They keep their lengths.
// While the animator of the bones is culled they hang at rest.
class SpringBone : public Component {
 public:
  void OnEnable() override {
    joints_.clear();
    resting_ = false;
  }
  void OnDisable() override { RestorePose(); }
  void Update() override {
    if (!resting_) RestorePose();
  }
  void LateUpdate() override;

  Handle<SceneObject> root;  // Its own object, if there is none.
  // The share of the way back to the animated pose, and of the speed that is lost, in a sixtieth of a second.
  float stiffness = 0.1f, damping = 0.15f;
  Vector3 gravity;       // Metres a second squared.
  float radius = 0.02f;  // Of each joint, against the colliders.
  // Bones of a skeleton that this part does not know until it is worn. Whoever puts it on fills `colliders`.
  std::vector<std::string> collider_names;
  std::vector<Handle<SpringBoneCollider>> colliders;

 private:
  // The bone from `object`'s parent to `object`.
  struct Joint {
    Handle<SceneObject> object;
    Quaternion parent_rest;
    Vector3 position, velocity;
  };

  void FindJoints();
  void RestorePose();
  void Simulate(Joint& joint, float seconds) const;

  std::vector<Joint> joints_;  // Parents first.
  PosingAnimator posing_;
  bool resting_ = false;
};

}  // namespace qx
