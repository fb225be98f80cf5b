#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

// Angles are degrees. A positive yaw turns +z towards +x, and a positive pitch looks down.
namespace qx {

// Starts as the identity. Mind that its constructor takes w first, while files and scripts put it last.
using Quaternion = glm::quat;

inline const Quaternion kIdentity{1, 0, 0, 0};

// Applies the roll (z), then the pitch (x), then the yaw (y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Each within [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);

// These give the identity for a vector that has no direction.
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

inline Quaternion Inverse(const Quaternion& rotation) { return glm::conjugate(rotation); }
inline Quaternion Normalized(const Quaternion& rotation) { return glm::normalize(rotation); }
// Degrees from 0 to 180.
float Angle(const Quaternion& a, const Quaternion& b);
// Whether it turns by less than about a thousandth of a degree: too little to see, and not worth having
// everything below a bone work out its pose again.
inline bool IsNegligibleTurn(const Quaternion& turn) {
  return SqrLength(Vector3(turn.x, turn.y, turn.z)) < 1e-10f;
}

// Both take the shorter way. Lerp blends the coordinates and normalises.
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);

}  // namespace qx
