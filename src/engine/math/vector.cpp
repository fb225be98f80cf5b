/*
 * Works out projections, perpendiculars, signed angles and smooth motion for 3D vectors.
 * AnyPerpendicular projects a fixed axis onto the plane across the vector, and Slerp uses it when
 * its two directions fix no turning axis.
 */
#include "engine/math/vector.h"

#include "engine/math/quaternion.h"

namespace qx {

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Project(const Vector3& v, const Vector3& onto) {
  const float sqr_length = SqrLength(onto);
  return sqr_length < std::numeric_limits<float>::min() ? kZero : onto * Dot(v, onto) / sqr_length;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) { return v - Project(v, normal); }

Vector3 AnyPerpendicular(const Vector3& v) {
  const Vector3 upright = Normalized(ProjectOnPlane(kUp, v));
  // Within about 0.6 degrees of vertical, kUp leaves too little to normalise well, so kRight takes
  // its place.
  return SqrLength(Cross(Normalized(v), kUp)) > 1e-4f ? upright : Normalized(ProjectOnPlane(kRight, v));
}

Vector3 Slerp(const Vector3& from, const Vector3& to, float t) {
  const Vector3 start = Normalized(from), end = Normalized(to);
  if (start == kZero || end == kZero) return Lerp(from, to, t);

  const Vector3 normal = Cross(start, end);
  // Parallel vectors have no usable normal: for equal directions the angle is about 0 and the axis
  // hardly matters, for opposite ones it must be perpendicular.
  const Vector3 axis = Length(normal) > kTinyLength ? normal : AnyPerpendicular(start);
  const float degrees = std::atan2(Length(normal), Dot(start, end)) * kRadiansToDegrees;
  return AngleAxis(degrees * Clamp01(t), axis) * start * Lerp(Length(from), Length(to), t);
}

Vector3 SmoothDamp(const Vector3& from, const Vector3& to, Vector3& velocity, float smooth_time,
                   float elapsed) {
  Vector3 result;
  for (int i = 0; i < 3; ++i) result[i] = SmoothDamp(from[i], to[i], velocity[i], smooth_time, elapsed);
  return result;
}

}  // namespace qx
