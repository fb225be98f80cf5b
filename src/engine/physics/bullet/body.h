#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/bullet/collider_tree.h"
#include "engine/physics/rigid_body.h"

class btDynamicsWorld;

namespace qx::physics {

// The simulated twin of a RigidBody that is not kinematic. It is in the world for as long as it lives.
class Body {
 public:
  Body(RigidBody& owner, btDynamicsWorld& world);
  ~Body();

  // Takes over whatever the game has changed: settings, colliders, layer and pose.
  void ReadObject();
  void WriteObject();

  btRigidBody& Simulated() { return body_; }
  // By its index in the compound shape.
  Handle<Collider> PartAt(int index) const;

 private:
  struct Part {
    Handle<Collider> collider;
    std::shared_ptr<btCollisionShape> source, solid;
    btTransform offset;  // In the frame of the body's object.
  };

  void ForEachCollider(FunctionRef<void(Proxy&, const btTransform& offset)> visit) const;
  bool HavePartsChanged() const;
  void RebuildParts();
  void ReadSettings();

  RigidBody& owner_;
  btDynamicsWorld& world_;
  std::vector<Part> parts_;
  btCompoundShape compound_{false};
  btRigidBody body_;
  btVector3 center_of_mass_{0, 0, 0};
  // The object as it was last seen.
  Vector3 position_;
  Quaternion rotation_;
  int layer_ = -1;
};

}  // namespace qx::physics
