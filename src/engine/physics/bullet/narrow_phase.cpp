#include "engine/physics/bullet/narrow_phase.h"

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

// How far along `axis` the core of a shape begins.
double LowestAlong(const btVector3& axis, const btConvexShape& shape, const btTransform& pose) {
  return axis.dot(pose(shape.localGetSupportVertexWithoutMarginNonVirtual(-axis * pose.getBasis())));
}

// A convex collider, or one triangle of a concave one.
struct Piece {
  // How far the probe is clear of a triangle's plane, on its front.
  double ClearanceOf(const Probe& probe) const {
    return LowestAlong(*face, *probe.shape, probe.pose) - level - probe.shape->getMarginNonVirtual();
  }

  const btConvexShape* shape;
  const btTransform& pose;
  const btVector3* face = nullptr;  // A triangle's normal.
  double level = 0;                 // Its plane's distance from the origin.
  int triangle = -1;
};

void ForEachPiece(const Placed& target, const Box& region, FunctionRef<void(const Piece&)> visit) {
  if (target.shape->isConvex()) return visit({static_cast<const btConvexShape*>(target.shape), target.pose});

  struct Triangles final : btTriangleCallback {
    Triangles(const Placed& t, FunctionRef<void(const Piece&)> v) : target(t), visit(v) {
      const btVector3& scale = target.shape->getLocalScaling();
      winding = scale.x() * scale.y() * scale.z() < 0 ? -1 : 1;
      shape.setMargin(0);
    }
    void processTriangle(btVector3* corners, int, int index) override {
      btVector3* world = shape.m_vertices1;
      for (int i = 0; i < 3; ++i) world[i] = target.pose(corners[i]);
      btVector3 face = (world[1] - world[0]).cross(world[2] - world[0]);
      if (face.length2() < 1e-20) return;
      face *= winding / face.length();
      visit({&shape, btTransform::getIdentity(), &face, face.dot(world[0]), index});
    }
    const Placed& target;
    FunctionRef<void(const Piece&)> visit;
    btTriangleShape shape;
    double winding;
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
  const double margin = piece.shape->getMarginNonVirtual();
  return Contact{found.witnesses[1] + normal * margin, normal,
                 found.distance - margin - probe.shape->getMarginNonVirtual()};
}

std::optional<Contact> MeasureCarefully(const Probe& probe, const Piece& piece) {
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector::ClosestPointInput poses;
  poses.m_transformA = probe.pose;
  poses.m_transformB = piece.pose;
  btPointCollector found;
  btGjkPairDetector(probe.shape, piece.shape, &simplex, nullptr).getClosestPoints(poses, found, nullptr);
  const double margins = probe.shape->getMarginNonVirtual() + piece.shape->getMarginNonVirtual();
  if (!found.m_hasResult || found.m_distance + margins < kArrival) return std::nullopt;
  return Contact{found.m_pointInWorld, found.m_normalOnBInWorld, found.m_distance};
}

Contact Measure(const Probe& probe, const Piece& piece) {
  std::optional<Contact> contact = MeasureQuickly(probe, piece);
  // Now and then the quick solver stops short of the nearest points, and a cast would then go too far.
  if (!contact) contact = MeasureCarefully(probe, piece);
  if (!contact) contact = MeasureDeep(probe, piece);
  contact->triangle = piece.triangle;
  contact->from_behind = piece.face && piece.face->dot(contact->normal) < -kLeastApproach;
  return *contact;
}

// The gap between convex shapes is a convex function of the travel, so following its slope down to the
// clearance never goes too far.
std::optional<Contact> CastAtPiece(const Probe& probe, const btVector3& direction, double length,
                                   const Piece& piece, double clearance) {
  double travel = 0;
  if (piece.face) {
    // Its plane must be reached first, which rules most triangles out cheaply.
    const double approach = -piece.face->dot(direction);
    if (approach < -kLeastApproach) return std::nullopt;
    const double room = piece.ClearanceOf(probe) - clearance;
    if (approach < kLeastApproach && room > -10 * kRounding) return std::nullopt;
    if (room > 0) travel = room / approach;
  }
  for (int step = 0; travel <= length; ++step) {
    Contact contact = Measure(probe.Moved(direction * travel), piece);
    const double approach = -contact.normal.dot(direction);
    if (approach < kLeastApproach) break;
    if (contact.gap <= clearance + kArrival || step == kMostCastSteps) {
      contact.travel = travel;
      return contact;
    }
    travel += (contact.gap - clearance) / approach;
  }
  return std::nullopt;
}

std::optional<Contact> CastRayAtConvex(const btVector3& origin, const btVector3& direction, double length,
                                       const Placed& target) {
  const btSphereShape point(0);
  const Probe probe{&point, btTransform(btMatrix3x3::getIdentity(), origin)};
  const auto contact = CastAtPiece(probe, direction, length,
                                   {static_cast<const btConvexShape*>(target.shape), target.pose}, 0);
  if (contact && contact->travel == 0 && contact->gap < -kArrival) return std::nullopt;
  return contact;
}

struct NearestTriangle final : btTriangleRaycastCallback {
  NearestTriangle(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int index) override {
    hit = Contact{{}, normal, 0, fraction, index};
    return fraction;
  }
  std::optional<Contact> hit;
};

}  // namespace

