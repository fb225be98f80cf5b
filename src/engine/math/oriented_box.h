#pragma once

#include "engine/math/quaternion.h"

namespace qx {

// A box turned by `rotation` about its centre.
struct OrientedBox {
  Vector3 center;
  Vector3 extents;  // Half the size along each of its own axes.
  Quaternion rotation;
};

// Whether two boxes share a point, faces included: no axis of either, nor any cross product of one of each,
// separates them.
bool Overlaps(const OrientedBox& a, const OrientedBox& b);

}  // namespace qx
