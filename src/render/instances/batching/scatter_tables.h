#pragma once

#include <array>

#include "engine/math/vector.h"

namespace qx {

// The fixed random numbers that scatter grass and turn trees, so that the world looks the same to everyone.
struct ScatterTables {
  static constexpr uint32_t MAX_RANDOM_NUMBER = 128;
  template <class T>
  using Table = std::array<T, MAX_RANDOM_NUMBER + 1>;

  static const ScatterTables& Get();

  // A point of the square from -1 to 1, for an index below MAX_RANDOM_NUMBER.
  Vector2 Offset(uint32_t index) const {
    return {RandomOffset[index], RandomOffset[MAX_RANDOM_NUMBER - index]};
  }

  Table<int> RandomAngle;
  Table<Vector2> RandomAngleMatrix;  // The cosine and sine of each.
  Table<float> RandomOffset;
  Table<float> RandomScale;  // From 0 to 1.
};

}  // namespace qx
