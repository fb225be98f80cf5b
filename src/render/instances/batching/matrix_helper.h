#pragma once

#include <array>

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"

namespace qx {

// Builds the matrices of instances, with angles in whole degrees and from tables. Row 3, which places
// nothing, carries four numbers to the shader: for trees and objects the server position and the fade.
class MatrixHelper {
 public:
  using Basis = glm::mat3;

  // The cosine and the sine.
  static Vector2 Turn(int degrees) { return kTurns[(degrees % 360 + 360) % 360]; }

  // Roll, then pitch, then yaw.
  static Basis EulerToMatrix(const Vector3Int& degrees) {
    const Vector2 x = Turn(degrees.x), y = Turn(degrees.y), z = Turn(degrees.z);
    const float cx = x.x, sx = x.y, cy = y.x, sy = y.y, cz = z.x, sz = z.y;
    return {{cy * cz + sx * sy * sz, cx * sz, sx * cy * sz - sy * cz},
            {sy * sx * cz - cy * sz, cx * cz, sx * cy * cz + sy * sz},
            {cx * sy, -sx, cx * cy}};
  }

  // Takes the up axis onto `normal`, and then scales the world's height and width.
  static Basis GetNormalMatrix(const Vector3& normal, float height, float width) {
    constexpr float kTiny = 0.0001f;  // Keeps it finite on level ground.
    const float x = normal.x, z = normal.z, a = normal.y - kTiny;
    const float d = (1 - a) / (x * x + z * z + kTiny), shear = -x * z * d * width;
    return {{(a + z * z * d) * width, -x * height, shear},
            {x * width, a * height, z * width},
            {shear, -z * height, (a + x * x * d) * width}};
  }

  // `basis` after a yaw that Turn gave.
  static Basis Yawed(const Basis& basis, const Vector2& turn) {
    return {basis[0] * turn.x - basis[2] * turn.y, basis[1], basis[0] * turn.y + basis[2] * turn.x};
  }

  static void TRS(Matrix4& matrix, const Basis& basis, const Vector3& position, const Vector4& payload) {
    matrix[0] = Vector4(basis[0], payload.x);
    matrix[1] = Vector4(basis[1], payload.y);
    matrix[2] = Vector4(basis[2], payload.z);
    matrix[3] = Vector4(position, payload.w);
  }

  static void TRS(Matrix4& matrix, const Vector3& position, const Vector3& visual_position,
                  const Vector3Int& degrees, float scale, float fade) {
    TRS(matrix, EulerToMatrix(degrees) * scale, position, Vector4(visual_position, fade));
  }
  // Angles that are not whole count as the whole degrees below them.
  static void TRS(Matrix4& matrix, const Vector3& position, const Vector3& visual_position,
                  const Vector3& degrees, float scale, float fade) {
    TRS(matrix, position, visual_position, Vector3Int(degrees), scale, fade);
  }
  // The forms below scale the rows of the turn: by the width across and the height up.

  // A yaw alone.
  static void TRS(Matrix4& matrix, const Vector3& position, const Vector3& visual_position, int yaw,
                  float height, float width, float fade) {
    TRS(matrix, ScaleRows(EulerToMatrix(yaw), {width, height, width}), position,
        Vector4(visual_position, fade));
  }
  // The turn of the quaternion transposed, so the other way round.
  static void TRS(Matrix4& matrix, const Vector3& position, const Vector3& visual_position,
                  const Quaternion& turn, float height, float width, float fade) {
    TRS(matrix, ScaleRows(glm::transpose(glm::mat3_cast(turn)), {width, height, width}), position,
        Vector4(visual_position, fade));
  }
  // Each row of the turn scaled by its own axis, and four numbers of the caller's in row 3.
  static void TRS(Matrix4& matrix, const Vector3& position, const Vector3Int& degrees, const Vector3& scale,
                  const Vector4& payload) {
    TRS(matrix, ScaleRows(EulerToMatrix(degrees), scale), position, payload);
  }

  static Basis EulerToMatrix(int yaw) {
    const Vector2 y = Turn(yaw);
    return {{y.x, 0, -y.y}, {0, 1, 0}, {y.y, 0, y.x}};
  }
  // Half angles come from the table too, so they are whole degrees: 91 turns as far as 90.
  static Quaternion EulerToQuaternion(int yaw) {
    const Vector2 half = Turn(yaw / 2);
    return {half.x, 0, half.y, 0};
  }
  static Quaternion EulerXZToQuaernion(const Vector3Int& degrees) {
    const Vector2 x = Turn(degrees.x / 2), z = Turn(degrees.z / 2);
    return Quaternion(x.x, x.y, 0, 0) * Quaternion(z.x, 0, 0, z.y);
  }

 private:
  static Basis ScaleRows(Basis basis, const Vector3& scale) {
    for (int column = 0; column < 3; ++column) basis[column] *= scale;
    return basis;
  }

  static const std::array<Vector2, 360> kTurns;
};

}  // namespace qx
