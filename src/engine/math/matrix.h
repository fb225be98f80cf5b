#pragma once

#include "engine/math/quaternion.h"

namespace qx {

// Starts as the identity. Indexed [column][row].
using Matrix4 = glm::mat4;

// Scales, then rotates, then translates.
inline Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat3 basis = glm::mat3_cast(rotation);
  return {Vector4(basis[0] * scale.x, 0), Vector4(basis[1] * scale.y, 0), Vector4(basis[2] * scale.z, 0),
          Vector4(position, 1)};
}

// Both ignore row 3.
inline Vector3 MultiplyVector(const Matrix4& m, const Vector3& v) {
  return Vector3(m[0]) * v.x + Vector3(m[1]) * v.y + Vector3(m[2]) * v.z;
}
inline Vector3 MultiplyPoint(const Matrix4& m, const Vector3& p) {
  return MultiplyVector(m, p) + Vector3(m[3]);
}

}  // namespace qx
