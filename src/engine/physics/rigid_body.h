#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// Lets its object fall, tumble and bounce, as one piece with the solid colliders on it and below it. A
// concave mesh among them counts as its convex hull.
class RigidBody : public Component {
 public:
  // Along and about the world's axes.
  enum Constraint {
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
  };

  // These take effect from the next fixed step or impulse.
  float mass = 1;                        // Kilograms.
  float drag = 0, angular_drag = 0.05f;  // The share of its speed that it loses in a second, roughly.
  bool use_gravity = true;
  int constraints = 0;

  // A kinematic body is moved only through its object. Becoming one stops it.
  bool IsKinematic() const { return is_kinematic_; }
  void SetKinematic(bool kinematic);

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  // Radians a second.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);
  // Newton-seconds, through the centre of mass or at a point of the world. A kinematic body ignores them.
  void AddImpulse(const Vector3& impulse);
  void AddImpulseAt(const Vector3& impulse, const Vector3& point);

  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
  void OnFieldsChanged() override { Refresh(); }

 private:
  friend Declaration<RigidBody>;

  void Refresh();

  bool is_kinematic_ = false;
};

}  // namespace qx
