#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace qx {

// What a curve does outside its keys. `Default` and `ClampForever` hold the end value like `Clamp`; they are
// kept apart so that stored curves read back as they were written.
enum class WrapMode { Clamp, Loop, PingPong, Default, ClampForever };

// Which sides of a key have a weight of their own.
enum class WeightedMode : uint8_t { None, In, Out, Both };

// Tangents are slopes, in value per second. An infinite one holds the earlier key's value as a step.
// A weight is the share of the time to the neighbouring key over which its tangent pulls the curve; a side
// without a weight of its own pulls over a third, which makes the segment a plain cubic.
struct Keyframe {
  static constexpr float kUnweighted = 1.0f / 3;

  float time = 0, value = 0, in_tangent = 0, out_tangent = 0;
  float in_weight = kUnweighted, out_weight = kUnweighted;
  WeightedMode weighted = WeightedMode::None;
};

// A cubic curve through keys that are sorted by time.
struct Curve {
  static Curve Linear(float start_time, float start_value, float end_time, float end_value);

  // 0 without keys.
  float Evaluate(float time) const;

  std::vector<Keyframe> keys;
  WrapMode pre_wrap = WrapMode::Clamp, post_wrap = WrapMode::Clamp;
};

// Colour and opacity over the time from 0 to 1, each with its own keys sorted by time.
struct Gradient {
  enum class Mode { Blend, Fixed };
  struct ColorKey {
    Color color;
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1, time = 0;
  };

  // Opaque white without keys. In the fixed mode the next key counts alone.
  Color Evaluate(float time) const;

  std::vector<ColorKey> color_keys;
  std::vector<AlphaKey> alpha_keys;
  Mode mode = Mode::Blend;
};

}  // namespace qx
