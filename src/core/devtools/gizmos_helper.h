#pragma once

#include "engine/math/vector.h"

namespace qx {

// Shapes that lie on the terrain, drawn in the debug drawing's current colour. Each vertex stands at the
// terrain height under it (0 where there is none) plus `Offset`.
class GizmosHelper {
 public:
  // Around (Pos.x, Pos.z), from the +x axis towards +z; the last vertex closes on the first. Pos.y is
  // ignored. Nothing for fewer than one segment.
  static void CircleRadius(const Vector3& Pos, float Radius, int CircleSegments, float Offset);
  // Start to End in equal steps. Nothing for fewer than one segment.
  static void Line(const Vector3& Start, const Vector3& End, int CircleSegments, float Offset);
};

}  // namespace qx
