/*
 * Builds rotations from angles, axes and directions, measures them and blends them. Degrees become
 * radians on the way into glm and degrees again on the way out. LookRotation falls back on
 * FromToRotation, and that on AngleAxis, where the given directions fix no single turn.
 */
#include "engine/math/quaternion.h"

namespace qx {
namespace {

float DegreesInOneTurn(float radians) {
  // Rounding noise just below zero must not read as almost 360.
  constexpr float kNoise = 1e-4f;
  const float degrees = radians * kRadiansToDegrees;
  return degrees < -kNoise ? degrees + 360 : std::max(0.0f, degrees);
}

}  // namespace

Quaternion Euler(const Vector3& degrees) {
  const Vector3 radians = degrees * kDegreesToRadians;
  return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) *
         glm::angleAxis(radians.z, kForward);
}

Vector3 EulerAngles(const Quaternion& rotation) {
  const glm::mat3 basis = glm::mat3_cast(Normalized(rotation));
  const Vector3 &right = basis[0], &up = basis[1], &forward = basis[2];
  const float level = Length(XZ(forward));
  const float pitch = std::atan2(-forward.y, level);
  // Straight up or down, roll and yaw turn about the same axis; it is all reported as yaw.
  const bool upright = level < 1e-3f;
  const float yaw = upright ? std::atan2(-right.z, right.x) : std::atan2(forward.x, forward.z);
  const float roll = upright ? 0 : std::atan2(right.y, up.y);
  return {DegreesInOneTurn(pitch), DegreesInOneTurn(yaw), DegreesInOneTurn(roll)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = Normalized(axis);
  return unit == kZero ? kIdentity : glm::angleAxis(degrees * kDegreesToRadians, unit);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 start = Normalized(from), end = Normalized(to);
  if (start == kZero || end == kZero) return kIdentity;
  const Vector3 halfway = Normalized(start + end);
  // Opposite vectors have no halfway direction, so this is a half turn about some axis at right
  // angles.
  if (SqrLength(start + end) < 1e-8f) return AngleAxis(180, AnyPerpendicular(start));
  // The dot is the cosine of half the angle, and the cross its sine along the axis: from +z to +x,
  // w and y are both 0.707, a quarter turn.
  return Normalized(Quaternion(Dot(start, halfway), Cross(start, halfway)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 z = Normalized(forward);
  const Vector3 x = Normalized(Cross(Normalized(up), z));
  // Happens when either vector is zero or both are parallel; a zero `forward` ends as the
  // identity.
  if (x == kZero) return FromToRotation(kForward, z);
  return Normalized(glm::quat_cast(glm::mat3(x, Cross(z, x), z)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion turn = Inverse(a) * b;
  return 2 * std::atan2(Length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * kRadiansToDegrees;
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) {
  t = Clamp01(t);
  // A negative dot means the long way round; adding `to` negated, which is the same rotation, goes
  // the short way.
  return Normalized(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
  return Normalized(glm::slerp(from, to, Clamp01(t)));
}

}  // namespace qx
