#include "engine/physics/bullet/narrow_phase.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/bullet/height_field_shape.h"

namespace qx::physics {
namespace {

// Metres within which a cast has arrived.
constexpr double kArrival = 1e-6;
// A cast that closes in by less than this for each metre runs along the surface. It must exceed the rounding
// of a single-precision direction, or sliding would snag.
constexpr double kLeastApproach = 1e-5;
// A flat surface takes one step. Grazing a curved one halves the distance with each.
constexpr int kMostCastSteps = 32;

// Metres beyond which a triangle is out of reach of a query in a region, past the reach that the region
// was grown by: more than the rounding of places and poses.
constexpr double kLeastApart = kRounding;

// For a cast of up to `length`: a triangle farther than this beyond the clearance all the way is never met.
// Each of CastAtPiece's steps then takes the cast on by more than kArrival and by more than a
// kMostCastSteps'th of the length, so it reaches neither the clearance nor the last step before the end.
double ApartForCast(double length) {
  return std::max(kLeastApart, 1.01 * std::max(kArrival, length / kMostCastSteps));
}

// Whether a cast along `direction` moves away from the plane of a triangle of normal `face`.
bool FacesAway(const btVector3& face, const btVector3& direction) {
  return -face.dot(direction) < -kLeastApproach;
}

// The library's margin, read in place for the shapes whose margin is a plain field of theirs.
double MarginOf(const btConvexShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case TRIANGLE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btConvexInternalShape&>(shape).getMarginNV();
    default:
      return shape.getMarginNonVirtual();
  }
}

// Whether the library's point of a capsule's core furthest along a direction is the centre of the cap further
// along, the upper one on a tie, for a capsule of half height `half` and a direction of squared length
// `length2` whose component along the axis is `along`. The library normalises the direction first, which
// cannot change the sign of that component while it is either nothing or far from underflow, and the
// direction is near unit length.
bool IsCapHeight(double half) { return half >= 1e-100 && half <= 1e10; }
bool IsCapDirection(double along) { return along == 0 || std::abs(along) >= 1e-200; }
bool IsCapSupport(double half, double along, double length2) {
  return length2 >= 0.25 && length2 <= 4 && IsCapHeight(half) && IsCapDirection(along);
}

// The library's point of the core furthest along the local `direction`: for a capsule where IsCapSupport
// holds, the centre of that cap. Otherwise, and for other shapes, the library is asked.
btVector3 CoreSupport(const btConvexShape& shape, const btVector3& direction) {
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    const double half = capsule.getHalfHeight(), along = direction[up], length2 = direction.length2();
    if (IsCapSupport(half, along, length2)) {
      btVector3 cap(0, 0, 0);
      cap[up] = along < 0 ? -half : half;
      return cap;
    }
  }
  return shape.localGetSupportVertexWithoutMarginNonVirtual(direction);
}

// Whether the probe is a capsule along y that does not turn, as a character controller's.
bool IsUprightCapsule(const btConvexShape& shape, const btTransform& pose) {
  return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
         static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1 && IsExactlyIdentity(pose.getBasis());
}

// LowestAlong for an upright capsule of half height `half` at `origin`, where IsCapSupport holds: the
// products by the turn's ones and zeros change nothing but the signs of zeros, which cannot change which cap
// is lowest; the cap's centre then comes out as the sums below, to the bit.
double LowestOfUpright(const btVector3& axis, double half, const btVector3& origin) {
  const double along = -axis.y();
  const btVector3 cap(0.0 + origin.x(), (along < 0 ? -half : half) + origin.y(), 0.0 + origin.z());
  return axis.dot(cap);
}

// How far along `axis` the core of a shape begins.
double LowestAlong(const btVector3& axis, const btConvexShape& shape, const btTransform& pose) {
  if (IsUprightCapsule(shape, pose)) {
    const double half = static_cast<const btCapsuleShape&>(shape).getHalfHeight();
    if (IsCapSupport(half, -axis.y(), axis.length2())) return LowestOfUpright(axis, half, pose.getOrigin());
  }
  return axis.dot(pose(CoreSupport(shape, -axis * pose.getBasis())));
}

// The core of a sphere is its centre, and that of a capsule the segment between the centres of its caps.
// Their nearest points to a triangle take a few products, where the general solvers take many steps.
struct Segment {
  btVector3 from, to;
};

// From a capsule's centre to that of its upper cap, in its own space.
btVector3 HalfCoreOf(const btCapsuleShape& capsule) {
  btVector3 half(0, 0, 0);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  return half;
}

std::optional<Segment> RoundCoreOf(const Probe& probe) {
  switch (probe.shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return Segment{probe.pose.getOrigin(), probe.pose.getOrigin()};
    case CAPSULE_SHAPE_PROXYTYPE: {
      const btVector3 half = HalfCoreOf(static_cast<const btCapsuleShape&>(*probe.shape));
      return Segment{probe.pose(half), probe.pose(-half)};
    }
    default:
      return std::nullopt;
  }
}

