#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <optional>

#include "engine/base/function_ref.h"
#include "engine/physics/bullet/shape.h"

// Exact tests of one convex shape, or a ray, against one collider's shape.
namespace qx::physics {

struct Placed {
  const btCollisionShape* shape;
  btTransform pose;
};

// The convex shape that asks.
struct Probe {
  Box Bounds() const { return BoxAround(*shape, pose); }
  Probe Moved(const btVector3& by) const {
    return {shape, btTransform(pose.getBasis(), pose.getOrigin() + by)};
  }

  const btConvexShape* shape;
  btTransform pose;
};

struct Contact {
  btVector3 point;    // On the collider.
  btVector3 normal;   // Out of the collider.
  double gap = 0;     // Between the surfaces; negative where they overlap.
  double travel = 0;  // For casts: how far along it happens.
  int triangle = -1;
  bool from_behind = false;  // The probe is on the back of a triangle.
};

// The contacts whose gap is less than `reach`: one for a convex collider, and one a triangle otherwise.
void ForEachContact(const Probe& probe, const Placed& target, double reach,
                    FunctionRef<void(const Contact&)> visit);
std::optional<Contact> DeepestContact(const Probe& probe, const Placed& target, double reach = 0);

// Where the probe, going up to `length` along the unit `direction`, first closes in to `clearance`. One that
// starts nearer than that is stopped at once unless it moves along the surface or away. Back faces let it
// pass.
std::optional<Contact> Cast(const Probe& probe, const btVector3& direction, double length,
                            const Placed& target, double clearance = 0);

std::optional<Contact> CastRay(const btVector3& origin, const btVector3& direction, double length,
                               const Placed& target);

}  // namespace qx::physics
