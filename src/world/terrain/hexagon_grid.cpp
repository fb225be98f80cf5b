/*
 * Lays a tile out as rows of hexagons, each cut into six arcs, and finds the cells that are in
 * view, near the view centre or under a point. GenerateHexagonTerrainCells() builds the shared
 * cells from the first tile it is given, then the id map and the box tree that refer back to them.
 * Cells keep tile-local positions, so view queries take the tile's place as an argument. Before
 * the grid exists, those queries add nothing and the look-ups give null.
 */
#include "world/terrain/hexagon_grid.h"

#include "core/engine_helper.h"
#include "core/game_layer.h"
#include "engine/base/ordered_map.h"
#include "engine/graphics/terrain.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/bounds_octree.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr float kInner = HexagonTerrainHelper::HexagonInnerFactor;
constexpr float kCellHeight = 512;
// A hexagon measures two radii from tip to tip, so a box of 2.1 leaves 5% to spare.
constexpr float kBoxPerRadius = 2.1f, kArcWidening = 1.25f;

// In x and z these are shares of the radius.
const Vector3 kCornerOffsets[] = {{0, 0, 0},
                                  {0, 0.01f, 1},
                                  {0, 0.02f, -1},
                                  {kInner, 0.03f, 0.5f},
                                  {-kInner, 0.03f, -0.5f},
                                  {kInner, 0.02f, -0.5f},
                                  {-kInner, 0.01f, 0.5f}};
// The first corner is repeated at the end, so that arc 5 can take corners 6 and 1 without wrapping
// its index.
constexpr int kCornersClockwise[] = {1, 3, 5, 2, 4, 6, 1};

struct Grid {
  std::vector<HexagonCellInfo> GlobalTerrainCells;
  std::unordered_map<int, HexagonCellInfo*> GlobalTerrainCellMappings;
  std::optional<BoxTree> GlobalTerrainOctree;
};

// Never deleted, so no destructor runs at exit while something may still hold a pointer to a cell.
Grid& grid = *new Grid;

// Half the width of a cell. A tile 1024 wide has 16 cells across, each 64 wide, which gives 32.
float InnerRadiusOf(const Bounds& tile) {
  return tile.Size().x / static_cast<float>(HexagonTerrainHelper::CellCount(tile.Size().x)) / 2;
}

void CreateGrid(const Bounds& tile) {
  const float radius = InnerRadiusOf(tile) / kInner;
  grid.GlobalTerrainOctree.emplace(1.25f * tile.Size().x, tile.center + kDown * (2 * radius), 4 * radius, 1);
  grid.GlobalTerrainCells = HexagonTerrainHelper::LayOutCells(tile);
  for (HexagonCellInfo& cell : grid.GlobalTerrainCells) {
    // These pointers, and the indices in the tree, hold only while the vector is neither resized
    // nor reordered. It is filled once, before this loop, and handed out only as a span.
    grid.GlobalTerrainCellMappings[cell.CellID] = &cell;
    grid.GlobalTerrainOctree->Add(static_cast<int>(&cell - grid.GlobalTerrainCells.data()),
                                  Bounds::FromSize(cell.BasePosision, Vector3(kBoxPerRadius * radius)));
  }
}

}  // namespace

ArcBound::ArcBound(const Vector3& C, const Vector3& A, const Vector3& B)
    : BC(C),
      BA(C + kArcWidening * (A - C)),
      BB(C + kArcWidening * (B - C)),
      BCenter((A + B + C) / 3.0f),
      CADir(Normalized(A - C)),
      CBDir(Normalized(B - C)) {
  // The centroid lies as far from the apex as from the other corners in an arc that the border
  // hasn't folded: radius / sqrt(3). An outer radius of 36.95 gives 21.33, stored as 21.
  ArcRadius = TruncateToInt<uint16_t>(Distance(BCenter, C));
}

std::array<Vector3, 3> ArcBound::GetABC(float Y, const Vector3& TerrainPos) const {
  std::array points = GetABC(TerrainPos);
  for (Vector3& point : points) point.y = Y;
  return points;
}

HexagonCellInfo::HexagonCellInfo(uint16_t ID, const Vector3& TerrainMin, const Vector3& TerrainMax,
                                 const Vector3& Pos, float Radius)
    : CellID(ID),
      OuterRadius(Radius),
      BaseBound(Bounds::FromSize(Pos, Vector3(kBoxPerRadius * Radius) + kUp * (2 * kCellHeight))),
      BasePosision(Pos) {
  // Only x and z are clamped. The centre is clamped too, so in a border cell Corners[0] can differ
  // from BasePosision, which stays where the regular layout puts it.
  for (int i = 0; i < CORNER_NUM; ++i) {
    const Vector3 corner = Pos + kCornerOffsets[i] * Vector3(Radius, 1, Radius);
    Corners[i] = {Clamp(corner.x, TerrainMin.x, TerrainMax.x), corner.y,
                  Clamp(corner.z, TerrainMin.z, TerrainMax.z)};
  }
  for (int i = 0; i < CHUNK_NUM; ++i)
    Sub6Chunks[i] = {Corners[0], Corners[kCornersClockwise[i]], Corners[kCornersClockwise[i + 1]]};
}

