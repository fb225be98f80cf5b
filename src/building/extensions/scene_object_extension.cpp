/*
 * Puts colliders and rigid bodies on objects from code, handing back the component or null when
 * nothing could be added. On one object, colliders have to be added before the body, since a body
 * blocks them.
 */
#include "building/extensions/scene_object_extension.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace qx::Building::Extensions {

SphereCollider* SceneObjectExtension::AddSphereCollider(SceneObject* target, float radius,
                                                        const Vector3& offset, bool isTrigger, int /*flag*/) {
  // Callers must be ready for null. Each successful call adds one more collider, even if the
  // object already has some.
  if (!target || target->GetComponent<RigidBody>()) return nullptr;
  auto& collider = target->AddComponent<SphereCollider>();
  collider.SetRadius(radius);
  collider.SetCenter(offset);
  collider.SetTrigger(isTrigger);
  return &collider;
}

BoxCollider* SceneObjectExtension::AddBoxCollider(SceneObject* target, const Vector3& size,
                                                  const Vector3& center, bool isTrigger, int /*flag*/) {
  if (!target || target->GetComponent<RigidBody>()) return nullptr;
  auto& collider = target->AddComponent<BoxCollider>();
  collider.SetSize(size);
  collider.SetCenter(center);
  collider.SetTrigger(isTrigger);
  return &collider;
}

RigidBody* SceneObjectExtension::AddRigibody(SceneObject* target, bool useGravity, bool isKinematic,
                                             float /*maxDepenetrationVelocity*/, int /*flag*/) {
  if (!target) return nullptr;
  // An existing body keeps its own gravity and kinematic settings; the arguments only shape a new
  // one.
  if (const Handle<RigidBody> body = target->GetComponent<RigidBody>()) return body.Get();
  auto& body = target->AddComponent<RigidBody>();
  body.use_gravity = useGravity;
  body.SetKinematic(isKinematic);
  return &body;
}

}  // namespace qx::Building::Extensions
