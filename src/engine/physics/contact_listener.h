#pragma once

#include <vector>

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class Collider;
class SceneObject;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // Away from the other collider.
  float separation = 0;
};

// Two solid things that touch, as one of them sees it.
struct Collision {
  // The other one, and the object of its rigid body if it has one, or else its own.
  Handle<Collider> collider;
  Handle<SceneObject> object;
  std::vector<ContactPoint> contacts;  // None on exit.
};

// A component that also derives from this hears, in the fixed step, of what its object's colliders touch. On
// the object of a rigid body that includes all colliders of the body.
class ContactListener {
 public:
  virtual ~ContactListener() = default;

  // Both sides hear of it when one is a trigger, and one is a character controller or has a rigid body. Being
  // disabled counts as leaving; of a destroyed collider nothing is heard.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // One of the two is a rigid body that is not kinematic.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace qx
