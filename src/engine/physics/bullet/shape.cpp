/*
 * Turns colliders into the collision library's shapes and works out the axis-aligned boxes around
 * them. A MakeShape applies the object's scale and returns a solid with its offset from the
 * object, or a Shape without a solid where there is nothing to hit. Extent keeps a shape's half
 * size so that Around can give the box at a new pose, and falls back on BoxAround for kinds it
 * does not know.
 */
#include "engine/physics/bullet/shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <typeinfo>

#include "engine/base/block_pool.h"
#include "engine/physics/bullet/cooked_mesh.h"
#include "engine/physics/bullet/height_field_shape.h"
#include "engine/physics/character_controller.h"

namespace qx {
namespace physics {

// Takes in both ends of the motion: (0, 0, 0) to (1, 1, 1) moved by (2, -1, 0) becomes (0, -1, 0)
// to (3, 1, 1).
Box Box::Swept(const btVector3& motion) const {
  // The library's setMin and setMax, number by number, stored in pairs as the box is read next.
  const auto lower = [](double a, double b) { return b < a ? b : a; };
  const auto higher = [](double a, double b) { return a < b ? b : a; };
  return {InPairs(lower(min.x(), min.x() + motion.x()), lower(min.y(), min.y() + motion.y()),
                  lower(min.z(), min.z() + motion.z())),
          InPairs(higher(max.x(), max.x() + motion.x()), higher(max.y(), max.y() + motion.y()),
                  higher(max.z(), max.z() + motion.z()))};
}

Box Box::Transformed(const btTransform& pose) const {
  Box result;
  btTransformAabb(min, max, 0, pose, result.min, result.max);
  return result;
}

Box BoxAround(const btCollisionShape& shape, const btTransform& pose) {
  Box box;
  shape.getAabb(pose, box.min, box.max);
  return box;
}

Extent::Extent(const btCollisionShape& shape) {
  // Each as its own getAabb has it. A kind derived from these may have its own, so it is asked.
  if (typeid(shape) == typeid(btBoxShape)) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btScalar margin = box.getMargin();
    half_ = box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
    kind_ = Kind::Turning;
  } else if (typeid(shape) == typeid(btCapsuleShape)) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btScalar radius = capsule.getRadius();
    half_ = {radius, radius, radius};
    // The caps lie beyond the half height, so a radius of 0.5 and a half height of 1 along y give
    // (0.5, 1.5, 0.5).
    half_[capsule.getUpAxis()] = radius + capsule.getHalfHeight();
    kind_ = Kind::Turning;
  } else if (typeid(shape) == typeid(btSphereShape)) {
    const btScalar radius = static_cast<const btSphereShape&>(shape).getMargin();
    half_ = {radius, radius, radius};
    kind_ = Kind::Round;
  }
}

Box Extent::Around(const btCollisionShape& shape, const btTransform& pose) const {
  const std::optional<btVector3> extent = HalfAt(pose.getBasis());
  if (!extent) return BoxAround(shape, pose);
  const btVector3& center = pose.getOrigin();
  return {center - *extent, center + *extent};
}

std::optional<btVector3> Extent::HalfAt(const btMatrix3x3& turn) const {
  if (kind_ == Kind::Asked) return std::nullopt;
  if (kind_ == Kind::Round) return half_;
  const btMatrix3x3 size = turn.absolute();
  // Each world axis adds up the half sizes by how far each shape axis leans along it: (1, 2, 3)
  // turned 90 degrees about z gives (2, 1, 3).
  return half_.dot3(size[0], size[1], size[2]);
}

btTransform CapsulePose(const Vector3& start, const Vector3& end) {
  const btVector3 axis = ToBullet(end) - ToBullet(start);
  // Two equal points count as upright too, which keeps a zero vector from normalized(). An axis
  // straight down needs no turn, since a capsule is the same either way up.
  const bool upright = axis.x() == 0 && axis.z() == 0;
  return btTransform(upright ? btQuaternion::getIdentity() : shortestArcQuat({0, 1, 0}, axis.normalized()),
                     ToBullet(start) + axis / 2);
}

}  // namespace physics

namespace {

physics::Shape ShapeOf(const Capsule& capsule) {
  // The library's height runs between the centres of the caps: a radius of 0.5 with ends 1 apart
  // stands 2 tall.
  return {MakePooled<btCapsuleShape>(capsule.radius, Distance(capsule.start, capsule.end)),
          physics::CapsulePose(capsule.start, capsule.end)};
}

bool IsFlattened(const Vector3& scale) {
  return glm::any(glm::lessThan(glm::abs(scale), Vector3(kTinyLength)));
}

}  // namespace

physics::Shape BoxCollider::MakeShape(const Vector3& scale) const {
  btVector3 half_size = physics::ToBullet(glm::abs(size_ * scale)) / 2;
  // The margin set below is taken out of the half size, so a flat side needs at least that much or
  // its core would be negative.
  half_size.setMax({physics::kRounding, physics::kRounding, physics::kRounding});
  auto box = MakePooled<btBoxShape>(half_size);
  box->setMargin(physics::kRounding);
  return {std::move(box), physics::ToBullet(center_ * scale, kIdentity)};
}

physics::Shape SphereCollider::MakeShape(const Vector3& scale) const {
  const Vector3 radii = glm::abs(scale * radius_);
  // A sphere cannot stretch, so the largest axis decides: a radius of 1 at scale (1, -3, 2)
  // becomes 3.
  return {MakePooled<btSphereShape>(std::max({radii.x, radii.y, radii.z})),
          physics::ToBullet(center_ * scale, kIdentity)};
}

physics::Shape CapsuleCollider::MakeShape(const Vector3& scale) const {
  return ShapeOf(Scaled(scale, Direction()));
}

physics::Shape CharacterController::MakeShape(const Vector3& scale) const {
  return ShapeOf(Scaled(scale, 1));
}

physics::Shape MeshCollider::MakeShape(const Vector3& scale) const {
  if (!mesh_ || IsFlattened(scale)) return {};
  return {convex_ ? physics::MakeHullShape(mesh_, scale) : physics::MakeMeshShape(mesh_, scale)};
}

physics::Shape TerrainCollider::MakeShape(const Vector3& scale) const {
  if (!heights_ || IsFlattened(scale)) return {};
  return {MakePooled<physics::HeightFieldShape>(heights_, glm::abs(scale))};
}

}  // namespace qx
