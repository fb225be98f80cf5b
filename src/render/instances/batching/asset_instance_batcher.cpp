/*
 * Spreads instances over one layer batcher per asset GUID and passes the frame's calls on to those
 * batchers. The worker reaches a layer through an index noted in the item itself, while the main
 * thread pre-renders, draws and clears the layers in that order. LayerBatchersMapping stores
 * positions in LayerBatchers, so the two grow together and are emptied together. Material levels
 * are cached separately, by source material.
 */
#include "render/instances/batching/asset_instance_batcher.h"

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/game_shader_ids.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

// The manager may already have torn this down; a second run then finds the layer and material
// lists empty.
AssetInstanceBatcher::~AssetInstanceBatcher() { DestoryInstanceBatcher(); }

// The map is searched only while the item's note is -1; after that the note leads straight to the
// slot. With three batchers present, a new GUID gets index 3, and another item with that GUID
// finds 3 without adding a batcher.
LayerInstanceBatcher* AssetInstanceBatcher::GetLayerBatch(GameAssetLayerItems& LayerInstance) {
  if (LayerInstance.BatcherIndex == -1) {
    auto [at, added] =
        LayerBatchersMapping.try_emplace(LayerInstance.AssetGUID, static_cast<int>(LayerBatchers.size()));
    if (added) {
      LayerBatchers.push_back(
          std::make_unique<LayerInstanceBatcher>(LayerInstance.AssetGUID, *this, at->second));
    }
    // Stored in 16 bits, so usable indices end at 32,767.
    LayerInstance.BatcherIndex = static_cast<int16_t>(at->second);
  }
  // A note from before a tear-down, or for another asset, is stale: the item is skipped.
  const int index = LayerInstance.BatcherIndex;
  if (index < 0 || index >= std::ssize(LayerBatchers) ||
      LayerBatchers[index]->AssetGUID != LayerInstance.AssetGUID)
    return nullptr;
  // Batchers live on the heap, so this pointer stays valid while the vector grows, until
  // DestoryInstanceBatcher.
  return LayerBatchers[index].get();
}

LayerInstanceBatcher* AssetInstanceBatcher::ProcessInstanceOverrideLOD(std::array<EViewLOD, 3>& ViewLODs,
                                                                       const TerrainHeightMap& Heightmap,
                                                                       const GameAssetLayerCell& LayerCell,
                                                                       GameAssetLayerItems& LayerInstance,
                                                                       const HexagonCellInfo& CellInfo) {
  // Can create the batcher on first use. When it returns null, ViewLODs is left as the caller
  // passed it.
  LayerInstanceBatcher* layer = GetLayerBatch(LayerInstance);
  if (layer) layer->ProcessCellOverrideLOD(Heightmap, LayerCell, CellInfo, ViewLODs);
  return layer;
}

// Looks up without creating, so asking about an unknown asset adds no batcher.
const LayerInstanceBatcher* AssetInstanceBatcher::FindLayer(int32_t asset_guid) const {
  const int* index = FindValue(LayerBatchersMapping, asset_guid);
  return index ? LayerBatchers[*index].get() : nullptr;
}

void AssetInstanceBatcher::RreRenderInstanceBatcher(InstanceBatcherHost* host, Handle<Camera> /*Cam*/,
                                                    float DeltaTime, int FrameCount) {
  // Kept for RenderInstanceBatcher, which passes it to the server instance check.
  host_ = host;
  for (const auto& layer : LayerBatchers) layer->PreRenderInstanceBatcher(host, DeltaTime, FrameCount);
}

void AssetInstanceBatcher::RenderInstanceBatcher(Handle<Camera> Cam) {
  // Set before the layers draw, so that they all see this step's wind, position and keywords.
  UpdateGlobalRenderParameters();
  // The main camera never draws what reflections see.
  if (Cam) Cam->culling_mask &= ~(1 << GameLayer::LAYER_REFLECTION);
  UpdateCheckServerInstanceIds(host_);
  // Counted here during the draw, which is why UpdateInstanceBatcherStats does not reset it with
  // the other counters.
  StatsRenderBatches = 0;
  for (const auto& layer : LayerBatchers) {
    layer->RenderInstanceBatcher(Cam);
    StatsRenderBatches += layer->RenderedBatches();
  }
}

