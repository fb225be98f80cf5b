#pragma once

#include "engine/math/geometry.h"

namespace qx {

// The volume that a projection shows. Its planes face inwards: left, right, bottom, top, near, far.
struct Frustum {
  static Frustum Of(const Matrix4& world_to_clip) {
    const Matrix4 rows = glm::transpose(world_to_clip);
    Frustum frustum;
    for (int i = 0; i < 6; ++i) {
      const Vector4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
      const float length = Length(Vector3(plane));
      frustum.planes[i] = {Vector3(plane) / length, plane.w / length};
    }
    return frustum;
  }

  // Both may also be true for something just outside a corner.
  bool Touches(const Bounds& box) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) {
      return plane.DistanceTo(box.center) >= -Dot(glm::abs(plane.normal), box.extents);
    });
  }
  bool Touches(const Vector3& center, float radius) const {
    return std::ranges::all_of(planes,
                               [&](const Plane& plane) { return plane.DistanceTo(center) >= -radius; });
  }

  std::array<Plane, 6> planes;
};

// What is being drawn for. In a shadow pass the frustum is the light's, and the rest is still the camera's.
struct View {
  Frustum frustum;
  Vector3 position;
  Quaternion rotation;
  float pixels_per_metre = 0;  // At a distance of one metre.
};

}  // namespace qx
