#pragma once

#include <cmath>

namespace qx {

// Comparisons in which values within the tolerance are equal. With NaN only NE holds.
struct FloatCompareExtend {
  static constexpr float OPERATIONAL_PRECISION = 1e-6f;
  static bool EQ(float a, float b) { return std::abs(a - b) < OPERATIONAL_PRECISION; }
  static bool NE(float a, float b) { return !EQ(a, b); }
  static bool GT(float a, float b) { return a - b > OPERATIONAL_PRECISION; }
  static bool LT(float a, float b) { return a - b < -OPERATIONAL_PRECISION; }
  static bool GE(float a, float b) { return a - b > -OPERATIONAL_PRECISION; }
  static bool LE(float a, float b) { return a - b < OPERATIONAL_PRECISION; }
};

}  // namespace qx
