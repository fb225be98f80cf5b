#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <array>
#include <optional>
#include <utility>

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

// The triangles of height fields that a run of queries near one place has made, kept so that one that several
// of them meet is made once: a moving capsule's queries mostly meet the same few. A query that is given it
// meets the same triangles in the same order, to the bit, as one that is not. It is for the queries of one
// move, in which no target changes; it knows a target by its address.
class MadeTriangles {
 public:
  MadeTriangles() {
    for (Cell& cell : cells_) cell.target = nullptr;
  }

  struct Triangle {
    btVector3 corners[3];  // In the world.
    btVector3 face;        // Of unit length.
    double level;          // The plane's distance from the origin.
    bool solid;            // False where the corners are too close to make a face.
  };
  // The two triangles of a cell, and whether they are still to be made.
  std::pair<Triangle*, bool> CellOf(const Placed& target, int x, int z) {
    // Cells that lie within a square of this many a side keep apart.
    Cell& cell = cells_[(x & (kSide - 1)) + (z & (kSide - 1)) * kSide];
    if (cell.target == &target && cell.x == x && cell.z == z) return {cell.triangles, false};
    cell.target = &target, cell.x = x, cell.z = z;
    return {cell.triangles, true};
  }

 private:
  static constexpr int kSide = 4;
  struct Cell {
    const Placed* target;
    int x, z;
    Triangle triangles[2];
  };
  std::array<Cell, kSide * kSide> cells_;
};

// The contacts whose gap is less than `reach`: one for a convex collider, and one a triangle otherwise.
void ForEachContact(const Probe& probe, const Placed& target, double reach,
                    FunctionRef<void(const Contact&)> visit, MadeTriangles* made = nullptr);
std::optional<Contact> DeepestContact(const Probe& probe, const Placed& target, double reach = 0);

// Where the probe, going up to `length` along the unit `direction`, first closes in to `clearance`. One that
// starts nearer than that is stopped at once unless it moves along the surface or away. Back faces let it
// pass.
std::optional<Contact> Cast(const Probe& probe, const btVector3& direction, double length,
                            const Placed& target, double clearance = 0, MadeTriangles* made = nullptr);

std::optional<Contact> CastRay(const btVector3& origin, const btVector3& direction, double length,
                               const Placed& target);

}  // namespace qx::physics
