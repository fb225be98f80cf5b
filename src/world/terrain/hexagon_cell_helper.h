#pragma once

#include "render/view/view_lod.h"
#include "world/terrain/hexagon_grid.h"

namespace qx {

class AssetInstanceBatcher;
class GameAssetInstances;
class GameAssetLayerCell;
class TerrainHeightMap;

// What the render worker does for each cell of a tile. A cell takes the finest level that any of its corners
// asks for.
struct HexagonTerrainCellHelper {
  // Decides the cell's levels of detail and which of its arcs are in view. False if nothing in it is drawn.
  // `LODDistance2` holds three squared distances each for grass, trees and objects.
  static bool UpdateVisibleHexagonCellLOD(GameAssetLayerCell& LayerCell, HexagonCellInfo& CellInfo,
                                          const Vector3& TerrainPos, std::span<const float, 9> LODDistance2);
  static void UpdateFillInstanceBatcher(GameAssetInstances& LayerAssets, GameAssetLayerCell& LayerCell,
                                        const HexagonCellInfo& CellInfo, const TerrainHeightMap& Heightmap,
                                        AssetInstanceBatcher& instanceBatcher);
  static void UpdateSearchRadiusInstances(GameAssetInstances& LayerAssets, GameAssetLayerCell& LayerCell,
                                          const TerrainHeightMap& Heightmap,
                                          AssetInstanceBatcher& instanceBatcher);

  // For an asset with three squared distances of its own: the level of one arc, and of the whole cell.
  static EViewLOD GetViewLOD(const GameAssetLayerCell& LayerCell, const HexagonCellInfo& CellInfo,
                             int ArcIndex, const Vector3& TerrainPos, const Vector3& limits2);
  static EViewLOD GetViewLOD(const GameAssetLayerCell& LayerCell, const HexagonCellInfo& CellInfo,
                             const Vector3& TerrainPos, const Vector3& limits2);
  // The finest level that any of the counted points asks for: LOD0, LOD1 or LOD2, or else InVisible.
  static EViewLOD ConfigViewLOD(std::span<const int, 6> LODCount);
};

}  // namespace qx
