#pragma once

#include "engine/math/vector.h"

namespace qx {

struct ArenaUIConfig {
  // The share of the screen, from its bottom left, in which a press steers. To the right of it a press turns.
  static inline Vector2 JoystickScreenRangeProportion{0.4f, 0.6f};
};

}  // namespace qx
