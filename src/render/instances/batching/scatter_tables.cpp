/*
 * Builds the shared scatter tables on the first call of Get, from fixed seeds, so the order of the
 * draws decides the numbers.
 */
#include "render/instances/batching/scatter_tables.h"

#include "core/util/rand.h"
#include "render/instances/batching/matrix_helper.h"

namespace qx {

const ScatterTables& ScatterTables::Get() {
  static const ScatterTables shared = [] {
    ScatterTables tables;
    Rand angles(12345), offsets(123456), scales(1234567);
    // The bound is inclusive because Offset(0) reads entry 128 for its second coordinate.
    for (uint32_t i = 0; i <= MAX_RANDOM_NUMBER; ++i) {
      tables.RandomAngle[i] = FRandom::RangedRandom(angles, 0, 360);
      tables.RandomAngleMatrix[i] = MatrixHelper::Turn(tables.RandomAngle[i]);
      const float offset = std::abs(static_cast<float>(FRandom::RangedRandom(offsets, -10, 11)) / 10);
      tables.RandomOffset[i] = i % 2 == 0 ? offset : -offset;
      tables.RandomScale[i] = static_cast<float>(FRandom::RangedRandom(scales, 0, 26)) * 0.04f;
    }
    return tables;
  }();
  return shared;
}

}  // namespace qx
