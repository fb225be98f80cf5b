#pragma once

#include "engine/math/vector.h"

namespace qx {
class BoxCollider;
class RigidBody;
class SceneObject;
class SphereCollider;
}  // namespace qx

namespace qx::Building::Extensions {

// Adds physics components to an object. None is added to a missing object, and no collider to one that
// carries a rigid body, whose shape it would change. `flag` is the hide flags of the editor, which this
// engine does not keep: nothing here is saved with a scene anyway.
class SceneObjectExtension {
 public:
  static SphereCollider* AddSphereCollider(SceneObject* target, float radius, const Vector3& offset,
                                           bool isTrigger, int flag);
  static BoxCollider* AddBoxCollider(SceneObject* target, const Vector3& size, const Vector3& center,
                                     bool isTrigger, int flag);
  // The body already there, if there is one. The engine's bodies have no cap on their speed of
  // depenetration, so `maxDepenetrationVelocity` is not used.
  static RigidBody* AddRigibody(SceneObject* target, bool useGravity, bool isKinematic,
                                float maxDepenetrationVelocity, int flag);
};

}  // namespace qx::Building::Extensions