// A convex collider, or one triangle of a concave one.
struct Piece {
  // How far the probe is clear of a triangle's plane, on its front.
  double ClearanceOf(const Probe& probe) const {
    // The face of a triangle that the queries of a move have made is of unit length.
    if (upright && upright->caps_lead && IsCapDirection(-face->y()))
      return LowestOfUpright(*face, upright->half, probe.pose.getOrigin()) - level - upright->margin;
    return LowestAlong(*face, *probe.shape, probe.pose) - level - MarginOf(*probe.shape);
  }

  const btConvexShape* shape;  // Null for a triangle that a round probe meets, as it needs the corners alone.
  const btTransform& pose;
  const btVector3* face = nullptr;  // A triangle's normal.
  double level = 0;                 // Its plane's distance from the origin.
  int triangle = -1;
  const btVector3* corners = nullptr;  // A triangle's three, in the world.
  // The ends of a capsule probe's core less its centre, where the queries of a move have found them.
  const btVector3* core_about_center = nullptr;
  // The probe's half height and margin, where the queries of a move have found it an upright capsule.
  const MoveQueries::Upright* upright = nullptr;
};

}  // namespace

TriangleMaker::TriangleMaker(const Placed& target) : target_(&target) {
  // A height field's corners are finite. Turned by the identity, with no -0 in the shift to make a zero
  // negative, each comes out as the sum of itself and the shift, to the bit.
  const btVector3& shift = target.pose.getOrigin();
  only_shifted_ = target.shape->getShapeType() == FAST_CONCAVE_MESH_PROXYTYPE &&
                  IsExactlyIdentity(target.pose.getBasis());
  for (int axis = 0; axis < 3; ++axis) {
    if (shift[axis] == 0 && std::signbit(shift[axis])) only_shifted_ = false;
  }
  const btVector3& scale = target.shape->getLocalScaling();
  winding_ = scale.x() * scale.y() * scale.z() < 0 ? -1 : 1;
}

bool TriangleMaker::Make(const btVector3* corners, btVector3* world, btVector3& face) const {
  if (only_shifted_) {
    for (int i = 0; i < 3; ++i) world[i] = corners[i] + target_->pose.getOrigin();
  } else {
    for (int i = 0; i < 3; ++i) world[i] = target_->pose(corners[i]);
  }
  face = (world[1] - world[0]).cross(world[2] - world[0]);
  if (face.length2() < 1e-20) return false;
  face *= winding_ / face.length();
  return true;
}

MoveQueries::MoveQueries(const Probe& probe, const Extent& extent)
    : half_(extent.HalfAt(probe.pose.getBasis())) {
  const int kind = probe.shape->getShapeType();
  // A round probe is measured against the corners alone.
  if (kind != SPHERE_SHAPE_PROXYTYPE && kind != CAPSULE_SHAPE_PROXYTYPE) triangle_.emplace().setMargin(0);
  // The turn's part of RoundCoreOf, which a shift of the probe leaves as it is.
  if (kind == CAPSULE_SHAPE_PROXYTYPE) {
    const btVector3 half = HalfCoreOf(static_cast<const btCapsuleShape&>(*probe.shape));
    const btMatrix3x3& turn = probe.pose.getBasis();
    core_about_center_ = {{half.dot3(turn[0], turn[1], turn[2]), (-half).dot3(turn[0], turn[1], turn[2])}};
  }
  if (IsUprightCapsule(*probe.shape, probe.pose)) {
    const double half = static_cast<const btCapsuleShape&>(*probe.shape).getHalfHeight();
    upright_ = {half, MarginOf(*probe.shape), IsCapHeight(half)};
  }
}

struct MoveQueriesAccess {
  static bool IsUpright(const MoveQueries& move) { return move.upright_.has_value(); }
  // The most triangles that a walk whose triangles keep their places offers.
  static constexpr int kMostLasting = 2 * MoveQueries::kSide * MoveQueries::kSide;

  // What region.Transformed(shift) gives for a shift that does not turn, the same sums without the products
  // by the ones and zeros of the turn, except that a zero may have the other sign. That cannot change which
  // cells a box takes in, whose floors and comparisons do not tell them apart.
  static Box Shifted(const Box& region, const btTransform& shift) {
    const btVector3 half = btScalar(0.5) * (region.max - region.min);
    const btVector3 center = btScalar(0.5) * (region.max + region.min) + shift.getOrigin();
    return {center - half, center + half};
  }

