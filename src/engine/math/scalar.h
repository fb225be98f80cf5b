#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/numbers.h"

namespace qx {

constexpr float kPi = 3.14159274f;
constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Unlike std::clamp it is defined for crossed limits, where the low one is tested first. NaN passes through.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
  return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }

// 1 for zero.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
// Where `value` lies between the two, from 0 to 1; 0 if they are equal.
constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

inline float MoveTowards(float from, float to, float max_step) {
  return std::abs(to - from) <= max_step ? to : from + Sign(to - from) * max_step;
}

// Equal but for rounding.
inline bool Approximately(float a, float b) {
  return std::abs(b - a) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

// Wraps into [0, length], also from below zero.
inline float Repeat(float value, float length) {
  return Clamp(value - std::floor(value / length) * length, 0, length);
}
inline float PingPong(float value, float length) {
  return length - std::abs(Repeat(value, 2 * length) - length);
}

// The shortest turn between two angles, in degrees within (-180, 180].
inline float DeltaAngle(float from, float to) {
  const float turn = Repeat(to - from, 360);
  return turn > 180 ? turn - 360 : turn;
}
inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

// Follows `to` like a critically damped spring that settles in about `smooth_time`. The caller keeps
// `velocity`.
inline float SmoothDamp(float from, float to, float& velocity, float smooth_time, float elapsed) {
  const float stiffness = 2 / std::max(smooth_time, 1e-4f);
  const float decay = std::exp(-stiffness * elapsed);
  const float push = (velocity + stiffness * (from - to)) * elapsed;
  velocity = (velocity - stiffness * push) * decay;
  return to + (from - to + push) * decay;
}

}  // namespace qx
