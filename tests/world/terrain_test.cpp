/*
 * Checks the arithmetic of the terrain on plain values: tile ids, the hexagon cells laid over a
 * tile, heights and ground types read from sample arrays, and the detail level chosen for a cell.
 * Cells and maps are built by small helpers from known numbers, so many expected values can be
 * worked out by hand. The level test also moves the static camera position that the cell update
 * measures from.
 */
#include <gtest/gtest.h>

#include "render/instances/data/game_asset_instances.h"
#include "render/view/camera_helper.h"
#include "world/terrain/hexagon_cell_helper.h"
#include "world/terrain/terrain_height_map.h"
#include "world/terrain/terrain_id.h"

namespace qx {
namespace {

std::vector<HexagonCellInfo> CellsOf(float side) {
  return HexagonTerrainHelper::LayOutCells(Bounds::FromMinMax(kZero, {side, 1000, side}));
}

TEST(TerrainIds, CountByColumnThenRow) {
  const struct {
    int x, z, id;
  } cases[] = {{0, 0, 10250000}, {1, 0, 10352400}, {0, 1, 10250100}, {-1, -1, 10147500}, {3, -2, 10557000}};
  // A step in x adds 102400 and a step in z adds 100: (3, -2) gives 10250000 + 307200 - 200 =
  // 10557000.
  for (const auto& [x, z, id] : cases) EXPECT_EQ(HTerrainID::GetTerrainID(x, z), id) << x << " " << z;
}

TEST(HexagonGrid, ATileOf1250MetresHas314CellsFoldedOntoItsBorder) {
  const std::vector<HexagonCellInfo> cells = CellsOf(1250);
  EXPECT_EQ(cells.size(), 314u);
  EXPECT_EQ(CellsOf(512).size(), 126u);
  const HexagonCellInfo& first = cells.front();
  EXPECT_EQ(first.CellID, 101);
  EXPECT_NEAR(first.BasePosision.z, 9.0211f, 1e-3f);
  EXPECT_EQ(first.BasePosision.y, 512);
  EXPECT_NEAR(first.Corners[4].y, 512.03f, 1e-4f);
  EXPECT_EQ(XZ(first.Corners[4]), Vector2(0, 0)) << "corner 4 lies beyond the tile";
  EXPECT_EQ(std::ranges::count(cells, 1719, &HexagonCellInfo::CellID), 1);
  // A full arc's centroid lies two thirds of the inner radius from the centre.
  const HexagonCellInfo& inner = *std::ranges::find(cells, 910, &HexagonCellInfo::CellID);
  EXPECT_EQ(inner.GetSubChunk(0).ArcRadius, 26);
  // Against the square around the hexagon, not the hexagon itself.
  EXPECT_TRUE(inner.Contains(inner.BasePosision + Vector3(0.9f, 0, 0.9f) * inner.OuterRadius, kZero));
  EXPECT_FALSE(inner.Contains(inner.BasePosision + Vector3(1.1f, 0, 0) * inner.OuterRadius, kZero));
}

// Three by three samples, one metre apart, at heights `samples` with x running slowest.
TerrainHeightMap Map(std::vector<uint16_t> samples) {
  TerrainHeightMap map;
  map.HeightmapWidth = map.HeightmapHeight = 3;
  // With x slowest, sample (x, z) sits at index x * 3 + z. A stored unit is half a metre, and the
  // tile starts at (10, 20) on a base height of 1.
  map.HeightmapScale = {1, 0.5f, 1};
  map.TerrainSize = {2, 100, 2};
  map.Heights = std::move(samples);
  map.TerrainPosition = {10, 1, 20};
  map.Init();
  return map;
}

TEST(HeightMaps, SplitQuadsAlongOneDiagonalAndStayOnTheTile) {
  // Only sample (1, 0) is raised: the triangle below the diagonal sees it, the one above does not.
  const TerrainHeightMap map = Map({0, 0, 0, 8, 0, 0, 0, 0, 0});
  // At (0.5, 0.25) in the quad the raised sample weighs 0.5 - 0.25 = 0.25, so 0.25 * 8 units * 0.5
  // m = 1 m is added to the base height of 1.
  EXPECT_FLOAT_EQ(map.SampleHeight(10.5f, 20.25f), 1 + 0.5f * 2);
  EXPECT_FLOAT_EQ(map.SampleHeight(10.25f, 20.5f), 1);
  EXPECT_FLOAT_EQ(map.SampleHeight(10.5f, 20.5f), 1) << "on the diagonal the upper triangle counts";
  EXPECT_FLOAT_EQ(map.SampleHeight(12, 22), 1) << "the far corner reads nothing beyond the array";
  EXPECT_EQ(map.SampleHeight(Vector3(9, 7, 21)), 7) << "off the tile a position keeps its own height";
  EXPECT_EQ(map.TrySampleHeight({9, 7, 21}), std::nullopt);

  const TerrainHeightMap flat = Map(std::vector<uint16_t>(9, 3));
  EXPECT_EQ(flat.CalculateNormalSobel(1, 1), Vector3(0, 8, 0));
  EXPECT_EQ(flat.SampleNormalNormlized({11, 0, 21}), kUp);
  // A map with fewer samples than it claims reads none of them wrongly.
  TerrainHeightMap short_map = Map({5});
  // The array holds one sample of the nine claimed, so this far quad has none and the base height
  // alone remains.
  EXPECT_FLOAT_EQ(short_map.SampleHeight(11.9f, 21.9f), 1);
}

TEST(HeightMaps, GroundTypesAreNibblesFromTheTopOfEachWord) {
  TerrainHeightMap map = Map(std::vector<uint16_t>(9));
  map.Types.assign(512 * 128, 0);
  map.Types[0] = 0x1234;
  for (int x = 0; x < 4; ++x) {
    // Types lie 512 to a side, four to a word. Half a step past x lands between two of them, so x
    // = 2 reads the third nibble of 0x1234, which is 3.
    const float across = (static_cast<float>(x) + 0.5f) / 511 * 2;
    EXPECT_EQ(map.SampleTerrainType({10 + across, 0, 20}), x + 1);
  }
  EXPECT_EQ(map.SampleTerrainType({9.9f, 0, 20}), std::nullopt);
}

TEST(CellLevels, TakeTheFinestThatAnyCornerAsks) {
  // Each place in the array counts the corners at one level, finest first. The first place above
  // zero decides: in the last case 1 at index 2 beats 3 at index 5.
  const struct {
    std::array<int, 6> counts;
    EViewLOD lod;
  } cases[] = {{{0, 0, 0, 0, 0, 0}, EViewLOD::InVisible},
               {{0, 2, 1, 0, 0, 0}, EViewLOD::LOD1},
               {{1, 0, 5, 0, 0, 0}, EViewLOD::LOD0},
               {{0, 0, 1, 0, 0, 3}, EViewLOD::LOD2}};
  for (const auto& [counts, lod] : cases) EXPECT_EQ(HexagonTerrainCellHelper::ConfigViewLOD(counts), lod);

  std::vector<HexagonCellInfo> cells = CellsOf(1250);
  HexagonCellInfo& cell = *std::ranges::find(cells, 910, &HexagonCellInfo::CellID);
  // Grass within 10, 20 and 30 m; trees and objects ten times as far.
  std::array<float, 9> limits2{};
  // Limits are squared metres, three per kind: grass gets 100, 400 and 900, trees and objects
  // 10000, 40000 and 90000.
  for (int kind = 0; kind < 3; ++kind) {
    for (int level = 0; level < 3; ++level)
      limits2[3 * kind + level] = std::pow(10.0f * static_cast<float>(level + 1) * (kind ? 10.0f : 1), 2.0f);
  }
  GameAssetLayerCell layer;
  CameraHelper::CameraPosition = cell.BasePosision;
  ASSERT_TRUE(HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(layer, cell, kZero, limits2));
  EXPECT_TRUE(layer.IsActorInCell);
  EXPECT_EQ(layer.GrassAssetLOD, EViewLOD::LOD0) << "under the player, although every corner is 45 m off";
  EXPECT_EQ(layer.TreeAssetLOD, EViewLOD::LOD0);
  EXPECT_TRUE(cell.GetSubChunkVisible(3));

  // Its nearest corner is in the second ring of trees, the others further out.
  CameraHelper::CameraPosition = cell.GetCorner(1, kZero) + Vector3(0, 0, 150);
  ASSERT_TRUE(HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(layer, cell, kZero, limits2));
  EXPECT_FALSE(layer.IsActorInCell);
  EXPECT_EQ(layer.GrassAssetLOD, EViewLOD::InVisible);
  EXPECT_EQ(layer.TreeAssetLOD, EViewLOD::LOD1);
  EXPECT_EQ(HexagonTerrainCellHelper::GetViewLOD(layer, cell, kZero, {100 * 100, 160 * 160, 200 * 200}),
            EViewLOD::LOD1);

  CameraHelper::CameraPosition = {5000, 0, 5000};
  EXPECT_FALSE(HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(layer, cell, kZero, limits2));
  EXPECT_FALSE(layer.CellVisible);
}

}  // namespace
}  // namespace qx
