#pragma once

#include "engine/graphics/renderer.h"
#include "render/instances/batching/instance_batcher_host.h"
#include "render/instances/batching/instance_buffer.h"

namespace qx {

class AssetInstanceBatcher;
class Camera;
class GameAssetInstances;
class GameAssetLayerCell;
class TerrainHeightMap;
struct GameAssetLayerItems;
struct HexagonCellInfo;

// Per kind of instance, as the statistics count them.
struct InstanceCounts {
  PerAssetType<int> Counter{}, TotalCounter{}, ShadowCounter{}, ShadowTotalCounter{};
  PerAssetType<float> CullTimes{};
  int Colliders = 0;
};

// Turns the placed instances of one asset into instanced draws. The render task fills it, and in the next
// frame the main thread prepares, draws and clears it. A new one fills nothing until it has been prepared and
// drawn once, since only the draw tells which of its slots have a mesh.
class LayerInstanceBatcher {
 public:
  static constexpr int kSlotCount = 5;  // The three levels of detail and the two of shadows, as in EViewLOD.
  // Within this squared distance trees have colliders; big ones further out, up to MAX_COLLIDER_DISTANCE2.
  static constexpr float MIN_COLLIDER_DISTANCE2 = 2500, MAX_COLLIDER_DISTANCE2 = 30625;

  LayerInstanceBatcher(int32_t asset_guid, AssetInstanceBatcher& owner, int batcher_index)
      : AssetGUID(asset_guid), BatcherIndex(batcher_index), owner_(owner) {}
  ~LayerInstanceBatcher() { ClearLayerInstanceBatcher(true); }

  // The render task's.

  // Asset_MAX until it has been prepared.
  AssetType Type() const { return AssetType_; }
  // The level of its kind among the cell's three; none until it has been prepared.
  EViewLOD ViewLODOf(const std::array<EViewLOD, 3>& ViewLODs) const {
    return AssetType_ == AssetType::Asset_MAX ? EViewLOD::InVisible
                                              : ViewLODs[static_cast<size_t>(AssetType_)];
  }
  // With an asset that has distances of its own, the level of the whole cell by those, for its kind.
  void ProcessCellOverrideLOD(const TerrainHeightMap& Heightmap, const GameAssetLayerCell& LayerCell,
                              const HexagonCellInfo& CellInfo, std::array<EViewLOD, 3>& ViewLODs) const;
  // One arc of one cell. Each instance chooses its own level; `ViewLOD` is the cell's, for its kind.
  void FillLayerInstanceBatcher(int SubChunkIndex, bool SubChunkVisible, EViewLOD ViewLOD,
                                const TerrainHeightMap& Heightmap, const GameAssetInstances& LayerAssets,
                                const GameAssetLayerCell& LayerCell, const GameAssetLayerItems& LayerInstance,
                                const HexagonCellInfo& CellInfo);

  // The main thread's, between tasks.

  // Takes up the settings for this frame's draw and the next fill, and hands on the colliders and server
  // instances of the last fill. Without a host nothing gets colliders.
  void PreRenderInstanceBatcher(InstanceBatcherHost* host, float DeltaTime, int FrameCount);
  void RenderInstanceBatcher(Handle<Camera> Cam);
  // Gives the buffers back. Destroying also forgets the asset.
  void ClearLayerInstanceBatcher(bool Destory);

  // Null unless it has been prepared.
  const InstanceStyle* Style() const { return AssetDebugRender ? &style_ : nullptr; }
  const InstanceCounts& Counts() const { return counts_; }
  // One for each draw.
  std::span<const std::unique_ptr<AssetInstanceBuffer>> Buffers(EViewLOD slot) const {
    return InstanceLODBuffers[static_cast<size_t>(slot)];
  }
  std::span<const ColliderInfo> Colliders() const { return CachedColliders; }
  int ItemId() const { return AssetItemId; }
  // The draws of the last render.
  int RenderedBatches() const { return rendered_batches_; }

  const int32_t AssetGUID;
  int BatcherIndex;  // Its place in the batcher's list; -1 once destroyed.

 private:
  friend class AssetInstanceBatcher;
  struct Placement;

  bool HasItsSlices();

  void FillGrassInstance(const TerrainHeightMap& Heightmap, const GameAssetInstances& LayerAssets,
                         const GameAssetLayerCell& LayerCell, const GameAssetLayerItems& LayerInstance,
                         const HexagonCellInfo& CellInfo, int SubChunkIndex);
  void FillInstanceTreesOrObjects(const TerrainHeightMap& Heightmap, const GameAssetInstances& LayerAssets,
                                  const GameAssetLayerCell& LayerCell,
                                  const GameAssetLayerItems& LayerInstance, int SubChunkIndex);
  void AddShadow(const TerrainHeightMap& Heightmap, const Placement& placed, EViewLOD ViewLOD,
                 const Matrix4& matrix);
  void AddCollider(const Placement& placed);
  void AddBatchedTreeObject(EViewLOD ViewLOD, const Placement& placed, float FadeFactor);

