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
  if (mode == WrapMode::Clamp || length <= 0) return time;
  return start + (mode == WrapMode::Loop ? Repeat(time - start, length) : PingPong(time - start, length));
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
