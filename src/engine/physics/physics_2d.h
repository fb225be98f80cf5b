#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// A body that moves in the x-y plane of its object's parent and turns about its z axis, such as a swinging
// piece of the interface, in the parent's units. It is simulated in the fixed steps, from wherever its object
// stands at the start of each. Bodies that are joined share a parent.
class Rigidbody2D : public Component {
 public:
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
  float AngularVelocity() const { return angular_velocity_; }  // Degrees a second.
  void SetAngularVelocity(float degrees) { angular_velocity_ = degrees; }
  // Units of mass times units a second, through the centre. A kinematic body ignores it.
  void AddImpulse(const Vector2& impulse);

  void OnEnable() override;
  void OnDisable() override;

  float mass = 1;
  float linear_drag = 0, angular_drag = 0.05f;  // The share of the speed lost in a second, roughly.
  float gravity_scale = 1;
  bool is_kinematic = false;  // Moved only through its object.
  // About its centre. 0 takes that of a square plate of one unit.
  float inertia = 0;

 private:
  friend class Physics2D;
  friend Declaration<Rigidbody2D>;

  Vector2 velocity_;
  float angular_velocity_ = 0;
};

// Pins a point of its object's body to a point of another body, or to a point of the world, about which both
// may turn freely. Disabling the component lets go.
class HingeJoint2D : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  Handle<Rigidbody2D> connected_body;
  Vector2 anchor;            // In its own object's space.
  Vector2 connected_anchor;  // In the connected body's object's space, or in its own parent's without one.
};

// The step of all running 2D bodies and joints, once for each fixed step.
class Physics2D {
 public:
  // Units of the bodies' parents a second squared.
  static inline Vector2 gravity{0, -9.81f};
  // Of the joint solver. Few let long chains stretch; many cost time for each joint.
  static inline int iterations = 10;

  static void Step();

 private:
  friend Rigidbody2D;
  friend HingeJoint2D;

  // The running ones, in order of enabling.
  static std::vector<Handle<Rigidbody2D>>& Bodies();
  static std::vector<Handle<HingeJoint2D>>& Joints();
};

}  // namespace qx
