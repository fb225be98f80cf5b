/*
 * Picks levels of detail for a cell's grass, trees and objects by their distance from the camera,
 * and passes the cell's items on to the batcher. UpdateVisibleHexagonCellLOD has to run first: it
 * writes the levels, the cell's visibility and that of its arcs, which UpdateFillInstanceBatcher
 * then reads. The GetViewLOD overloads class a cell or an arc afresh against other limits, but
 * rely on the IsActorInCell it left. Its counters are shared statics, so two such updates must not
 * overlap.
 */
#include "world/terrain/hexagon_cell_helper.h"

#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/view/camera_helper.h"

namespace qx {
namespace {

// Each picks a counter and a group of three squared distances: kTree reads entries 3, 4 and 5.
constexpr int kGrass = 0, kTree = 1, kObject = 2;
constexpr float kCornerProbeRadius = 0.1f;
// Corner 1 is the last one counted, and the one whose depth the cell takes.
constexpr int kCornersCounted[] = {6, 5, 4, 3, 2, 1};

using Counts = std::array<int, 6>;

// The counts outlive a call, so each update must clear them before it counts.
Counts& Counter(int kind) {
  static std::array<Counts, 3> counts;
  return counts[kind];
}

void Count(Counts& counts, EViewLOD lod) { ++counts[static_cast<size_t>(lod)]; }

Vector3 LimitsOf(std::span<const float, 9> distances2, int kind) {
  return {distances2[3 * kind], distances2[3 * kind + 1], distances2[3 * kind + 2]};
}

// Counts in a local array, so it leaves the shared counters alone.
template <size_t N>
EViewLOD ClassOf(const std::array<Vector3, N>& points, const Vector3& limits2) {
  Counts counts{};
  for (const Vector3& point : points)
    Count(counts, ViewLodAt(CameraHelper::DistanceFromCamera2WithoutY(point), limits2));
  return HexagonTerrainCellHelper::ConfigViewLOD(counts);
}

// For tests against the sides of the view only: at the camera's own height, a point's height
// cannot sway the result.
Vector3 AtViewHeight(Vector3 point) {
  point.y = CameraHelper::CameraPosition.y;
  return point;
}

}  // namespace

// The nearest point decides. Counts of {1, 2, 3, 0, 0, 0} give LOD0, and {0, 0, 2, 4, 0, 0} give
// LOD2; entries from 3 on are not looked at, so six points there make it invisible.
EViewLOD HexagonTerrainCellHelper::ConfigViewLOD(std::span<const int, 6> LODCount) {
  if (LODCount[0] > 0) return EViewLOD::LOD0;
  if (LODCount[1] >= 1) return EViewLOD::LOD1;
  return LODCount[2] >= 1 ? EViewLOD::LOD2 : EViewLOD::InVisible;
}

bool HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(GameAssetLayerCell& LayerCell,
                                                           HexagonCellInfo& CellInfo,
                                                           const Vector3& TerrainPos,
                                                           std::span<const float, 9> LODDistance2) {
  LayerCell.IsActorInCell = false;
  LayerCell.CellVisible = true;
  for (const int kind : {kGrass, kTree, kObject}) Counter(kind) = {};

  Vector3 corner;
  for (const int index : kCornersCounted) {
    corner = CellInfo.GetCorner(index, TerrainPos);
    const float distance2 = CameraHelper::DistanceFromCamera2WithoutY(corner);
    for (const int kind : {kGrass, kTree, kObject})
      Count(Counter(kind), ViewLodAt(distance2, LimitsOf(LODDistance2, kind)));
  }
  // The loop has left corner 1 here, so the depth and the quick view test both rest on that corner
  // alone.
  LayerCell.DistanceFromCamera = CameraHelper::GetCameraLocalZDistance(corner);
  const bool corner_in_view =
      CameraHelper::IsSphereInteractLeftRight(AtViewHeight(corner), kCornerProbeRadius);

  LayerCell.GrassAssetLOD = ConfigViewLOD(Counter(kGrass));
  LayerCell.TreeAssetLOD = ConfigViewLOD(Counter(kTree));
  LayerCell.ObjectAssetLOD = ConfigViewLOD(Counter(kObject));
  // Grass under the player's feet is always drawn in full.
  if (CellInfo.Contains(CameraHelper::CameraPosition, TerrainPos)) {
    // Only the grass level is raised here, but the flag also makes both GetViewLOD overloads
    // answer LOD0, whatever their limits.
    LayerCell.IsActorInCell = true;
    LayerCell.GrassAssetLOD = EViewLOD::LOD0;
  }
  // Has to follow the raising of the grass, or a cell around the camera could be given up because
  // its corners are far away. The arcs keep their old visibility on this way out, so CellVisible
  // must be checked before they are read.
  if (LayerCell.IsAssetAllInVisible()) return LayerCell.CellVisible = false;

  // The cheap test first: a corner in view shows the whole cell.
  if (corner_in_view) {
    CellInfo.SetSubChunksVisible();
    return true;
  }
  // The sphere around an arc is tested first, and only if it passes does the closer test of the
  // arc decide. The cell stays visible even if no arc passes.
  for (int i = 0; i < HexagonCellInfo::CHUNK_NUM; ++i) {
    ArcBound& arc = CellInfo.GetSubChunk(i);
    arc.ArcVisible = false;
    if (CameraHelper::IsSphereInteractLeftRight(AtViewHeight(arc.GetCenter(TerrainPos)), arc.ArcRadius))
      arc.ArcVisible = CameraHelper::IntersectArcBound(arc, TerrainPos);
  }
  return true;
}

EViewLOD HexagonTerrainCellHelper::GetViewLOD(const GameAssetLayerCell& LayerCell,
                                              const HexagonCellInfo& CellInfo, int ArcIndex,
                                              const Vector3& TerrainPos, const Vector3& limits2) {
  if (LayerCell.IsActorInCell) return EViewLOD::LOD0;
  return ClassOf(CellInfo.GetSubChunk(ArcIndex).GetABC(TerrainPos), limits2);
}

EViewLOD HexagonTerrainCellHelper::GetViewLOD(const GameAssetLayerCell& LayerCell,
                                              const HexagonCellInfo& CellInfo, const Vector3& TerrainPos,
                                              const Vector3& limits2) {
  if (LayerCell.IsActorInCell) return EViewLOD::LOD0;
  std::array<Vector3, 6> corners;
  // GetCorner counts from 1.
  for (int i = 0; i < 6; ++i) corners[i] = CellInfo.GetCorner(i + 1, TerrainPos);
  return ClassOf(corners, limits2);
}

void HexagonTerrainCellHelper::UpdateFillInstanceBatcher(GameAssetInstances& LayerAssets,
                                                         GameAssetLayerCell& LayerCell,
                                                         const HexagonCellInfo& CellInfo,
                                                         const TerrainHeightMap& Heightmap,
                                                         AssetInstanceBatcher& instanceBatcher) {
  if (!LayerCell.CellVisible || LayerCell.BatchedVegetationIndex.empty() || LayerCell.ChunkAssetItems.empty())
    return;
  for (GameAssetLayerItems& item : LayerCell.ChunkAssetItems) {
    // Afresh for each item, since the last may have put its own distances in place of its kind's.
    std::array<EViewLOD, 3> levels{LayerCell.GrassAssetLOD, LayerCell.TreeAssetLOD, LayerCell.ObjectAssetLOD};
    LayerInstanceBatcher* layer =
        instanceBatcher.ProcessInstanceOverrideLOD(levels, Heightmap, LayerCell, item, CellInfo);
    if (!layer) continue;
    // Read only after ProcessInstanceOverrideLOD, which may have changed the levels for this item.
    const EViewLOD level = layer->ViewLODOf(levels);
    if (level == EViewLOD::InVisible) continue;
    // Arcs out of view are not skipped: the layer is told of their visibility and deals with them
    // itself. Only arcs without instances of the item are left out.
    for (int arc = 0; arc < HexagonCellInfo::CHUNK_NUM; ++arc) {
      if (item.Count(arc, LayerCell) > 0)
        layer->FillLayerInstanceBatcher(arc, CellInfo.GetSubChunkVisible(arc), level, Heightmap, LayerAssets,
                                        LayerCell, item, CellInfo);
    }
  }
}

// Unlike the filling above, this does not ask for CellVisible or the arcs' visibility, so a search
// also finds instances outside the view.
void HexagonTerrainCellHelper::UpdateSearchRadiusInstances(GameAssetInstances& LayerAssets,
                                                           GameAssetLayerCell& LayerCell,
                                                           const TerrainHeightMap& Heightmap,
                                                           AssetInstanceBatcher& instanceBatcher) {
  if (LayerCell.BatchedVegetationIndex.empty() || LayerCell.ChunkAssetItems.empty()) return;
  static_cast<void>(instanceBatcher);  // The searches are the batcher's statics.
  for (const GameAssetLayerItems& item : LayerCell.ChunkAssetItems) {
    const int item_id = AssetInstanceBatcher::GetAssetGUIDInSearchItemID(item.AssetGUID);
    // No search wants this asset.
    if (item_id == -1) continue;
    for (int arc = 0; arc < HexagonCellInfo::CHUNK_NUM; ++arc)
      AssetInstanceBatcher::FillSearchRadiusInstances(arc, item_id, Heightmap, LayerAssets, LayerCell, item);
  }
}

}  // namespace qx