  // The same cells as the height field's processAllTriangles offers, each made once. Given a `heading`, it
  // leaves out the triangles that a cast along it passes by at once, as they face away. It leaves out too
  // the triangles that lie, seen from above, more than `apart` metres beyond the diagonal of their cell from
  // every point of `region`: the probe is inside the region wherever the query takes it, and its core a
  // margin further in, so no such triangle comes nearer to it than `apart` beyond the region's margin.
  // `lasting`, if given, is set before any triangle is offered to whether each of them keeps its place in
  // the move's cells until the walk is over, as they do unless the walk takes in more cells along x or z
  // than the cells keep apart.
  template <class Visit>
  static void ForEachTriangle(MoveQueries& move, const Placed& target, const Box& region,
                              const btVector3* heading, double apart, const Visit& visit,
                              bool* lasting = nullptr) {
    const auto& field = static_cast<const HeightFieldShape&>(*target.shape);
    if (move.target_ != &target) {
      move.target_ = &target;
      move.into_target_ = target.pose.inverse();
      move.target_turns_ = !IsExactlyIdentity(move.into_target_.getBasis());
      move.maker_.emplace(target);
    }
    const Box local =
        move.target_turns_ ? region.Transformed(move.into_target_) : Shifted(region, move.into_target_);
    btTriangleShape* shape = move.triangle_ ? &*move.triangle_ : nullptr;
    // How far z - x reaches over the region, in cells. The left triangle of a cell holds the places where
    // it is at least that of the cell's first corner, and the right one those where it is at most that.
    const double per_x = field.CellsPerMetre()[0], per_z = field.CellsPerMetre()[1];
    const double least = local.min.z() * per_z - local.max.x() * per_x,
                 most = local.max.z() * per_z - local.min.x() * per_x;
    // With room for the rounding of places far from the field's origin.
    const double beyond = apart * field.DiagonalPerMetre() + 1e-9 * (std::abs(least) + std::abs(most));
    const btVector3* core_about_center = move.core_about_center_ ? move.core_about_center_->data() : nullptr;
    const MoveQueries::Upright* upright = move.upright_ ? &*move.upright_ : nullptr;
    const HeightFieldShape::Span span = field.SpanOf(local.min, local.max);
    if (lasting) {
      *lasting =
          span.last_x - span.first_x < MoveQueries::kSide && span.last_z - span.first_z < MoveQueries::kSide;
    }
    field.ForEachCellIn(span, [&](int x, int z, const float* corner) {
      if (field.IsHole(x, z)) return;
      const int slot = (x & (MoveQueries::kSide - 1)) + (z & (MoveQueries::kSide - 1)) * MoveQueries::kSide;
      MoveQueries::Cell& cell = move.cells_[static_cast<size_t>(slot)];
      const auto bit = static_cast<uint16_t>(1u << slot);
      if (!(move.taken_ & bit) || cell.target != &target || cell.x != x || cell.z != z) {
        move.taken_ |= bit;
        cell.target = &target, cell.x = x, cell.z = z, cell.made = 0;
      }
      // Written out for each side, which a loop of two would spend as many branches on as the tests.
      const auto offer = [&](int side, bool apart) __attribute__((always_inline)) {
        // A triangle that lies apart is passed by unmade: its face, which takes a root and a division, is
        // made only once a query of the move comes near it, and comes out the same whenever it is made.
        if (apart) return;
        MoveQueries::Triangle& triangle = cell.triangles[side];
        if (!(cell.made & (1 << side))) {
          cell.made |= 1 << side;
          btVector3 corners[3];
          field.TriangleOf(x, z, corner, side == 1, corners);
          triangle.solid = move.maker_->Make(corners, triangle.corners, triangle.face);
          if (triangle.solid) triangle.level = triangle.face.dot(triangle.corners[0]);
        }
        if (!triangle.solid || (heading && FacesAway(triangle.face, *heading))) return;
        if (shape) {
          for (int i = 0; i < 3; ++i) shape->m_vertices1[i] = triangle.corners[i];
        }
        visit({shape, btTransform::getIdentity(), &triangle.face, triangle.level, -1, triangle.corners,
               core_about_center, upright});
      };
      const double diagonal = z - x;
      offer(0, diagonal - beyond > most);
      offer(1, least > diagonal + beyond);
    });
  }
};

