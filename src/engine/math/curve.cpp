#include "engine/math/curve.h"

namespace qx {
namespace {

template <class Key>
struct Segment {
  const Key &from, &to;
  float t;
};

// The keys on both sides of `time`, which are the same one beyond either end.
template <class Key>
Segment<Key> SegmentAt(const std::vector<Key>& keys, float time) {
  const auto next =
      std::partition_point(keys.begin(), keys.end(), [&](const Key& key) { return key.time < time; });
  if (next == keys.begin()) return {*next, *next, 1};
  if (next == keys.end()) return {keys.back(), keys.back(), 1};
  return {next[-1], *next, InverseLerp(next[-1].time, next->time, time)};
}

float Wrap(float time, float start, float length, WrapMode mode) {
  if ((mode != WrapMode::Loop && mode != WrapMode::PingPong) || length <= 0) return time;
  return start + (mode == WrapMode::Loop ? Repeat(time - start, length) : PingPong(time - start, length));
}

bool Weighs(WeightedMode mode, WeightedMode side) {
  return (static_cast<uint8_t>(mode) & static_cast<uint8_t>(side)) != 0;
}

// A segment between keys of which one side has a weight is a cubic Bezier in time and value, whose inner
// control points lie the weights' shares of the segment's time away from its keys. Weights between 0 and 1
// keep its time rising, so the point at `t` is found by halving the range of the curve parameter.
float WeightedValue(const Keyframe& from, const Keyframe& to, float t) {
  const float a = Weighs(from.weighted, WeightedMode::Out) ? std::clamp(from.out_weight, 0.0f, 1.0f)
                                                           : Keyframe::kUnweighted;
  const float b =
      Weighs(to.weighted, WeightedMode::In) ? std::clamp(to.in_weight, 0.0f, 1.0f) : Keyframe::kUnweighted;
  const auto bezier = [](float p0, float p1, float p2, float p3, float s) {
    const float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
  };
  float low = 0, high = 1;
  for (int i = 0; i < 24; ++i) {
    const float middle = (low + high) / 2;
    (bezier(0, a, 1 - b, 1, middle) < t ? low : high) = middle;
  }
  const float span = to.time - from.time;
  return bezier(from.value, from.value + a * span * from.out_tangent, to.value - b * span * to.in_tangent,
                to.value, (low + high) / 2);
}

}  // namespace

Curve Curve::Linear(float start_time, float start_value, float end_time, float end_value) {
  const float slope = start_time == end_time ? 0 : (end_value - start_value) / (end_time - start_time);
  return {{{start_time, start_value, slope, slope}, {end_time, end_value, slope, slope}}};
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const float start = keys.front().time, end = keys.back().time;
  if (time < start || time > end) time = Wrap(time, start, end - start, time < start ? pre_wrap : post_wrap);

  const auto [from, to, t] = SegmentAt(keys, time);
  if (t >= 1) return to.value;
  if (std::isinf(from.out_tangent) || std::isinf(to.in_tangent)) return from.value;
  if (Weighs(from.weighted, WeightedMode::Out) || Weighs(to.weighted, WeightedMode::In))
    return WeightedValue(from, to, t);
  const float span = to.time - from.time, rest = 1 - t;
  return SmoothStep(from.value, to.value, t) +
         t * rest * span * (rest * from.out_tangent - t * to.in_tangent);
}

Color Gradient::Evaluate(float time) const {
  Color color = kWhite;
  if (!color_keys.empty()) {
    const auto [from, to, t] = SegmentAt(color_keys, time);
    color = Lerp(from.color, to.color, mode == Mode::Fixed ? 1 : t).WithAlpha(1);
  }
  if (!alpha_keys.empty()) {
    const auto [from, to, t] = SegmentAt(alpha_keys, time);
    color.a = Lerp(from.alpha, to.alpha, mode == Mode::Fixed ? 1 : t);
  }
  return color;
}

}  // namespace qx
