#pragma once

#include "engine/math/vector.h"

namespace qx {

// How much of a model is shown. Max stands for no level chosen yet.
enum class EViewLOD { LOD0, LOD1, LOD2, Shadow, Shadow_LOD, InVisible, Max };

// `limits2` holds the squared distances up to which levels 0, 1 and 2 are shown.
inline EViewLOD ViewLodAt(float distance2, const Vector3& limits2) {
  if (distance2 > limits2.z) return EViewLOD::InVisible;
  if (distance2 > limits2.y) return EViewLOD::LOD2;
  return distance2 > limits2.x ? EViewLOD::LOD1 : EViewLOD::LOD0;
}

struct ViewLODHelper {
  // For logs.
  static const char* ToString(int lod) { return lod == 0 ? "Lod0" : lod == 1 ? "Lod1" : "Lod2"; }
};

}  // namespace qx
