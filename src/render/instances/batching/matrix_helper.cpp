/*
 * Fills the cosines and sines of the 360 whole degrees during static initialization, so another
 * file's static initializer must not rely on them.
 */
#include "render/instances/batching/matrix_helper.h"

namespace qx {

const std::array<Vector2, 360> MatrixHelper::kTurns = [] {
  std::array<Vector2, 360> turns;
  for (size_t degrees = 0; degrees < turns.size(); ++degrees) {
    const auto radians = static_cast<double>(static_cast<float>(degrees) * kDegreesToRadians);
    turns[degrees] = Vector2(std::cos(radians), std::sin(radians));
  }
  return turns;
}();

}  // namespace qx
