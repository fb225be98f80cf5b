#include "building/extensions/building_box.h"

#include <algorithm>
#include <cmath>

namespace qx::Building::Extensions {
namespace {

// Keeps the cross-product axes sound when two edges are parallel and their cross product vanishes.
constexpr float kParallelEpsilon = 0.000001f;

BuildingBox& ScratchBox(BuildingBox*& slot) {
  static BuildingBox boxes[2];
  if (!slot) slot = &boxes[&slot == &BuildingBox::BuildingBox1 ? 0 : 1];
  return *slot;
}

}  // namespace

bool BuildingBox::BuildingBoxIntersect(const Vector3& center1, const Vector3& extents1,
                                       const Quaternion& rotation1, const Vector3& center2,
                                       const Vector3& extents2, const Quaternion& rotation2) {
  BuildingBox& first = ScratchBox(BuildingBox1);
  BuildingBox& second = ScratchBox(BuildingBox2);
  first.center = center1, first.extents = extents1, first.rotation = rotation1;
  second.center = center2, second.extents = extents2, second.rotation = rotation2;
  return BuildingBoxIntersect(first, second);
}

bool BuildingBox::BuildingBoxIntersect(const BuildingBox& box0, const BuildingBox& box1) {
  const Vector3& a = box0.extents;
  const Vector3& b = box1.extents;
  const Vector3 d = box1.center - box0.center;
  const Vector3 units[3] = {kRight, kUp, kForward};
  for (int i = 0; i < 3; ++i) {
    VA[i] = box0.rotation * units[i];
    VB[i] = box1.rotation * units[i];
  }
  const Vector3 t(Dot(d, VA[0]), Dot(d, VA[1]), Dot(d, VA[2]));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(VA[i], VB[j]);
      FR[i][j] = std::abs(R[i][j]) + kParallelEpsilon;
    }
  }

  // The faces of the first box.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(t[i]) > a[i] + b[0] * FR[i][0] + b[1] * FR[i][1] + b[2] * FR[i][2]) return false;
  }
  // The faces of the second.
  for (int j = 0; j < 3; ++j) {
    const float distance = std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
    if (distance > a[0] * FR[0][j] + a[1] * FR[1][j] + a[2] * FR[2][j] + b[j]) return false;
  }
  // The cross products of an edge of each, A_i x B_j. With i1 and i2 the other two axes of the first box
  // and j1 and j2 those of the second, the offset projects to t[i2] R[i1][j] - t[i1] R[i2][j].
  // The radii are summed lower axis first, as the axes are usually written out.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, ilo = std::min(i1, i2), ihi = std::max(i1, i2);
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3, jlo = std::min(j1, j2), jhi = std::max(j1, j2);
      const float distance = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      const float reach =
          a[ilo] * FR[ihi][j] + a[ihi] * FR[ilo][j] + b[jlo] * FR[i][jhi] + b[jhi] * FR[i][jlo];
      if (distance > reach) return false;
    }
  }
  return true;
}

}  // namespace qx::Building::Extensions
