#pragma once

#include <span>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"

namespace qx {

// Ground for a TerrainCollider: a grid of heights. Each cell is two triangles that meet along its diagonal
// from (0, 0) to (1, 1). It may be made on any thread, and never changes.
class HeightField : public Asset {
 public:
  // `heights` are metres, one for each sample, with x running fastest. `size` is the extent along x and z.
  // `holes` is empty, or has one entry for each cell that is not 0 where there is no ground. Throws if the
  // numbers do not fit together or are not finite.
  HeightField(Vector2Int samples, Vector2 size, std::vector<float> heights, std::vector<uint8_t> holes = {});

  Vector2Int Cells() const { return samples_ - 1; }
  const Vector2& CellSize() const { return cell_size_; }
  const Bounds& LocalBounds() const { return bounds_; }
  float Height(int x, int z) const { return heights_[z * samples_.x + x]; }
  bool IsHole(int x, int z) const { return !holes_.empty() && holes_[z * Cells().x + x]; }
  // In the order of `heights` and `holes` above.
  std::span<const float> Heights() const { return heights_; }
  std::span<const uint8_t> Holes() const { return holes_; }

 private:
  Vector2Int samples_;
  Vector2 cell_size_;
  Bounds bounds_;
  std::vector<float> heights_;
  std::vector<uint8_t> holes_;
};

}  // namespace qx