namespace {

// `heading`, for the queries of a move, is that of a cast, which passes by a triangle that faces away.
// The visitor is called in place for the triangles of a move's height fields, which are the most.
template <class Visit>
void ForEachPiece(const Placed& target, const Box& region, const Visit& visit, MoveQueries* move = nullptr,
                  const btVector3* heading = nullptr, double apart = kInfinity) {
  if (target.shape->isConvex()) return visit({static_cast<const btConvexShape*>(target.shape), target.pose});
  if (move && target.shape->getShapeType() == FAST_CONCAVE_MESH_PROXYTYPE)
    return MoveQueriesAccess::ForEachTriangle(*move, target, region, heading, apart, visit);

  struct Triangles final : btTriangleCallback {
    Triangles(const Placed& target, FunctionRef<void(const Piece&)> v) : maker(target), visit(v) {
      shape.setMargin(0);
    }
    void processTriangle(btVector3* corners, int, int index) override {
      btVector3 face;
      if (maker.Make(corners, shape.m_vertices1, face))
        visit({&shape, btTransform::getIdentity(), &face, face.dot(shape.m_vertices1[0]), index,
               shape.m_vertices1});
    }
    const TriangleMaker maker;
    FunctionRef<void(const Piece&)> visit;
    btTriangleShape shape;
  } triangles(target, visit);

  const Box local = region.Transformed(target.pose.inverse());
  static_cast<const btConcaveShape*>(target.shape)->processAllTriangles(&triangles, local.min, local.max);
}

// For shapes whose cores cross, so that there are no nearest points to go by.
Contact MeasureDeep(const Probe& probe, const Piece& piece) {
  const btVector3& center = probe.pose.getOrigin();
  if (piece.face) {
    const btVector3 below = center - *piece.face * (piece.face->dot(center) - piece.level);
    return {below, *piece.face, piece.ClearanceOf(probe)};
  }
  btGjkEpaSolver2::sResults found;
  if (btGjkEpaSolver2::Penetration(probe.shape, probe.pose, piece.shape, piece.pose, {0, 1, 0}, found)) {
    const btVector3 way_out = found.witnesses[1] - found.witnesses[0];
    if (!way_out.fuzzyZero()) return {found.witnesses[1], way_out.normalized(), -way_out.length()};
  }
  // Shapes that coincide have no shortest way out, and over the top is as good as any.
  return {center, {0, 1, 0}, probe.Bounds().min.y() - BoxAround(*piece.shape, piece.pose).max.y()};
}

// Every shape is a core (a point, a segment or a polyhedron) with a margin around it. Nearest points of cores
// are exact, where those of curved surfaces would only be approached. Both give none if the cores cross.
std::optional<Contact> MeasureQuickly(const Probe& probe, const Piece& piece) {
  btGjkEpaSolver2::sResults found;
  const btVector3 guess = piece.face ? *piece.face : probe.pose.getOrigin() - piece.pose.getOrigin();
  if (!btGjkEpaSolver2::Distance(probe.shape, probe.pose, piece.shape, piece.pose, guess, found) ||
      found.distance < kArrival)
    return std::nullopt;
  const btVector3 normal = (found.witnesses[0] - found.witnesses[1]).normalized();
  const double proven =
      LowestAlong(normal, *probe.shape, probe.pose) + LowestAlong(-normal, *piece.shape, piece.pose);
  if (found.distance - proven > kRounding) return std::nullopt;
  const double margin = MarginOf(*piece.shape);
  return Contact{found.witnesses[1] + normal * margin, normal,
                 found.distance - margin - MarginOf(*probe.shape)};
}

std::optional<Contact> MeasureCarefully(const Probe& probe, const Piece& piece) {
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector::ClosestPointInput poses;
  poses.m_transformA = probe.pose;
  poses.m_transformB = piece.pose;
  btPointCollector found;
  btGjkPairDetector(probe.shape, piece.shape, &simplex, nullptr).getClosestPoints(poses, found, nullptr);
  const double margins = MarginOf(*probe.shape) + MarginOf(*piece.shape);
  // Shapes more than about 1e30 metres apart along the solver's first axis end its search before it takes a
  // point, and the nearest points that it then reports are whatever lay in the simplex's unset room.
  if (!found.m_hasResult || simplex.numVertices() == 0 || found.m_distance + margins < kArrival)
    return std::nullopt;
  return Contact{found.m_pointInWorld, found.m_normalOnBInWorld, found.m_distance};
}

btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const double d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const double d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const double d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double across = 1 / (va + vb + vc);
  return a + ab * (vb * across) + ac * (vc * across);
}

