#pragma once

#include "engine/assets/asset.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "world/terrain/hexagon_grid.h"

namespace qx {

class GameAssetInstances;
class GameAssetLayerCell;
class Material;
class PropertyBlock;
class TerrainAssets;
class TerrainHeightMap;
class Texture;

enum class TerrainLOD { LOD_None = -1, LOD_High, LOD_LOW };

// A terrain tile, beside its Terrain and TerrainCollider. It binds the tile's assets together, which may
// arrive in any order or not at all, and it is registered with the instance renderer while it is enabled.
class HexagonTerrain : public Component {
 public:
  static constexpr int kControlMaps = 3, kBasemapIndex = 3;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseHexagonTerrain(); }

  // Set-up. Whatever changes what the render worker reads waits for its task first.
  void SyncTerrainDatas(const Ref<TerrainAssets>& Data);
  void SyncTerrainAssets(const Ref<TerrainAssets>& Data);
  void SyncGrassInstance(const Ref<GameAssetInstances>& Grass);
  void SyncHeightmap(const Ref<TerrainHeightMap>& heightmap);
  void SetControlTexture(int i, const Ref<Texture>& Control);
  const Ref<Texture>& GetetControlTexture(int i) const;
  bool IsControlTextureLoadFinished() const { return ControlTextureCounter >= kControlMaps; }
  void SyncHexagonTerrain();
  void ReleaseHexagonTerrain();

  // The instance renderer's late step. The first tells whether the tile meets the box.
  bool UpdateTerrainPosition(const Bounds& CameraTerrainBounds);
  void UpdateTerrainLOD(TerrainLOD lod);
  void UpdateHexagonTerrain();
  void PostProcessSubsceneManager(float MaxVisibleDistance);

  // The render worker's pass.
  void PreprocessCulling();
  bool UpdateVisible();
  void GetVisibleCells(CellCollection& found, float IncludeRadius) const {
    HexagonTerrainHelper::GetFrustumRadiusVisibleCells(TerrainPos, found, IncludeRadius);
  }
  void GetRadiusVisibleCells(CellCollection& found, float Radius) const {
    HexagonTerrainHelper::GetRadiusVisibleCells(TerrainPos, found, Radius);
  }
  GameAssetLayerCell* GetHexagonCell(int CellID) const;
  void AddRadiusVisibleCellID(int CellID) { CurFrameRadiusVisibleCells.push_back(CellID); }
  void PostprocessCulling();

  int GetTerrainID(bool UpdateID = false);
  // In client coordinates, with what the border cells overhang.
  Bounds ChunkBounds() const { return {baseChunkBounds.center + TerrainOffset, baseChunkBounds.extents}; }
  bool ContantPoint(const Vector3& Point) const { return ChunkBounds().Contains(Point); }
  bool ContantPointXZ(const Vector3& Point) const;
  bool IntersectsXZ(const Bounds& Bound) const;
  bool IsCameraVisible(float distance) const;
  bool IsGrassValid() const { return static_cast<bool>(GrassDatas); }
  int GetCellCount() const;
  Ref<Material> GetTerrainMaterial() const;
  void FillTerrainMaterial(PropertyBlock& TerrainProperty, float UVScale) const;
  // Below zero if `a`'s height texture is drawn before `b`'s.
  static int CompFunc(const HexagonTerrain& a, const HexagonTerrain& b) {
    return (a.TerrainX + a.TerrainZ) - (b.TerrainX + b.TerrainZ);
  }

  // The point on the drawn terrain.
  Vector3 SampleTerrain(const Vector3& WorldPos) const;
  // From the height map; none without one.
  std::optional<Vector3> SampleTerrainHeightSimple(const Vector3& WorldPos) const;
  std::optional<Vector3> SampleTerrainNormalSimple(const Vector3& WorldPos) const;
  std::optional<int> SampleTerrainType(const Vector3& WorldPos) const;
  // Falls back on a ray against the terrain layer.
  float SampleTerrainHeight(const Vector3& WorldPos, float Offset) const;

  float ThreadWorkCullTime = 0, ThreadWorkFillTime = 0;
  bool Visible = false, TerrainActived = false;
  Handle<Terrain> ATerrain;
  Vector3 TerrainPos;      // In client coordinates.
  Vector3 BaseTerrainPos;  // Where it was when it was enabled, which is in server coordinates.
  Vector3 TerrainOffset;   // From there to here.
  Ref<TerrainHeightMap> HeightMapData;
  Ref<GameAssetInstances> GrassDatas;
  Ref<TerrainAssets> TerrainDatas;
  int TerrainAssetID = 0;
  int TerrainX = 0, TerrainZ = 0, TerrainID = 0;

 private:
  void InitHexagonTerrain();
  void InitGridData();
  void DestoryHexagonChunks();
  void UpdateMaterial();
  void ForgetNearCells();

  bool has_grid_ = false;
  Bounds baseChunkBounds;
  std::array<Ref<Texture>, kControlMaps + 1> textures_;
  int ControlTextureCounter = 0;
  bool splat_is_stale_ = true;
  TerrainLOD CachedLOD = TerrainLOD::LOD_None;
  std::vector<int> LastFrameRadiusVisibleCells, CurFrameRadiusVisibleCells;
  // The cells that are near the view centre (true), and those that have just ceased to be.
  std::vector<std::pair<int, bool>> sRadiusCellVisible;
};

}  // namespace qx