void AssetInstanceBatcher::ClearInstanceBatcher(bool Destory) {
  for (const auto& layer : LayerBatchers) layer->ClearLayerInstanceBatcher(Destory);
}

void AssetInstanceBatcher::DestoryInstanceBatcher() {
  CachedMaterialInstances.clear();
  // Has to run before the list is cleared, while there are still layers to pass the call to.
  ClearInstanceBatcher(true);
  ClearInvisbleIDs();
  LayerBatchersMapping.clear();
  LayerBatchers.clear();
  host_ = nullptr;
}

void AssetInstanceBatcher::UpdateInstanceBatcherStats() {
  if (!GameGlobalSetting::DebugGameStats) return;
  // The loop below only adds, so without this reset the counts would grow with each task.
  StatsCounter = StatsTotalCounter = StatsShadowCounter = StatsShadowTotalCounter = {};
  StatsCullTime = {};
  ColliderCounter = 0;
  for (const auto& layer : LayerBatchers) {
    const InstanceCounts& counts = layer->Counts();
    for (size_t type = 0; type < StatsCounter.size(); ++type) {
      StatsCounter[type] += counts.Counter[type];
      StatsTotalCounter[type] += counts.TotalCounter[type];
      StatsShadowCounter[type] += counts.ShadowCounter[type];
      StatsShadowTotalCounter[type] += counts.ShadowTotalCounter[type];
      StatsCullTime[type] += counts.CullTimes[type];
    }
    ColliderCounter += counts.Colliders;
  }
}

std::string AssetInstanceBatcher::GetInstanceBatcherStatsStr() const {
  std::string text;
  constexpr std::array kNames{"Grass: ", "Tree: ", "Objects: "};
  for (size_t type = 0; type < kNames.size(); ++type) {
    fmt::format_to(std::back_inserter(text), "{}{}/{}-{}/{}\n", kNames[type], StatsShadowCounter[type],
                   StatsShadowTotalCounter[type], StatsCounter[type], StatsTotalCounter[type]);
  }
  fmt::format_to(std::back_inserter(text), "Collider:{}", ColliderCounter);
  return text;
}

// Assets with the same source material share one entry. The first request builds it, and later
// ones bring it up to date with the asset's settings. The returned reference lasts until the cache
// is cleared.
const std::array<Ref<Material>, 3>& AssetInstanceBatcher::GetMaterialInstance(const GameAssets& Asset,
                                                                              bool eliminate) {
  // Static, because a reference to it is returned; callers get three empty levels instead of a
  // null to check.
  static const std::array<Ref<Material>, 3> kNone;
  if (!Asset.AssetMaterial) return kNone;
  auto [at, added] = CachedMaterialInstances.try_emplace(Asset.AssetMaterial.Get());
  // A new entry holds a null pointer until the next line fills it.
  if (added) {
    at->second = std::make_unique<MaterialInfo>(Asset.AssetMaterial, Asset);
  } else {
    at->second->FollowSettings(Asset, eliminate);
  }
  return at->second->Levels();
}

void AssetInstanceBatcher::UpdateGlobalRenderParameters() {
  using Settings = EngineRenderSettings;
  using Ids = GameShaderIDs;
  ShaderInputs& globals = ShaderGlobals();
  // The keyword means off, hence the negation.
  globals.SetKeyword(Ids::_GRASS_INTERACT_OFF, !Settings::EnableVegetationInteract);
  // The w is the factor of the vegetation's alpha: a debug view of the vegetation mask would make it 0, and
  // the game offers none.
  globals.SetVector(Ids::WindDirectionID, Vector4(Settings::GlobalWindDir, 1));
  globals.SetVector(Ids::WindDirectionCS, Vector4(Settings::GlobalWindDirParams, 0));
  globals.SetVector(Ids::GlobalGrassWindParametersID, GameGlobalSetting::GlobalGrassWindParameters);
  // Where the client's origin lies in server coordinates.
  globals.SetVector(Ids::GloablWorldCenterID, Vector4(SubSceneManager::ClientToServerPosition(kZero), 0));
  // This is the camera's position raised by half a unit: a camera at height 2 gives 2.5.
  globals.SetVector(Ids::PlayerPositionID, Vector4(CameraHelper::CameraPosition + kUp * 0.5f, 0));
  globals.SetKeyword(Ids::_VEGETATION_WAVING, Settings::EnableVegetationWaving);
}

}  // namespace qx
