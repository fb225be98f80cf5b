#pragma once

namespace qx {

// The key of a tile in every per-tile table. Ids are distinct while z lies within -512..511.
struct HTerrainID {
  static constexpr int GetTerrainID(int x, int z) { return (x * 1024 + z) * 100 + 10250000; }
};

}  // namespace qx
