#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"

// This folder is all that sees the collision library, which works in double precision: the game places units
// to the millimetre, kilometres from the origin.
namespace qx::physics {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w).normalized(); }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBullet(const btQuaternion& q) { return glm::dquat(q.w(), q.x(), q.y(), q.z()); }

// The vector stored as two pairs of numbers, as the library's copies of a vector read it. One whose numbers
// are stored one at a time, as its constructor stores them, is read back by such a copy only once they have
// all reached the cache, many cycles later than a pair that is stored whole. The numbers are those of
// btVector3(x, y, z), to the bit.
inline btVector3 InPairs(double x, double y, double z) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair low = {x, y}, high = {z, 0};
  btVector3 v;
  std::memcpy(&v.m_floats[0], &low, sizeof low);
  std::memcpy(&v.m_floats[2], &high, sizeof high);
  return v;
}
inline btVector3 InPairs(const btVector3& v) { return InPairs(v.x(), v.y(), v.z()); }

// Metres by which the corners of boxes and hulls are rounded. Distances are measured between what lies inside
// the rounding, so with none a ray could not reach a surface; with much, normals bend near edges.
constexpr double kRounding = 1e-4;

// Where a ray from the origin is inside boxes, with the divisions done once for all the boxes that one query
// meets. The distances between which it is inside; the first is the larger if it misses.
class Slabs {
 public:
  // An axis along which the ray does not move has no reciprocal, and its slab is tested on its own.
  explicit Slabs(const btVector3& direction)
      : across_{1 / direction.x(), 1 / direction.y(), 1 / direction.z()},
        flat_{direction.x() == 0, direction.y() == 0, direction.z() == 0} {}

  [[gnu::always_inline]] std::pair<double, double> Clip(const btVector3& min, const btVector3& max,
                                                        double length) const {
    // Axis by axis in plain values, which the compiler keeps in registers. Each min and max takes the same
    // one of equals as std::min and std::max.
    double enter = 0, leave = length;
    const auto meets = [&](int axis) {
      const double low = min[axis], high = max[axis];
      if (flat_[axis]) return !(0 < low || 0 > high);
      const double a = low * across_[axis], b = high * across_[axis];
      const double nearer = b < a ? b : a, further = a < b ? b : a;
      enter = enter < nearer ? nearer : enter;
      leave = further < leave ? further : leave;
      return true;
    };
    if (!meets(0) || !meets(1) || !meets(2)) return {1, 0};
    return {enter, leave};
  }

 private:
  std::array<double, 3> across_;
  std::array<bool, 3> flat_;
};

struct Box {
  bool IsFinite() const { return std::isfinite(min.length2() + max.length2()); }
  bool Intersects(const Box& other) const { return TestAabbAgainstAabb2(min, max, other.min, other.max); }
  // Also takes in where `motion` carries it.
  Box Swept(const btVector3& motion) const;
  // In pairs, as the box is read next.
  Box Grown(double by) const {
    return {InPairs(min.x() - by, min.y() - by, min.z() - by),
            InPairs(max.x() + by, max.y() + by, max.z() + by)};
  }
  Box Transformed(const btTransform& pose) const;
  // The distances between which a ray is inside; the first is the larger if it misses.
  std::pair<double, double> Clip(const btVector3& origin, const btVector3& direction, double length) const {
    return Slabs(direction).Clip(min - origin, max - origin, length);
  }

  btVector3 min, max;
};

Box BoxAround(const btCollisionShape& shape, const btTransform& pose);

// What the box around a box, a sphere or a capsule takes from the shape, so that a collider that moves in
// every frame has its box without reading its shape again. It gives the shape's own box to the last bit; any
// other kind of shape is asked each time.
class Extent {
 public:
  Extent() = default;
  explicit Extent(const btCollisionShape& shape);

  Box Around(const btCollisionShape& shape, const btTransform& pose) const;
  // What Around() takes from either side of the centre at `turn`; none for a shape that is asked.
  std::optional<btVector3> HalfAt(const btMatrix3x3& turn) const;

 private:
  enum class Kind : uint8_t { Asked, Turning, Round };

  btVector3 half_{0, 0, 0};  // Along the shape's own axes, with its margin.
  Kind kind_ = Kind::Asked;
};

// A collider's geometry at one scale. Without `solid` there is nothing to hit. Solids are made in blocks of
// the pool, since colliders come and go with the tiles and the units around the player.
struct Shape {
  std::shared_ptr<btCollisionShape> solid;
  btTransform offset = btTransform::getIdentity();  // From the object's position and rotation.
};

// Bit for bit, with no -0 among the zeros.
inline bool IsExactlyIdentity(const btMatrix3x3& basis) {
  const auto is = [&](int row, int column, uint64_t bits) {
    return std::bit_cast<uint64_t>(basis[row][column]) == bits;
  };
  constexpr uint64_t kOne = std::bit_cast<uint64_t>(1.0);
  return is(0, 0, kOne) && is(1, 1, kOne) && is(2, 2, kOne) && is(0, 1, 0) && is(0, 2, 0) && is(1, 0, 0) &&
         is(1, 2, 0) && is(2, 0, 0) && is(2, 1, 0);
}

// The turn that lays a capsule shape, which stands upright, between two points.
btTransform CapsulePose(const Vector3& start, const Vector3& end);

}  // namespace qx::physics
