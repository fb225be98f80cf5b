#pragma once

#include "engine/physics/collider.h"

namespace qx {

// The bits of what a move touched.
using CollisionFlags = int;
constexpr CollisionFlags kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4;

// An upright capsule that is moved by hand and stopped by the solid colliders on the layers that collide with
// its own. It has no gravity, and pushes nothing.
class CharacterController : public CapsuleShaped {
 public:
  ColliderKind Kind() const override { return ColliderKind::Controller; }

  // From the object's present position, sliding along walls and climbing steps and gentle slopes. The object
  // and queries have the result at once. It does nothing unless the controller is running.
  CollisionFlags Move(const Vector3& motion);
  // Whether the last move touched something below.
  bool IsGrounded() const { return last_flags_ & kCollidedBelow; }

  // Metres that it keeps clear of everything. Near 0 rounding makes it snag; a large one looks like hovering.
  float skin_width = 0.02f;
  // The highest step that it walks up, in metres. Above the radius it starts to pop onto things.
  float step_offset = 0.3f;
  // Degrees. Anything steeper is a wall.
  float slope_limit = 45;

  physics::Shape MakeShape(const Vector3& scale) const override;
  // The least upward part of a floor's normal of unit length: that of the steepest floor, less a little for
  // rounding.
  float LeastFloorNormal() const;
  // For the neighbourhood that each move opens.
  physics::Trail& NeighbourhoodTrail() const { return trail_; }

 private:
  CollisionFlags last_flags_ = 0;
  // The slope limit that least_floor_normal_ was worked out for, as it seldom changes.
  mutable float measured_slope_limit_ = std::numeric_limits<float>::quiet_NaN();
  mutable float least_floor_normal_ = 0;
  mutable physics::Trail trail_;
};

}  // namespace qx