// The nearest points of two segments: the first's, then the second's.
std::pair<btVector3, btVector3> NearestOfSegments(const Segment& one, const Segment& two) {
  const btVector3 d1 = one.to - one.from, d2 = two.to - two.from, r = one.from - two.from;
  const double a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  constexpr double kPoint = 1e-18;
  double s = 0, t = 0;
  if (a <= kPoint) {
    t = e <= kPoint ? 0 : std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = d1.dot(r);
    if (e <= kPoint) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = d1.dot(d2), denominator = a * e - b * b;
      // Parallel segments are nearest at many pairs, and any will do.
      s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return {one.from + d1 * s, two.from + d2 * t};
}

// False if the core reaches the triangle, as the solvers give none then. Otherwise it sets the contact's
// point, normal and gap, each number stored as the pair that a copy of the vector reads.
bool MeasureRound(const Segment& core, double margin, const Piece& piece, Contact& contact) {
  const btVector3* corners = piece.corners;
  const btVector3 &a = corners[0], &b = corners[1], &c = corners[2];
  const double from_level = piece.face->dot(core.from) - piece.level;
  const double to_level = piece.face->dot(core.to) - piece.level;
  if ((from_level <= 0) != (to_level <= 0)) {
    const btVector3 crossing = core.from.lerp(core.to, from_level / (from_level - to_level));
    if (NearestOnTriangle(crossing, a, b, c).distance2(crossing) < kArrival * kArrival) return false;
  }

  // Not crossing the triangle, the segment is nearest to it at one of its ends, or to one of its edges.
  btVector3 on_core = core.from, on_triangle = NearestOnTriangle(core.from, a, b, c);
  double nearest = on_core.distance2(on_triangle);
  const auto consider = [&](const btVector3& mine, const btVector3& theirs) {
    if (const double distance = mine.distance2(theirs); distance < nearest) {
      nearest = distance;
      on_core = mine;
      on_triangle = theirs;
    }
  };
  if (core.from != core.to) {
    consider(core.to, NearestOnTriangle(core.to, a, b, c));
    for (const Segment& edge : {Segment{a, b}, Segment{b, c}, Segment{c, a}}) {
      const auto [mine, theirs] = NearestOfSegments(core, edge);
      consider(mine, theirs);
    }
  }
  const double distance = std::sqrt(nearest);
  if (distance < kArrival) return false;
  contact.point = InPairs(on_triangle);
  contact.normal = InPairs((on_core - on_triangle) / distance);
  contact.gap = distance - margin;
  return true;
}

// The contact is made in the caller's: one made aside and copied there would be read back, many numbers at
// once, before its numbers had been stored one at a time.
void Measure(const Probe& probe, const Piece& piece, Contact& contact) {
  contact.travel = 0;
  std::optional<Segment> core;
  if (piece.core_about_center) {
    const btVector3& center = probe.pose.getOrigin();
    core = Segment{piece.core_about_center[0] + center, piece.core_about_center[1] + center};
  } else if (piece.face) {
    core = RoundCoreOf(probe);
  }
  bool found = false;
  if (core) {
    found =
        MeasureRound(*core, piece.upright ? piece.upright->margin : MarginOf(*probe.shape), piece, contact);
  } else {
    std::optional<Contact> solved = MeasureQuickly(probe, piece);
    // Now and then the quick solver stops short of the nearest points, and a cast would then go too far.
    if (!solved) solved = MeasureCarefully(probe, piece);
    if (solved) contact = *solved, found = true;
  }
  if (!found) contact = MeasureDeep(probe, piece);
  contact.triangle = piece.triangle;
  contact.from_behind = piece.face && piece.face->dot(contact.normal) < -kLeastApproach;
}

// Where a cast first measures a piece: at once, or for a triangle where it reaches the clearance from the
// triangle's plane, which must be reached first and rules most triangles out cheaply. False if it never
// closes in on the piece, however far it goes.
[[gnu::always_inline]] inline bool StartOfCast(const Probe& probe, const btVector3& direction,
                                               const Piece& piece, double clearance, double& travel) {
  travel = 0;
  if (piece.face) {
    if (FacesAway(*piece.face, direction)) return false;
    const double approach = -piece.face->dot(direction);
    const double room = piece.ClearanceOf(probe) - clearance;
    if (approach < kLeastApproach && room > -10 * kRounding) return false;
    if (room > 0) travel = room / approach;
  }
  return true;
}

// The gap between convex shapes is a convex function of the travel, so following its slope down to the
// clearance never goes too far. False if it is not met within `length`; otherwise the contact is made in
// `contact`. The travels at which it measures, and so where it meets the piece and the contact it makes
// there, do not depend on `length`, which only ends the steps: a piece is met within a length if and only if
// it is met at most that far along a longer one, and then with the same contact.
bool CastFrom(double travel, const Probe& probe, const btVector3& direction, double length,
              const Piece& piece, double clearance, Contact& contact) {
  for (int step = 0; travel <= length; ++step) {
    Measure(probe.Moved(direction * travel), piece, contact);
    const double approach = -contact.normal.dot(direction);
    if (approach < kLeastApproach) break;
    if (contact.gap <= clearance + kArrival || step == kMostCastSteps) {
      contact.travel = travel;
      return true;
    }
    travel += (contact.gap - clearance) / approach;
  }
  return false;
}

bool CastAtPiece(const Probe& probe, const btVector3& direction, double length, const Piece& piece,
                 double clearance, Contact& contact) {
  double travel;
  return StartOfCast(probe, direction, piece, clearance, travel) &&
         CastFrom(travel, probe, direction, length, piece, clearance, contact);
}

// A copy that reads the contact's numbers one at a time, as they may just have been stored.
std::optional<Contact> CopyOf(const Contact& contact) {
  return std::optional<Contact>(std::in_place, InPairs(contact.point), InPairs(contact.normal), contact.gap,
                                contact.travel, contact.triangle, contact.from_behind);
}

// Whether the point of the probe's core nearest a triangle's plane, `travel` along `direction` and once it is
// `reach` from the plane, lies over the triangle, seen from above. For a probe that is an upright capsule.
[[gnu::always_inline]] inline bool MeetsPlaneOver(const Probe& probe, const btVector3& direction,
                                                  double travel, const Piece& piece, double reach) {
  const btVector3& face = *piece.face;
  const double x = probe.pose.getOrigin().x() + direction.x() * travel - face.x() * reach;
  const double z = probe.pose.getOrigin().z() + direction.z() * travel - face.z() * reach;
  const btVector3* corners = piece.corners;
  const auto side = [&](const btVector3& a, const btVector3& b) {
    return (b.x() - a.x()) * (z - a.z()) - (b.z() - a.z()) * (x - a.x());
  };
  const double one = side(corners[0], corners[1]), two = side(corners[1], corners[2]),
               three = side(corners[2], corners[0]);
  return (one >= 0 && two >= 0 && three >= 0) || (one <= 0 && two <= 0 && three <= 0);
}

// Whether the core of an upright capsule, going `length` along `direction`, stays more than `reach` from a
// triangle all the way. True only where it is shown so: the triangle lies wholly below the centre of the
// core's lower end, which is then the core's point nearest to each of its points, and that centre keeps far
// enough from the triangle's plane and beyond one of its edges. The two distances are measured across
// directions at right angles, the plane's normal and one in the plane away from the triangle, so the
// distance to any point of the triangle is at least the root of the sum of their squares.
bool StaysApart(const Probe& probe, const btVector3& direction, double length, const Piece& piece,
                double reach) {
  const btVector3* corners = piece.corners;
  const btVector3& origin = probe.pose.getOrigin();
  const btVector3 low_end(origin.x(), origin.y() - piece.upright->half, origin.z());
  const double highest = std::max({corners[0].y(), corners[1].y(), corners[2].y()});
  if (!(highest <= low_end.y() + std::min(direction.y(), 0.0) * length)) return false;
  // Far from the origin, these sums and those of the measures that they stand in for are rounded by more than
  // the caller's room for it: more room, in proportion to the numbers summed.
  reach += 1e-9 * (std::abs(low_end.x()) + std::abs(low_end.y()) + std::abs(low_end.z()) +
                   std::abs(corners[0].x()) + std::abs(corners[0].y()) + std::abs(corners[0].z()) + length);
  const btVector3& face = *piece.face;
  // How far the centre lies from the plane at first, and how much that changes for each metre.
  const double above = face.dot(low_end) - piece.level, rise = face.dot(direction);
  // The face turns each edge into the plane the same way, inwards or outwards, as the corners run round it.
  const bool inwards = face.cross(corners[1] - corners[0]).dot(corners[2] - corners[0]) > 0;
#pragma GCC unroll 3
  for (int edge = 0; edge < 3; ++edge) {
    const btVector3 &from = corners[edge], &to = corners[edge == 2 ? 0 : edge + 1];
    // In the plane and away from the triangle, as long as the edge.
    const btVector3 out = inwards ? (to - from).cross(face) : face.cross(to - from);
    // How far the centre lies beyond the edge, times its length, at first and for each metre.
    const double beyond = out.dot(low_end - from);
    if (!(beyond > 0)) continue;
    const double onward = out.dot(direction);
    if (!(beyond + onward * length > 0)) continue;
    // (above² - reach²) · across² + beyond², at its least over the way: a sum of squares of lines less a
    // number is least where its slope is nothing.
    const double across2 = out.length2();
    const double curve = across2 * rise * rise + onward * onward,
                 slope = across2 * above * rise + beyond * onward;
    const double at = curve > 0 ? std::clamp(-slope / curve, 0.0, length) : 0;
    const double height = above + rise * at, past = beyond + onward * at;
    if (across2 * (height * height - reach * reach) + past * past > 0) return true;
  }
  return false;
}

// Cast for the queries of a move whose probe is an upright capsule, over a height field. The piece that it
// meets is the one met at the least travel, of those the one with the least gap, and of those the first
// offered. That does not depend on the order in which the pieces are tried, since each is met within the
// least travel of those tried before it if and only if it is met that far or less, and then with the same
// contact (see CastFrom). So the triangle most likely met first, one whose plane the probe meets over the
// triangle itself and soonest, is tried first, and most of the others, whose planes it reaches later, are
// then passed by before they are measured.
std::optional<Contact> CastOverField(const Probe& probe, const btVector3& direction, double length,
                                     const Placed& target, const Box& region, double clearance,
                                     MoveQueries& move) {
  Contact made[2];
  const Contact* first = nullptr;
  int first_index = 0;
  // A gap that is not a number would make the order of trying matter.
  bool unordered = false;
  // `likely` if it is most likely met, which is then not worth proving apart.
  const auto consider = [&](const Piece& piece, double travel, int index, bool likely)
      __attribute__((always_inline)) {
    Contact& contact = first == &made[0] ? made[1] : made[0];
    const double limit = first ? first->travel : length;
    // Tested here as CastFrom tests it first, since most are passed by so once the first is met.
    if (!(travel <= limit)) return;
    // A triangle that the core keeps farther from than ApartForCast beyond the clearance, all the way, is not
    // met (see ApartForCast), and need not be measured; with room for the rounding of the sums that show it.
    if (!likely && StaysApart(probe, direction, limit, piece,
                              piece.upright->margin + clearance + ApartForCast(limit) + kRounding))
      return;
    if (!CastFrom(travel, probe, direction, limit, piece, clearance, contact)) return;
    unordered |= std::isnan(contact.gap);
    if (!first || contact.travel < first->travel || contact.gap < first->gap ||
        (contact.travel == first->travel && contact.gap == first->gap && index < first_index)) {
      first = &contact;
      first_index = index;
    }
  };

  // The triangles that may be met, in the order offered, with the travel at which each is first measured.
  struct Offered {
    const btVector3* face;
    double level;
    const btVector3* corners;
    double travel;
  };
  std::array<Offered, MoveQueriesAccess::kMostLasting> offered;
  int count = 0, likely = -1;
  double likely_travel = kInfinity;
  const btVector3* core_about_center = nullptr;
  const MoveQueries::Upright* upright = nullptr;
  bool lasting = false;
  MoveQueriesAccess::ForEachTriangle(
      move, target, region, &direction, ApartForCast(length),
      [&](const Piece& piece) __attribute__((always_inline)) {
        double travel;
        if (!StartOfCast(probe, direction, piece, clearance, travel)) return;
        // Kept only while the cells keep them, and otherwise tried in the order offered.
        if (!lasting) return consider(piece, travel, 0, false);
        core_about_center = piece.core_about_center;
        upright = piece.upright;
        if (travel < likely_travel &&
            MeetsPlaneOver(probe, direction, travel, piece, upright->margin + clearance)) {
          likely = count;
          likely_travel = travel;
        }
        offered[count++] = {piece.face, piece.level, piece.corners, travel};
      },
      &lasting);

  const auto try_offered = [&](int index) __attribute__((always_inline)) {
    const Offered& triangle = offered[index];
    consider({nullptr, btTransform::getIdentity(), triangle.face, triangle.level, -1, triangle.corners,
              core_about_center, upright},
             triangle.travel, index, index == likely);
  };
  if (likely >= 0) try_offered(likely);
  for (int index = 0; index < count; ++index) {
    if (index != likely) try_offered(index);
  }
  if (unordered) {
    first = nullptr;
    for (int index = 0; index < count; ++index) try_offered(index);
  }
  if (!first) return std::nullopt;
  return CopyOf(*first);
}

std::optional<Contact> CastRayAtConvex(const btVector3& origin, const btVector3& direction, double length,
                                       const Placed& target) {
  const btSphereShape point(0);
  const Probe probe{&point, btTransform(btMatrix3x3::getIdentity(), origin)};
  Contact contact;
  if (!CastAtPiece(probe, direction, length, {static_cast<const btConvexShape*>(target.shape), target.pose},
                   0, contact) ||
      (contact.travel == 0 && contact.gap < -kArrival))
    return std::nullopt;
  return CopyOf(contact);
}

// What the library's normalized() gives: the vector times one over the root of its squared length. That
// leaves it as it is where the square is one or the number just above it, whose root rounds to one, as it
// mostly is for a normal that the library has made of unit length already.
btVector3 OfUnitLength(const btVector3& v) {
  constexpr double kJustAboveOne = 1 + std::numeric_limits<double>::epsilon();
  const double length2 = v.length2();
  if (length2 == 1 || length2 == kJustAboveOne) return v;
  return v * (1 / std::sqrt(length2));
}

// The library reports a hit only where it is nearer than any before, so the last is the nearest, and its
// fraction is the callback's m_hitFraction.
struct NearestTriangle final : btTriangleRaycastCallback {
  NearestTriangle() : btTriangleRaycastCallback(btVector3(0, 0, 0), btVector3(0, 0, 0), kF_FilterBackfaces) {}

  // The calling thread's own, which it aims at each ray in turn: the library's constructor and destructor lie
  // out of line, and a callback made for every ray would call both. Its room is plain bytes, so that the
  // thread has nothing to destroy or to note for its end, and is made on the thread's first ray. No ray is
  // cast while the thread's last one is under way, since finding a hit casts nothing.
  static NearestTriangle& OfThisThread() {
    struct Room {
      alignas(NearestTriangle) unsigned char bytes[sizeof(NearestTriangle)] = {};
      bool made = false;
    };
    static constinit thread_local Room room;
    if (!room.made) [[unlikely]] {
      ::new (room.bytes) NearestTriangle;
      room.made = true;
    }
    return *std::launder(reinterpret_cast<NearestTriangle*>(room.bytes));
  }

  // As one made for the ray from `from` to `to` would be.
  void Aim(const btVector3& from, const btVector3& to) {
    m_from = from;
    m_to = to;
    m_hitFraction = 1;
    found = false;
    triangle = -1;
  }

  btScalar reportHit(const btVector3& found_normal, btScalar fraction, int, int index) override {
    found = true;
    // Its three numbers alone: the library stores the fourth on its own, and a copy of the whole vector would
    // wait for that store to reach the cache.
    normal.setValue(found_normal.x(), found_normal.y(), found_normal.z());
    triangle = index;
    return fraction;
  }
  bool found = false;
  btVector3 normal;
  int triangle = -1;
};

}  // namespace