float HexagonCellInfo::InnerRadius() const { return OuterRadius * kInner; }

void HexagonCellInfo::SetSubChunksVisible() {
  for (ArcBound& arc : Sub6Chunks) arc.ArcVisible = true;
}

bool HexagonCellInfo::Contains(const Vector3& Pos, const Vector3& TerrainPos) const {
  return EngineHelper::ContainsXZ({BaseBound.center + TerrainPos, BaseBound.extents}, Pos);
}

std::vector<HexagonCellInfo> HexagonTerrainHelper::LayOutCells(const Bounds& tile) {
  const int across = CellCount(tile.Size().x);
  const float inner = InnerRadiusOf(tile), outer = inner / kInner;
  std::vector<HexagonCellInfo> cells;
  // Rows are 1.5 outer radii apart, less than the width of a cell, so it takes more rows than
  // columns to cover a square tile. At 1024, row 18 is centred at about z = 1005 and is still
  // needed.
  for (int row = 0; row <= across + 2; ++row) {
    for (int column = 0; column <= across; ++column) {
      // Odd rows are shifted by half a cell, which makes the hexagons interlock.
      const Vector3 center(inner * static_cast<float>(2 * column + row % 2), kCellHeight,
                           0.2f * outer + 1.5f * outer * static_cast<float>(row));
      // Row 2 of column 3 becomes 403. Rows stay below 100, so ids don't collide, and the largest
      // possible, 1719, fits the 2048 flags of CellCollection. No id is 0, which leaves that value
      // free to mean "none".
      const HexagonCellInfo cell(101 + row + 100 * column, tile.Min(), tile.Max(), center, outer);
      // The box is shrunk by a quarter so that cells which barely reach the tile are dropped. At
      // 1024, the last column of an odd row is centred at x = 1056, and its shrunken box starts
      // near 1027.
      if (EngineHelper::IntersectsXZ({center, cell.BaseBound.extents * 0.75f}, tile)) cells.push_back(cell);
    }
  }
  return cells;
}

// In a regular hexagon layout, the nearest centre in x and z belongs to the cell that holds the
// point. Gives 0 if there are no cells.
uint16_t HexagonTerrainHelper::CellIdAt(std::span<const HexagonCellInfo> cells, const Vector3& local) {
  const auto nearest = std::ranges::min_element(
      cells, {}, [&](const HexagonCellInfo& cell) { return SqrLength(XZ(cell.BasePosision - local)); });
  return nearest == cells.end() ? 0 : nearest->CellID;
}

Bounds HexagonTerrainHelper::GenerateHexagonTerrainCells(const Terrain& terrain) {
  using Streamer = SubSceneManager;
  const Vector3 size =
      terrain.data ? terrain.data->Size()
                   : Vector3(Streamer::GlobalSubSceneTerrainSize, Streamer::GlobalSubSceneTerrainMaxHeight,
                             Streamer::GlobalSubSceneTerrainSize);
  const Vector3 position = terrain.Object().Position();
  // The tile's own height is taken off here and added back with `position` below, so the returned
  // box spans the same heights wherever the object stands.
  const Bounds tile = Bounds::FromSize(size / 2.0f + kDown * position.y, size);
  // Later tiles reuse these cells as they are, so all tiles must have the size of the first.
  if (grid.GlobalTerrainCells.empty()) CreateGrid(tile);
  return {tile.center + position, tile.extents + Vector3(1, 0, 1) * (InnerRadiusOf(tile) / kInner)};
}

std::span<HexagonCellInfo> HexagonTerrainHelper::GetGlobalTerrainCells() { return grid.GlobalTerrainCells; }

HexagonCellInfo* HexagonTerrainHelper::GetCellInfoByIndex(int Index) {
  return HasIndex(grid.GlobalTerrainCells, Index) ? &grid.GlobalTerrainCells[Index] : nullptr;
}

HexagonCellInfo* HexagonTerrainHelper::GetCellInfoByCellID(int CellID) {
  HexagonCellInfo** cell = FindValue(grid.GlobalTerrainCellMappings, CellID);
  return cell ? *cell : nullptr;
}

void HexagonTerrainHelper::GetFrustumRadiusVisibleCells(const Vector3& TerrainPos, CellCollection& found,
                                                        float Radius) {
  if (!grid.GlobalTerrainOctree) return;
  grid.GlobalTerrainOctree->InViewOrNear(TerrainPos, Radius,
                                         [&](int index) { found.Add(grid.GlobalTerrainCells[index]); });
}

void HexagonTerrainHelper::GetRadiusVisibleCells(const Vector3& TerrainPos, CellCollection& found,
                                                 float Radius) {
  if (!grid.GlobalTerrainOctree) return;
  grid.GlobalTerrainOctree->NearViewCenter(TerrainPos, Radius,
                                           [&](int index) { found.Add(grid.GlobalTerrainCells[index]); });
}

std::optional<std::string> HexagonTerrainHelper::RaycastHexagonCollision(const Vector3& Pos) {
  const auto hit =
      Physics::Raycast({Pos + kUp * 1000.0f, kDown}, 5000, MaskOf(GameLayer::LAYER_TRANSPARENTFX));
  return hit ? std::optional(hit->collider->Object().Name()) : std::nullopt;
}

}  // namespace qx
