#pragma once

#include "engine/math/geometry.h"

namespace qx {

class Terrain;

// One triangular sixth of a cell, in tile-local coordinates: the unit of view culling.
struct ArcBound {
  ArcBound() = default;
  ArcBound(const Vector3& C, const Vector3& A, const Vector3& B);

  // BA, BB and BC in the world; the second form puts them all at one height.
  std::array<Vector3, 3> GetABC(const Vector3& TerrainPos) const {
    return {BA + TerrainPos, BB + TerrainPos, BC + TerrainPos};
  }
  std::array<Vector3, 3> GetABC(float Y, const Vector3& TerrainPos) const;
  Vector3 GetCenter(const Vector3& TerrainPos) const { return BCenter + TerrainPos; }

  uint16_t ArcRadius = 0;
  bool ArcVisible = false;  // The render worker's, for the tile that it is working on.
  Vector3 BC, BA, BB;       // The apex, and the two corners pushed a quarter further out.
  Vector3 BCenter;
  Vector3 CADir, CBDir;
};

// A pointy-topped hexagon in tile-local coordinates. Corners beyond the tile are folded onto its border.
struct HexagonCellInfo {
  static constexpr int CORNER_NUM = 7, CHUNK_NUM = 6;

  HexagonCellInfo(uint16_t ID, const Vector3& TerrainMin, const Vector3& TerrainMax, const Vector3& Pos,
                  float Radius);

  float InnerRadius() const;
  Vector3 GetWorldPosision(const Vector3& TerrainPos) const { return BasePosision + TerrainPos; }
  Vector3 GetCorner(int Index, const Vector3& TerrainPos) const { return Corners[Index] + TerrainPos; }
  ArcBound& GetSubChunk(int Index) { return Sub6Chunks[Index]; }
  const ArcBound& GetSubChunk(int Index) const { return Sub6Chunks[Index]; }
  bool GetSubChunkVisible(int Index) const { return Sub6Chunks[Index].ArcVisible; }
  void SetSubChunksVisible();
  // In x and z, against the square around the hexagon.
  bool Contains(const Vector3& Pos, const Vector3& TerrainPos) const;

  uint16_t CellID;
  uint16_t SortID = 0;  // The render worker's, for the tile that it is working on.
  float OuterRadius;
  Bounds BaseBound;
  Vector3 BasePosision;
  std::array<Vector3, CORNER_NUM> Corners;  // The centre comes first.
  std::array<ArcBound, CHUNK_NUM> Sub6Chunks;
};

// What queries of the grid have found: each cell once, in order of discovery.
class CellCollection {
 public:
  void Add(HexagonCellInfo& cell) {
    if (!std::exchange(has_[cell.CellID], true)) cells.push_back(&cell);
  }
  void Clear() {
    has_ = {};
    cells.clear();
  }

  std::vector<HexagonCellInfo*> cells;

 private:
  std::array<bool, 2048> has_{};
};

// The one grid of cells that serves every tile. The first tile makes it, and it then lasts for the process.
class HexagonTerrainHelper {
 public:
  static constexpr float HexagonInnerFactor = 0.8660254f;

  static int CellCount(float TerrainSize) { return TerrainSize > 512 ? 16 : 10; }
  // The cells of a tile with these local bounds, in rows. Tools use it without touching the shared grid.
  static std::vector<HexagonCellInfo> LayOutCells(const Bounds& tile);
  // The id of the cell that holds a tile-local position.
  static uint16_t CellIdAt(std::span<const HexagonCellInfo> cells, const Vector3& local);

  // Gives the tile's bounds in the world, widened by what its border cells overhang.
  static Bounds GenerateHexagonTerrainCells(const Terrain& terrain);
  // Empty until then.
  static std::span<HexagonCellInfo> GetGlobalTerrainCells();
  // Null if there is no such cell.
  static HexagonCellInfo* GetCellInfoByIndex(int Index);
  static HexagonCellInfo* GetCellInfoByCellID(int CellID);

  // For the render worker. The cells in view or within `Radius` of the view centre; and only the latter.
  static void GetFrustumRadiusVisibleCells(const Vector3& TerrainPos, CellCollection& found, float Radius);
  static void GetRadiusVisibleCells(const Vector3& TerrainPos, CellCollection& found, float Radius);

  // The name of the cell's collision object that an authoring tool has put below the position.
  static std::optional<std::string> RaycastHexagonCollision(const Vector3& Pos);
};

}  // namespace qx
