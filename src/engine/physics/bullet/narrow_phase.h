#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <array>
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

// Turns a target's triangles into the world, with their faces.
class TriangleMaker {
 public:
  explicit TriangleMaker(const Placed& target);

  // From corners in the target's space. False if they are too close to make a face.
  bool Make(const btVector3* corners, btVector3* world, btVector3& face) const;

 private:
  const Placed* target_;
  bool only_shifted_;
  double winding_;
};

// What the queries of one probe that moves about one place have in common, worked out once: the half size of
// its box and the ends of its core at its turn, the way into the last target's space, and the triangles of
// height fields that they have met, so that one that several of them meet is made once. A query that is given
// it meets the same triangles in the same order, and gives the same contacts to the bit, as one that is not.
// It is for the queries of one move, in which no target changes and the probe keeps its shape and turn; it
// knows a target by its address.
class MoveQueries {
 public:
  explicit MoveQueries(const Probe& probe) : MoveQueries(probe, Extent(*probe.shape)) {}
  // With the extent of the probe's shape, where it is known.
  MoveQueries(const Probe& probe, const Extent& extent);
  MoveQueries(const MoveQueries&) = delete;
  MoveQueries& operator=(const MoveQueries&) = delete;

  // Of a probe that is a capsule along y that does not turn.
  struct Upright {
    double half;    // Of its core's height.
    double margin;  // Its radius.
    // Whether the half height is one for which the library's point of the core furthest along a direction
    // of near unit length is the centre of a cap: see IsCapSupport.
    bool caps_lead;
  };

  // What probe.Bounds() gives.
  Box BoundsOf(const Probe& probe) const {
    if (!half_) return probe.Bounds();
    const btVector3& center = probe.pose.getOrigin();
    return {center - *half_, center + *half_};
  }

 private:
  friend struct MoveQueriesAccess;

  struct Triangle {
    btVector3 corners[3];  // In the world.
    btVector3 face;        // Of unit length.
    double level;          // The plane's distance from the origin.
    bool solid;            // False where the corners are too close to make a face.
  };
  // Untouched until a query first takes it in: see taken_.
  struct Cell {
    const Placed* target;
    int x, z;
    // Bit n for triangles[n], once it has been made: a triangle is made when a query first comes near it.
    uint8_t made;
    Triangle triangles[2];
  };
  // Cells that lie within a square of this many a side keep apart.
  static constexpr int kSide = 4;

  std::optional<btVector3> half_;  // Of the probe's box.
  std::optional<std::array<btVector3, 2>> core_about_center_;
  std::optional<Upright> upright_;
  // Bit n for cells_[n], once a query has taken it in; the others hold nothing. A move meets a few cells, and
  // clearing all of them would write a line for each.
  uint16_t taken_ = 0;
  static_assert(kSide * kSide <= 16);
  // Of the last target met.
  const Placed* target_ = nullptr;
  btTransform into_target_;
  bool target_turns_ = false;
  std::optional<TriangleMaker> maker_;
  std::optional<btTriangleShape> triangle_;  // For a probe that is not round.
  // Last, so that what the making of the queries writes shares a few lines.
  std::array<Cell, kSide * kSide> cells_;
};

// The contacts whose gap is less than `reach`: one for a convex collider, and one a triangle otherwise.
void ForEachContact(const Probe& probe, const Placed& target, double reach,
                    FunctionRef<void(const Contact&)> visit, MoveQueries* move = nullptr);
std::optional<Contact> DeepestContact(const Probe& probe, const Placed& target, double reach = 0);

// Where the probe, going up to `length` along the unit `direction`, first closes in to `clearance`. One that
// starts nearer than that is stopped at once unless it moves along the surface or away. Back faces let it
// pass.
std::optional<Contact> Cast(const Probe& probe, const btVector3& direction, double length,
                            const Placed& target, double clearance = 0, MoveQueries* move = nullptr);

std::optional<Contact> CastRay(const btVector3& origin, const btVector3& direction, double length,
                               const Placed& target);

}  // namespace qx::physics
