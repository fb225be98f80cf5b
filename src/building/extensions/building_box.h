#pragma once

#include <array>

#include "engine/math/quaternion.h"

namespace qx::Building::Extensions {

// An oriented box in world space, and the separating-axis test of two of them over their 15 candidate axes:
// the face normals of each box and the cross products of their edges. Boxes that only touch overlap. The
// test works in static scratch space, so it is for the main thread only, and allocates nothing.
class BuildingBox {
 public:
  const Vector3& GetCenter() const { return center; }
  void SetCenter(const Vector3& value) { center = value; }
  const Quaternion& GetRotation() const { return rotation; }
  void SetRotation(const Quaternion& value) { rotation = value; }
  const Vector3& GetExtents() const { return extents; }
  void SetExtents(const Vector3& value) { extents = value; }

  static bool BuildingBoxIntersect(const Vector3& center1, const Vector3& extents1,
                                   const Quaternion& rotation1, const Vector3& center2,
                                   const Vector3& extents2, const Quaternion& rotation2);
  static bool BuildingBoxIntersect(const BuildingBox& box0, const BuildingBox& box1);

  Vector3 center;
  Quaternion rotation = kIdentity;
  Vector3 extents;  // Half sizes along the box's own axes.

  static inline BuildingBox *BuildingBox1, *BuildingBox2;
  static inline std::array<Vector3, 3> VA, VB;
  using Matrix = std::array<std::array<float, 3>, 3>;
  static inline Matrix R, FR;
};

}  // namespace qx::Building::Extensions