void ForEachContact(const Probe& probe, const Placed& target, double reach,
                    FunctionRef<void(const Contact&)> visit, MoveQueries* move) {
  ForEachPiece(
      target, (move ? move->BoundsOf(probe) : probe.Bounds()).Grown(reach),
      [&](const Piece& piece) __attribute__((always_inline)) {
        if (piece.face && piece.ClearanceOf(probe) >= reach) return;
        Contact contact;
        Measure(probe, piece, contact);
        if (contact.gap < reach) visit(contact);
      },
      // Farther than the region grown by `reach`, a triangle's gap is more than `reach`.
      move, nullptr, kLeastApart);
}

std::optional<Contact> DeepestContact(const Probe& probe, const Placed& target, double reach) {
  std::optional<Contact> deepest;
  ForEachContact(probe, target, reach, [&](const Contact& contact) {
    if (!deepest || contact.gap < deepest->gap) deepest = contact;
  });
  return deepest;
}

std::optional<Contact> Cast(const Probe& probe, const btVector3& direction, double length,
                            const Placed& target, double clearance, MoveQueries* move) {
  const Box region =
      (move ? move->BoundsOf(probe) : probe.Bounds()).Swept(direction * length).Grown(clearance);
  if (move && MoveQueriesAccess::IsUpright(*move) &&
      target.shape->getShapeType() == FAST_CONCAVE_MESH_PROXYTYPE)
    return CastOverField(probe, direction, length, target, region, clearance, *move);
  // Each piece's contact is made in the slot that does not hold the first so far, which is kept where it was
  // made rather than copied.
  Contact made[2];
  const Contact* first = nullptr;
  ForEachPiece(
      target, region,
      [&](const Piece& piece) {
        Contact& contact = first == &made[0] ? made[1] : made[0];
        if (!CastAtPiece(probe, direction, first ? first->travel : length, piece, clearance, contact)) return;
        // Of two that are met together, such as a face and its neighbour's edge, the nearer tells the true
        // normal.
        if (!first || contact.travel < first->travel || contact.gap < first->gap) first = &contact;
      },
      move, &direction, ApartForCast(length));
  if (!first) return std::nullopt;
  return CopyOf(*first);
}

