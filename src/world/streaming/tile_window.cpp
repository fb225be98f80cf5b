/*
 * Works out from a server position which tiles to load, which to keep and where sketches stand in.
 * Both collectors empty their output first, and CollectSketches takes the tiles that
 * CollectVisibleSubScenes found.
 */
#include "world/streaming/tile_window.h"

#include "engine/base/numbers.h"

namespace qx {
namespace {

constexpr float kTileSize = SubSceneManager::GlobalSubSceneTerrainSize;
constexpr float kActorReach = 5;
// From x = 1240 in tile 0 the keep box ends at 2565, inside tile 2. Tile 3 begins at 3750, always
// out of reach.
constexpr int kFurthestTile = 2;  // From the player's, that the keep box can touch.

}  // namespace

Vector3 SubSceneIndex::ServerPosition() const { return Vector3(X, 0, Z) * kTileSize; }
Vector3 SubSceneIndex::ClientPosition() const {
  return SubSceneManager::ServerToClientPosition(ServerPosition());
}

Vector2Int SubSceneManager::GetTerrainXZIndex(const Vector3& position) {
  return {FloorToInt(position.x / kTileSize), FloorToInt(position.z / kTileSize)};
}

void CollectVisibleSubScenes(const Vector3& position, std::vector<SubSceneIndex>& tiles) {
  tiles.clear();
  if (!IsFinite(position)) return;
  const Vector2Int own = SubSceneManager::GetTerrainXZIndex(position);
  if (own.x >= 0 && own.y >= 0) tiles.push_back({own.x, own.y, true, true});
  for (int dx = -kFurthestTile; dx <= kFurthestTile; ++dx) {
    for (int dz = -kFurthestTile; dz <= kFurthestTile; ++dz) {
      const Vector2Int at = own + Vector2Int(dx, dz);
      if (at == own || at.x < 0 || at.y < 0) continue;
      const Vector2 corner = Vector2(at) * kTileSize;
      // Negative on an axis where the position lies within the tile's span. From (1200, 600), tile
      // (2, 0) has gaps 1300 and -600, so it is kept but not loaded.
      const Vector2 gaps = glm::max(corner - XZ(position), XZ(position) - (corner + kTileSize));
      const float gap = std::max(gaps.x, gaps.y);
      if (gap <= SubSceneManager::GlobalSubSceneReleaseDistance)
        tiles.push_back({at.x, at.y, gap <= SubSceneManager::GlobalSubSceneLoadDistance, gap <= kActorReach});
    }
  }
}

void CollectSketches(std::span<const SubSceneIndex> tiles, FunctionRef<bool(const SubSceneIndex&)> is_loaded,
                     std::vector<SubSceneIndex>& sketches) {
  sketches.clear();
  // If no tile counts, the loops below start at a huge index and end at -1, so they never run.
  Vector2Int first(std::numeric_limits<int>::max()), last(-2);
  for (const SubSceneIndex& tile : tiles) {
    if (!tile.LoadSubScene && !is_loaded(tile)) continue;
    first = glm::min(first, {tile.X, tile.Z});
    last = glm::max(last, {tile.X, tile.Z});
  }
  for (int x = std::max(first.x - 1, 0); x <= last.x + 1; ++x) {
    for (int z = std::max(first.y - 1, 0); z <= last.y + 1; ++z) {
      if (!is_loaded({x, z})) sketches.push_back({x, z});
    }
  }
}

}  // namespace qx
