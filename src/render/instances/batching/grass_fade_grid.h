#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace qx {

// Remembers how far each tuft has faded in, although tufts are made anew in every frame: by the small square
// that it stands on, in a grid that repeats across the tile.
class GrassFadeGrid {
 public:
  static constexpr int kFull = 100;  // Fades are counted in hundredths.

  // A tuft that was seen in the last frame moves on by `step`, and one that was seen in this frame stays. Any
  // other starts from `initial`.
  int Advance(const Vector2& in_tile, int frame, int initial, int step) {
    uint32_t& cell = cells_[Line(in_tile.y) * GRASS_RES + Line(in_tile.x)];
    const uint32_t now = static_cast<uint32_t>(frame) << kFadeBits;
    const uint32_t age = (now - (cell & ~kFadeMask)) >> kFadeBits;
    const int from = age > 1 ? initial : static_cast<int>(cell & kFadeMask);
    const int fade = std::clamp(age == 0 ? from : from + step, 0, kFull);
    cell = now | static_cast<uint32_t>(fade);
    return fade;
  }

 private:
  static constexpr uint32_t GRASS_RES = 479;
  static constexpr float GRASS_DEN_INV = 1 / 0.15f;
  static constexpr uint32_t kFadeBits = 8, kFadeMask = (1 << kFadeBits) - 1;

  static uint32_t Line(float metres) {
    constexpr float kFurthest = 1e9f;
    return static_cast<uint32_t>(std::min(std::max(0.0f, metres * GRASS_DEN_INV), kFurthest)) % GRASS_RES;
  }

  // The frame in the upper bits, and the fade in the lower.
  std::vector<uint32_t> cells_ = std::vector<uint32_t>(GRASS_RES * GRASS_RES);
};

}  // namespace qx
