#pragma once

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class Camera;

struct ScreenCrossPos {
  // Where to put the marker of a world point, on a screen of that size (0 for the real one) inset by
  // `padding`: on the point, with its depth in z, or else on the border in its direction, with z = 0.
  static Vector3 GetCrossPos(Handle<Camera> camera, const Vector3& point, float height, float width,
                             int padding);
};

}  // namespace qx
