/*
 * Tests two turned boxes by the separating axis theorem. Overlaps takes the world axes of both
 * from AxesOf and tries up to 15 directions: three from each box and nine cross products. The
 * first on which the centres lie further apart than both Reach values together ends the test with
 * false.
 */
#include "engine/math/oriented_box.h"

#include <array>

namespace qx {
namespace {

using Axes = std::array<Vector3, 3>;

Axes AxesOf(const OrientedBox& box) {
  return {box.rotation * kRight, box.rotation * kUp, box.rotation * kForward};
}

// Half the box's shadow on the axis.
float Reach(const Axes& axes, const Vector3& extents, const Vector3& axis) {
  return extents.x * std::abs(Dot(axes[0], axis)) + extents.y * std::abs(Dot(axes[1], axis)) +
         extents.z * std::abs(Dot(axes[2], axis));
}

}  // namespace

bool Overlaps(const OrientedBox& a, const OrientedBox& b) {
  const Axes a_axes = AxesOf(a), b_axes = AxesOf(b);
  const Vector3 between = b.center - a.center;
  const auto separates = [&](const Vector3& axis) {
    // Cross products of parallel edges vanish, and say nothing.
    if (SqrLength(axis) < 1e-12f) return false;
    // Both sides scale with the axis, so it need not be a unit vector.
    return std::abs(Dot(between, axis)) > Reach(a_axes, a.extents, axis) + Reach(b_axes, b.extents, axis);
  };
  for (const Vector3& axis : a_axes) {
    if (separates(axis)) return false;
  }
  for (const Vector3& axis : b_axes) {
    if (separates(axis)) return false;
  }
  for (const Vector3& from_a : a_axes) {
    for (const Vector3& from_b : b_axes) {
      if (separates(Cross(from_a, from_b))) return false;
    }
  }
  return true;
}

}  // namespace qx
