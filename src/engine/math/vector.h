#pragma once

#include <fmt/format.h>

#include <glm/glm.hpp>

#include "engine/math/scalar.h"

// Space is left-handed: x right, y up, z forward. Vectors start as zero, and `==` on them is exact.
namespace qx {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

inline const Vector3 kZero{0, 0, 0}, kOne{1, 1, 1};
inline const Vector3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};
inline const Vector3 kLeft{-1, 0, 0}, kDown{0, -1, 0}, kBack{0, 0, -1};

// Shorter vectors have no direction.
constexpr float kTinyLength = 1e-5f;

template <int N>
using VectorN = glm::vec<N, float>;

template <int N>
float Dot(const VectorN<N>& a, const VectorN<N>& b) {
  return glm::dot(a, b);
}
template <int N>
float SqrLength(const VectorN<N>& v) {
  return Dot(v, v);
}
template <int N>
float Length(const VectorN<N>& v) {
  return std::sqrt(SqrLength(v));
}
template <int N>
float Distance(const VectorN<N>& a, const VectorN<N>& b) {
  return Length(a - b);
}
// Zero for a vector that has no direction.
template <int N>
VectorN<N> Normalized(const VectorN<N>& v) {
  const float length = Length(v);
  return length > kTinyLength ? v / length : VectorN<N>(0);
}
// Less than kTinyLength apart: what "the same place" means in the game's logic.
template <int N>
bool Approximately(const VectorN<N>& a, const VectorN<N>& b) {
  return SqrLength(a - b) < kTinyLength * kTinyLength;
}
template <int N>
bool IsFinite(const VectorN<N>& v) {
  return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
}
template <int N>
VectorN<N> LerpUnclamped(const VectorN<N>& from, const VectorN<N>& to, float t) {
  return from + (to - from) * t;
}
template <int N>
VectorN<N> Lerp(const VectorN<N>& from, const VectorN<N>& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}
template <int N>
VectorN<N> ClampLength(const VectorN<N>& v, float max_length) {
  return SqrLength(v) > max_length * max_length ? Normalized(v) * max_length : v;
}
template <int N>
VectorN<N> MoveTowards(const VectorN<N>& from, const VectorN<N>& to, float max_step) {
  const float distance = Distance(from, to);
  return distance <= max_step || distance == 0 ? to : from + (to - from) / distance * max_step;
}
// Degrees from 0 to 180; 0 if either has no direction.
template <int N>
float Angle(const VectorN<N>& a, const VectorN<N>& b) {
  const float lengths = std::sqrt(SqrLength(a) * SqrLength(b));
  return lengths < 1e-15f ? 0 : std::acos(Clamp(Dot(a, b) / lengths, -1, 1)) * kRadiansToDegrees;
}

inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
// The vector without its height, and its two ground coordinates.
inline Vector3 Flattened(const Vector3& v) { return {v.x, 0, v.z}; }
inline Vector2 XZ(const Vector3& v) { return {v.x, v.z}; }

// Positive if a positive rotation about `axis` takes `from` towards `to`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Neither needs a unit vector.
Vector3 Project(const Vector3& v, const Vector3& onto);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
// Some unit vector at right angles to `v`.
Vector3 AnyPerpendicular(const Vector3& v);
// Turns the direction at an even rate and blends the length. Zero and opposite vectors are fine.
Vector3 Slerp(const Vector3& from, const Vector3& to, float t);
Vector3 SmoothDamp(const Vector3& from, const Vector3& to, Vector3& velocity, float smooth_time,
                   float elapsed);

}  // namespace qx

// Prints as "(1, 2.5, 3)"; a format such as {:.1f} applies to each coordinate.
template <int N, class T>
struct fmt::formatter<glm::vec<N, T>> : fmt::formatter<T> {
  auto format(const glm::vec<N, T>& v, fmt::format_context& context) const {
    for (int i = 0; i < N; ++i) {
      context.advance_to(fmt::format_to(context.out(), "{}", i == 0 ? "(" : ", "));
      context.advance_to(fmt::formatter<T>::format(v[i], context));
    }
    return fmt::format_to(context.out(), ")");
  }
};
