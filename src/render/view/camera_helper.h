#pragma once

#include "engine/math/vector.h"

namespace qx {

// What the game camera sees, worked out once a frame.
// TODO(render): this has only the view centre, which for now RegisterRender copies from the main camera.
class CameraHelper {
 public:
  // All view distances are measured from here, in client coordinates.
  static inline Vector3 CameraPosition{0, 0, 0};
};

}  // namespace qx