  bool IsDrawable(EViewLOD slot) const {
    return slot < EViewLOD::InVisible && !LodMeshNotActived[static_cast<size_t>(slot)];
  }
  // A buffer of the slot that is not full.
  AssetInstanceBuffer& PrepearInstanceBuffers(EViewLOD slot) {
    auto& buffers = InstanceLODBuffers[static_cast<size_t>(slot)];
    if (buffers.empty() || buffers.back()->IsFull())
      buffers.push_back(AssetInstanceBufferPool::GetNewMatrixList(slot, MaxCountPerCell));
    return *buffers.back();
  }

  void UpdateShadowDistance(int AssetTypeIndex);
  void GetLODDistance2(float& LOD0, float& LOD1, float& LOD2) const;
  void FillMaterialPropertyParameters(float DeltaTime);
  void UpdateColliders(InstanceBatcherHost* host);
  void RenderInstances(EViewLOD Index, int Layer, const Ref<Mesh>& LodMesh, const Ref<Material>& Mat,
                       ShadowCasting Shadow);

  AssetInstanceBatcher& owner_;

  // The asset, looked up again while it is missing.
  Ref<GameAssets> Asset;
  AssetInfo* AssetInfo_ = nullptr;  // Lies in Asset.
  InstanceStyle style_;
  std::array<Ref<Material>, 3> lod_materials_;

  // Written by the main thread between tasks, for the draw and for the next fill.
  bool AssetDebugRender = false;  // Nothing is filled or drawn without it.
  AssetType AssetType_ = AssetType::Asset_MAX;
  int AssetTypeInt = 0;
  int AssetItemId = 0;
  bool AssetEnableFade = true, AssetCastShadow = false, OverrideGlobalLOD = false;
  bool EnableCollider = false, EnableRandomScale = true, EnableTerrainSnap = true, EnableWaving = true;
  bool EnableLODFade = true, EnableDistFade = true;
  int FixNormal = 0;
  float AssetMeshRadius = 0.01f, AssetMeshDiscRadius = 0;
  float GrassResFactor = 1, Grass2ResFactor = 1, GrassOffset = 0, Grass2Offset = 0, GrassFade = 1;
  int GrassMaxRes = 16, GrassStep = 0;
  float NearFadeFactor = 1, FarFadeFactor = 0, FadeFactorMutl = 1;
  int TextureIndex = 0, Texture2Index = -1;
  float TextureBlend = 0.5f;
  std::array<float, 2> TextureCutoffs{};
  Vector4 ScaleRangle{1, 1, 1, 1}, Scale2Rangle{1, 1, 1, 1};
  float VegetationMotionParametersX = 0, VegetationMotionParametersY = 0, VegetationMotionParametersZ = 0,
        VegetationMotionParametersW = 0;
  int GameDeltaTime = 0;    // The fade step of the frame, in hundredths.
  float FadeRemainder = 0;  // The part of a hundredth that the frames so far have not stepped.
  bool SliceReported = false;
  int GameframeCount = 0;
  float ColliderDistance2 = MIN_COLLIDER_DISTANCE2;
  float AssetLOD0_2 = 0, AssetLOD1_2 = 0, AssetLOD2_2 = 0;
  float AssetLOD0 = 0, AssetLOD1 = 0, AssetLOD2 = 0;
  Vector3 AssetShadowDistances2;
  float ShadowLOD1Distance2 = 0, ShadowLOD0Distance2 = 0;
  Vector3 LightDirection{0, -1, 0};
  std::array<bool, kSlotCount> LodMeshNotActived{true, true, true, true, true};
  Vector3 GrassCamPos;  // Grass on ground that faces away from here is left out.
  InstanceBatcherHost* host_ = nullptr;

  // Kept across frames by the main thread.
  float CachedSpeedTime = 0;   // The wind's phase.
  float PlayerMovingTime = 0;  // Rises to 1 while the player moves.
  float GameTime = 0;

  // The render task's, until the clear after the draw.
  std::array<std::vector<std::unique_ptr<AssetInstanceBuffer>>, kSlotCount> InstanceLODBuffers;
  std::vector<ColliderInfo> CachedColliders;
  InstanceCounts counts_;
  int MaxCountPerCell = 0;  // Only grows. It sizes new buffers.
  int rendered_batches_ = 0;
};

}  // namespace qx