namespace {

// For a mesh or a height field. Its one result is made where it is returned: a contact made aside and copied
// there would be read back before it had been stored.
std::optional<Contact> CastRayAtTriangles(const btVector3& origin, const btVector3& direction, double length,
                                          const Placed& target) {
  // A mesh's tree is shared by all its scales, so the ray is scaled instead.
  const bool is_mesh = target.shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
  // The same sums as the inverse transform, without making the transposed turn.
  const btVector3 from = InPairs((origin - target.pose.getOrigin()) * target.pose.getBasis());
  const btVector3 to =
      InPairs((origin + direction * length - target.pose.getOrigin()) * target.pose.getBasis());
  const btVector3 scale = is_mesh ? target.shape->getLocalScaling() : btVector3(1, 1, 1);
  NearestTriangle& ray = NearestTriangle::OfThisThread();
  ray.Aim(is_mesh ? from / scale : from, is_mesh ? to / scale : to);
  if (is_mesh) {
    const auto* tree = static_cast<const btScaledBvhTriangleMeshShape*>(target.shape)->getChildShape();
    const_cast<btBvhTriangleMeshShape*>(tree)->performRaycast(&ray, ray.m_from, ray.m_to);
  } else {
    static_cast<const HeightFieldShape*>(target.shape)->CastRay(ray);
  }
  if (!ray.found) return std::nullopt;
  // Every number given, so that none is first set to zero.
  const double travel = ray.m_hitFraction * length;
  return std::optional<Contact>(
      std::in_place, InPairs(origin + direction * travel),
      InPairs(OfUnitLength(target.pose.getBasis() * (is_mesh ? ray.normal / scale : ray.normal))), 0.0,
      travel, ray.triangle, false);
}

}  // namespace

std::optional<Contact> CastRay(const btVector3& origin, const btVector3& direction, double length,
                               const Placed& target) {
  if (target.shape->isConvex()) return CastRayAtConvex(origin, direction, length, target);
  return CastRayAtTriangles(origin, direction, length, target);
}

}  // namespace qx::physics
