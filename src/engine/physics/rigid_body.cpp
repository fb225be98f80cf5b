/*
 * Passes a component's motion on to its twin in the Bullet simulation, which holds the actual
 * velocities. While there is no twin, reads give zero and writes are dropped, not kept for later.
 * Refresh decides whether the body is simulated, and runs on enabling, disabling, changed fields
 * and a kinematic switch.
 */
#include "engine/physics/rigid_body.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/bullet/shape.h"
#include "engine/physics/bullet/simulation.h"
#include "engine/physics/bullet/triggers.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

using physics::FromBullet, physics::ToBullet;

// Null if the body is not simulated, or if the push would spoil it.
btRigidBody* WakeFor(const RigidBody& body, const Vector3& push) {
  btRigidBody* twin = IsFinite(push) ? physics::SimulatedTwin(body) : nullptr;
  // Bullet puts resting bodies to sleep and does not move them until they are activated, so a push
  // without this could go unseen.
  if (twin) twin->activate();
  return twin;
}

}  // namespace

// Loading writes is_kinematic_ directly, past SetKinematic, so OnFieldsChanged has to call
// Refresh.
QX_TYPE(RigidBody, Component) {
  type.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angular_drag)
      .Field("useGravity", &RigidBody::use_gravity)
      .Field("constraints", &RigidBody::constraints)
      .Field("isKinematic", &RigidBody::is_kinematic_);
}

void RigidBody::SetKinematic(bool kinematic) {
  // Set first because Refresh reads it. On a body that is not running it is only remembered, until
  // OnEnable.
  is_kinematic_ = kinematic;
  if (IsRunning()) Refresh();
}

Vector3 RigidBody::Velocity() const {
  const btRigidBody* twin = physics::SimulatedTwin(*this);
  return twin ? FromBullet(twin->getLinearVelocity()) : kZero;
}

void RigidBody::SetVelocity(const Vector3& velocity) {
  if (btRigidBody* twin = WakeFor(*this, velocity)) twin->setLinearVelocity(ToBullet(velocity));
}

Vector3 RigidBody::AngularVelocity() const {
  const btRigidBody* twin = physics::SimulatedTwin(*this);
  return twin ? FromBullet(twin->getAngularVelocity()) : kZero;
}

void RigidBody::SetAngularVelocity(const Vector3& velocity) {
  if (btRigidBody* twin = WakeFor(*this, velocity)) twin->setAngularVelocity(ToBullet(velocity));
}

void RigidBody::AddImpulse(const Vector3& impulse) {
  if (btRigidBody* twin = WakeFor(*this, impulse)) twin->applyCentralImpulse(ToBullet(impulse));
}

void RigidBody::AddImpulseAt(const Vector3& impulse, const Vector3& point) {
  // The sum lets one test cover both vectors, as a NaN or infinity in either leaves it not finite.
  // Bullet wants the offset from the centre of mass: point (3, 0, 0) with the centre at (1, 0, 0)
  // gives (2, 0, 0).
  if (btRigidBody* twin = WakeFor(*this, impulse + point))
    twin->applyImpulse(ToBullet(impulse), ToBullet(point) - twin->getCenterOfMassPosition());
}

void RigidBody::Refresh() {
  // Comes before the early return so that disabling also ends the simulation.
  physics::SetSimulated(*this, IsRunning() && !is_kinematic_);
  if (!IsRunning()) return;
  for (const Handle<Collider>& collider : Object().GetComponentsInChildren<Collider>())
    physics::WatchForTriggers(*collider);
}

}  // namespace qx
