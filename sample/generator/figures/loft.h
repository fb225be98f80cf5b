#pragma once

#include "sample/generator/shapes.h"

namespace qx::sample {

// One cross-section of a limb or a trunk.
struct Ring {
  Vector3 center;
  Vector2 radii;  // Sideways, and across that.
  Color color;    // From here to the next ring.
  int bone;
  int shared_with = -1;  // At a joint, the other bone, which gets half the weight.
};

// Adds a closed skin over rings that lie across `axis` and follow one another along it.
void Loft(Shapes& shapes, const Vector3& axis, int sides, float girth, std::initializer_list<Ring> rings);

}  // namespace qx::sample