void ForEachContact(const Probe& probe, const Placed& target, double reach,
                    FunctionRef<void(const Contact&)> visit) {
  ForEachPiece(target, probe.Bounds().Grown(reach), [&](const Piece& piece) {
    if (piece.face && piece.ClearanceOf(probe) >= reach) return;
    if (const Contact contact = Measure(probe, piece); contact.gap < reach) visit(contact);
  });
}

std::optional<Contact> DeepestContact(const Probe& probe, const Placed& target, double reach) {
  std::optional<Contact> deepest;
  ForEachContact(probe, target, reach, [&](const Contact& contact) {
    if (!deepest || contact.gap < deepest->gap) deepest = contact;
  });
  return deepest;
}

std::optional<Contact> Cast(const Probe& probe, const btVector3& direction, double length,
                            const Placed& target, double clearance) {
  std::optional<Contact> first;
  ForEachPiece(target, probe.Bounds().Swept(direction * length).Grown(clearance), [&](const Piece& piece) {
    const auto contact = CastAtPiece(probe, direction, first ? first->travel : length, piece, clearance);
    if (!contact) return;
    // Of two that are met together, such as a face and its neighbour's edge, the nearer tells the true
    // normal.
    if (!first || contact->travel < first->travel || contact->gap < first->gap) first = contact;
  });
  return first;
}

std::optional<Contact> CastRay(const btVector3& origin, const btVector3& direction, double length,
                               const Placed& target) {
  if (target.shape->isConvex()) return CastRayAtConvex(origin, direction, length, target);

  // A mesh's tree is shared by all its scales, so the ray is scaled instead.
  const bool is_mesh = target.shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
  const btVector3 from = target.pose.invXform(origin), to = target.pose.invXform(origin + direction * length);
  const btVector3 scale = is_mesh ? target.shape->getLocalScaling() : btVector3(1, 1, 1);
  NearestTriangle ray(is_mesh ? from / scale : from, is_mesh ? to / scale : to);
  if (is_mesh) {
    const auto* tree = static_cast<const btScaledBvhTriangleMeshShape*>(target.shape)->getChildShape();
    const_cast<btBvhTriangleMeshShape*>(tree)->performRaycast(&ray, ray.m_from, ray.m_to);
  } else {
    static_cast<const HeightFieldShape*>(target.shape)->CastRay(ray);
  }
  if (ray.hit) {
    ray.hit->travel *= length;
    ray.hit->point = origin + direction * ray.hit->travel;
    ray.hit->normal =
        (target.pose.getBasis() * (is_mesh ? ray.hit->normal / scale : ray.hit->normal)).normalized();
  }
  return ray.hit;
}

}  // namespace qx::physics
