#pragma once

#include <unordered_map>

#include "render/instances/batching/grass_fade_grid.h"
#include "render/instances/batching/layer_instance_batcher.h"
#include "render/instances/batching/lod_materials.h"
#include "render/instances/batching/server_instance_info.h"

namespace qx {

enum class EEditorViewLOD { LOD0, LOD1, LOD2, Auto };

// Turns the tiles' grass, trees and objects into instanced draws, with one layer for each asset. The render
// task fills it with one frame's camera, and the next frame draws that. Whatever the main thread may call at
// any time waits for the task before it touches what the task uses.
class AssetInstanceBatcher {
 public:
  AssetInstanceBatcher() = default;
  ~AssetInstanceBatcher();
  AssetInstanceBatcher(const AssetInstanceBatcher&) = delete;
  AssetInstanceBatcher& operator=(const AssetInstanceBatcher&) = delete;

  // The key of a server position, to a tenth of a metre. The server announces ground objects under it.
  static int64_t EncodePosition(float x, float z) {
    return TruncateToInt<int64_t>(z * 10) | TruncateToInt<int64_t>(x * 10) << 20;
  }
  static float Distance(const Vector3& a, const Vector3& b) { return qx::Distance(a, b); }
  static float DistanceXZ(const Vector3& a, const Vector3& b) { return Length(XZ(a - b)); }

  // The sphere around a caster's shadow, and where that ends on the ground.
  struct ShadowFootprint {
    Vector3 center;
    float radius;
    Vector3 tip;
  };
  static ShadowFootprint ComputePlanarPosRadius(const TerrainHeightMap& Heightmap, const Vector3& WorldPos,
                                                float Radius, const Vector3& LightDir);
  // Where the ray from the point along the light meets the level `height`.
  static Vector3 ProjectVertex(const Vector3& WorldPos, const Vector3& LightDir, float Height);

  // The render task's.

  // Made when an asset is first met. Null for an item whose note points past the list.
  LayerInstanceBatcher* GetLayerBatch(GameAssetLayerItems& LayerInstance);
  // The same, with the cell's levels for the three kinds changed for an asset with distances of its own.
  LayerInstanceBatcher* ProcessInstanceOverrideLOD(std::array<EViewLOD, 3>& ViewLODs,
                                                   const TerrainHeightMap& Heightmap,
                                                   const GameAssetLayerCell& LayerCell,
                                                   GameAssetLayerItems& LayerInstance,
                                                   const HexagonCellInfo& CellInfo);
  GrassFadeGrid& GrassFades() { return grass_fades_; }
  void UpdateInstanceBatcherStats();
  static void ClearGlobalDebug() {}

  // The main thread's, in the order of a frame, between tasks.

  void RreRenderInstanceBatcher(InstanceBatcherHost* host, Handle<Camera> Cam, float DeltaTime,
                                int FrameCount);
  void RenderInstanceBatcher(Handle<Camera> Cam);
  void ClearInstanceBatcher(bool Destory);
  // Also forgets the server instances and the searches.
  void DestoryInstanceBatcher();

  // The collection's materials for the three levels, in step with the render settings. All are null
  // without a source material.
  const std::array<Ref<Material>, 3>& GetMaterialInstance(const GameAssets& Asset, bool eliminate);
  // Null until the asset has been met.
  const LayerInstanceBatcher* FindLayer(int32_t asset_guid) const;
  std::span<const std::unique_ptr<LayerInstanceBatcher>> Layers() const { return LayerBatchers; }
  std::string GetInstanceBatcherStatsStr() const;

  // Of the last fill, while GameGlobalSetting::DebugGameStats is on.
  PerAssetType<int> StatsCounter{}, StatsTotalCounter{}, StatsShadowCounter{}, StatsShadowTotalCounter{};
  PerAssetType<float> StatsCullTime{};  // For scripts; no time is taken.
  int ColliderCounter = 0;
  // Of the last draw.
  int StatsRenderBatches = 0, StatsRenderTris = 0;

