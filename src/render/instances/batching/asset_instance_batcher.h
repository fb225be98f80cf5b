#pragma once

#include "engine/base/callback.h"
#include "render/instances/batching/grass_fade_grid.h"
#include "render/instances/batching/layer_instance_batcher.h"
#include "render/instances/batching/lod_materials.h"

namespace qx {

class Camera;
class ServerInstanceInfo;

enum class EEditorViewLOD { LOD0, LOD1, LOD2, Auto };

// Turns the tiles' grass, trees and objects into instanced draws, with one layer for each asset. The render
// task fills it with one frame's camera, and the next frame draws that. Whatever the main thread may call at
// any time waits for the task before it touches what the task uses.
class AssetInstanceBatcher {
 public:
  // The key of a server position, to a tenth of a metre. The server announces ground objects under it.
  static int64_t EncodePosition(float x, float z) {
    return TruncateToInt<int64_t>(z * 10) | TruncateToInt<int64_t>(x * 10) << 20;
  }

  // The sphere around a caster's shadow, and where that ends on the ground.
  struct ShadowFootprint {
    Vector3 center;
    float radius;
    Vector3 tip;
  };
  static ShadowFootprint ComputePlanarPosRadius(const TerrainHeightMap& ground, const Vector3& foot,
                                                float radius, const Vector3& light_direction);

  // The render task's.

  // Made when an asset is first met.
  LayerInstanceBatcher& GetLayerBatch(GameAssetLayerItems& item);
  GrassFadeGrid& GrassFades() { return grass_fades_; }

  // The main thread's, in the order of a frame.

  void UpdateInstanceBatcherStats();
  void RreRenderInstanceBatcher(InstanceColliders& colliders, float delta, int frame);
  void RenderInstanceBatcher(Handle<Camera> camera);
  void ClearInstanceBatcher();
  // Also forgets the server instances and the searches.
  void DestoryInstanceBatcher();

  // The collection's materials for the three levels, in step with the render settings.
  const std::array<Ref<Material>, 3>& GetMaterialInstance(const GameAssets& collection);
  // Null until the asset has been met.
  const LayerInstanceBatcher* FindLayer(int32_t asset_guid) const;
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
  static void CreateServerInstance(int64_t id, Callback<void(const AnyRef&)> on_created);
  // The object goes, and the placed instance grows back.
  static void RemoveServerInstance(int64_t id);
  // Null until its object exists.
  static std::shared_ptr<ServerInstanceInfo> GetCreatedServerInstance(int64_t id);
  static bool ServerInstanceIsCreated(int64_t id) { return GetCreatedServerInstance(id) != nullptr; }

  // For the fill. The first gives the record that holds the placed instance's position, if there is one, and
  // asks for its object. The second gives the share of its size that the instance has.
  static const ServerInstanceInfo* ConfigServerInstance(const InstancePlacement& placed, int32_t asset_guid);
  static float AdvanceRegrowth(int64_t id, int hundredths);

  // The search for the placed instances of an item around the view centre. See instance_search.cpp.

  class InstanceInfo {
   public:
    void AddInfo(const Vector3& position) { InnerPositions.push_back(position); }
    void MarkCanSwap() { CanSwap = true; }
    void SwapFilledInstances();
    void Clear();

    std::vector<Vector3> Positions;  // In client coordinates, without heights. Renewed once a second.
    float SearchRadius = 0, SearchRadius2 = 0;

   private:
    std::vector<Vector3> InnerPositions;  // The render task's.
    bool CanSwap = false;
  };

  // A record keeps the radius with which it was first asked for.
  static std::shared_ptr<InstanceInfo> GetInstanceInfo(int64_t item_id, float radius);
  // The largest ever asked for.
  static float InstanceSearchRadius();
  // -1 unless the asset's item is being searched for.
  static int GetAssetGUIDInSearchItemID(int32_t asset_guid);
  static void FillSearchRadiusInstances(int item_id, const LayerInstanceBatcher::Arc& arc);
  static void ThreadMarkSearchRadiusInstancesCanSwap();
  static void SwapFilledSearchRadiusInstances();

 private:
  static void UpdateGlobalRenderParameters();
  void UpdateServerInstances();
  static void UpdateCheckServerInstanceIds();
  static bool IsServerInstanceDestroyed(int64_t id);
  static void ClearServerInstances();
  static void ClearSearches();

  std::vector<std::unique_ptr<LayerInstanceBatcher>> LayerBatchers;
  std::unordered_map<Ref<Material>, MaterialInfo> CachedMaterialInstances;
  GrassFadeGrid grass_fades_;
};

}  // namespace qx