  // For scripts to read. The switches themselves are in GameGlobalSetting.
  static inline bool RenderGrass = false, RenderTree = false, RenderObject = false;
  static inline EEditorViewLOD EditorLOD = EEditorViewLOD::Auto;

  // Server instances: placed instances that the server has made into objects. See server_instances.cpp.

  // Hides the instance under that key. Once it has been in view an object takes its place, which the callback
  // gets.
  static void CreateServerInstance(int64_t ServerInstanceID,
                                   ServerInstanceInfo::ObjectFunctionCallback Callback);
  // The object goes, and the placed instance grows back.
  static void RemoveServerInstance(int64_t ServerInstanceID, bool immediatelyDestory = false);
  // Null until its object exists.
  static std::shared_ptr<ServerInstanceInfo> GetCreatedServerInstance(int64_t serverInstanceID);
  static bool ServerInstanceIsCreated(int64_t id) { return GetCreatedServerInstance(id) != nullptr; }
  static void ClearProcessingServerInstance(int64_t ServerInstanceID);

  // The search for the placed instances of an item around the view centre. See instance_search.cpp.

  class InstanceInfo {
   public:
    InstanceInfo() = default;
    InstanceInfo(float radius) : SearchRadius(radius), SearchRadius2(radius * radius) {}

    void AddInfo(const Vector3& WPos) { InnerPositions.push_back(WPos); }
    void MarkCanSwap() { CanSwap = true; }
    void SwapFilledInstances();
    void Clear();

    std::vector<Vector3> Positions;  // In client coordinates, without heights. Renewed once a second.
    float SearchRadius = 0, SearchRadius2 = 0;

   private:
    friend class AssetInstanceBatcher;
    std::vector<Vector3> InnerPositions;  // The render task's.
    bool CanSwap = false;
  };

  // A record keeps the radius with which it was first asked for.
  static std::shared_ptr<InstanceInfo> GetInstanceInfo(int64_t ItemID, float SearchRadius);
  // The largest ever asked for.
  static float InstanceSearchRadius();
  // -1 unless the asset's item is being searched for.
  static int GetAssetGUIDInSearchItemID(int32_t AssetGUID);
  static void FillSearchRadiusInstances(int SubChunkIndex, int AssetItemId, const TerrainHeightMap& Heightmap,
                                        const GameAssetInstances& AssetInstance,
                                        const GameAssetLayerCell& LayerCell,
                                        const GameAssetLayerItems& LayerInstance);
  static void ThreadMarkSearchRadiusInstancesCanSwap();
  static void SwapFilledSearchRadiusInstances();
  // Forgets the searches and the server instances.
  static void ClearInvisbleIDs();

 private:
  friend class LayerInstanceBatcher;

  static void UpdateGlobalRenderParameters();
  // For the fill. The first tells whether the key is held by a server instance, and gives its record if it
  // has one, asking for its object. The second scales an instance that is growing back.
  static bool ConfigServerInstance(int64_t key, const LayerInstanceBatcher& layer, uint16_t Hash,
                                   const Vector3& WPos, const Vector3Int& Rotation, float Scale,
                                   const ServerInstanceInfo*& entry);
  static float ConfigReliveServerInstanceScale(int64_t key, int step_hundredths);
  static void UpdateServerInstances(InstanceBatcherHost* host, const LayerInstanceBatcher& layer);
  static void UpdateCheckServerInstanceIds(InstanceBatcherHost* host);
  static bool IsServerInstanceDestroyed(int64_t key);
  static void ClearServerInstances();
  static void ClearSearches();

  std::vector<std::unique_ptr<LayerInstanceBatcher>> LayerBatchers;
  std::unordered_map<int32_t, int> LayerBatchersMapping;  // By asset GUID.
  std::unordered_map<const Material*, std::unique_ptr<MaterialInfo>> CachedMaterialInstances;
  GrassFadeGrid grass_fades_;
  static inline InstanceBatcherHost* host_ = nullptr;  // That of the last pre-render.
};

}  // namespace qx
