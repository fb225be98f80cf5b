/*
 * Keeps the registered hexagon tiles and takes them through a loop shared by two threads. In the
 * late step the main thread waits for the worker, picks the tiles near the camera, draws what the
 * batcher holds, empties it and starts the next task. That task goes tile by tile: it finds the
 * visible cells, sorts them, fills the batcher from them, then asks for sub-scenes and gathers
 * search results near the camera. Terrains_, the batcher and the statistics text are used on both
 * sides, so registering, unregistering and teardown wait for the worker before they change
 * anything.
 */
#include "render/instances/asset_instance_manager.h"

#include <chrono>

#include "core/containers/array_helper.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/game_layer.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/terrain.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/asset_instance_batcher_proxy.h"
#include "render/instances/batching/batched_group_render.h"
#include "render/instances/batching/terrain_blend_textures.h"
#include "render/instances/colliders/asset_typed_collider_pool.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/eliminate/eliminate_state.h"
#include "render/instances/server_instance_objects.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/object_outline.h"
#include "render/view/camera_helper.h"
#include "render/view/fow_manager.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/hexagon_cell_helper.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {

// After the camera controller, so that the task culls with where the camera has just gone.
QX_TYPE(AssetInstanceManager, Component) { type.Order(60); }

namespace {

// Full edge length, not a radius: with the camera at x = 1000 the blending box spans 875 to 1125.
constexpr float kBlendingTerrainSize = 250;
constexpr float kMinIncludeRadius = 30;  // Cells this near are culled even when out of view.
constexpr float kSearchInterval = 1;     // Seconds between refreshes of the searches.

float Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - since).count();
}

TerrainBlendTextures::Tile TexturedTile(const HexagonTerrain& terrain) {
  return {terrain.GetetControlTexture(HexagonTerrain::kBasemapIndex), terrain.HeightMapData,
          terrain.TerrainPos, terrain.TerrainX, terrain.TerrainZ};
}

// The search for the largest starts at 0, so an empty list or negative distances give 0. Layers
// index the 32 entries without a check and must lie in 0 to 31.
float LayerDistance(const std::array<float, 32>& distances, std::initializer_list<int> layers) {
  float largest = 0;
  for (const int layer : layers) largest = std::max(largest, distances[static_cast<size_t>(layer)]);
  return largest;
}

}  // namespace

// Both terrain boxes start at the origin; UpdateHexagonTerrains moves them to the camera before it
// tests a tile against them.
AssetInstanceManager::AssetInstanceManager()
    : InstanceBatcher_(std::make_unique<AssetInstanceBatcher>()),
      eliminate_(std::make_unique<Eliminate>()),
      terrain_textures_(std::make_unique<TerrainBlendTextures>()),
      BlendingTerrainBounds(Bounds::FromSize(kZero, Vector3(kBlendingTerrainSize))),
      HeightTerrainBounds(Bounds::FromSize(kZero, Vector3(2 * SubSceneManager::GlobalSubSceneTerrainSize))),
      PotentialVisibleTerrainCells(std::make_unique<CellCollection>()),
      RadiuslVisibleTerrainCells(std::make_unique<CellCollection>()) {
  // The task empties these two with clear(), which keeps their capacity, so after some growth the
  // filling of a tile no longer allocates.
  RealVisibleTerrainCells.reserve(128);
  RealVisibleTerrainCellIDs.reserve(128);
}

// Defined here because the header only forward-declares the types behind the unique_ptr members,
// and deleting them needs the complete types.
AssetInstanceManager::~AssetInstanceManager() = default;

// Looks in three places: the cached handle, then a component already in a loaded scene, then a new
// object. The result is cached in sManager, which the other entry points compare with or go
// through.
Handle<AssetInstanceManager> AssetInstanceManager::Manager() {
  if (sManager) return sManager;
  sManager = Scenes::FindComponent<AssetInstanceManager>();
  if (!sManager) sManager = &SceneObject::Create("InstanceManager").AddComponent<AssetInstanceManager>();
  // The fog of war lives on the same object.
  if (!sManager->Object().GetComponent<FOWManager>()) sManager->Object().AddComponent<FOWManager>();
  return sManager;
}

void AssetInstanceManager::RegistHexagonTerrain(Handle<HexagonTerrain> terrain) {
  if (!sManager || !terrain) return;
  // The task walks Terrains_ and also swaps its elements, so growing the vector during a task
  // could leave the worker with dangling references. Registering a tile twice keeps one entry.
  WorkerThreadQueue::WaitForFinish();
  if (std::ranges::find(sManager->Terrains_, terrain) == sManager->Terrains_.end())
    sManager->Terrains_.push_back(terrain);
}

void AssetInstanceManager::UnregistHexagonTerrain(Handle<HexagonTerrain> terrain) {
  if (!sManager) return;
  // Erasing shifts the later tiles down, which the worker must not see halfway through its loop.
  WorkerThreadQueue::WaitForFinish();
  std::erase(sManager->Terrains_, terrain);
}

void AssetInstanceManager::UpdateCameraFrustum() {
  // A running task reads the cache; the renderer refreshed it just before starting that task.
  if (WorkerThreadQueue::TaskRunning()) return;
  CameraHelper::CollectCameraFrustum(GetRenderCamera());
}

Handle<Camera> AssetInstanceManager::GetRenderCamera() { return CameraHelper::GameCamera(); }

// The wait covers the moment of the call only. The next late step starts another task that writes
// to the same batcher, so take the reference anew instead of storing it across frames.
AssetInstanceBatcher& AssetInstanceManager::InstanceBatcher() {
  WorkerThreadQueue::WaitForFinish();
  return *InstanceBatcher_;
}

void AssetInstanceManager::OnEnable() {
  // Read-backs never hold the frame up here.
  AsyncGPUTextureRequest::EnableAsyncGPU = true;
}

void AssetInstanceManager::OnStart() {
  // Only the instance cached in sManager goes on. Another one removes itself while bDestoryed is
  // still true, so its OnDestroy returns at once and leaves the worker queue and the static caches
  // of the real manager alone.
  if (sManager != this) {
    Object().SetActive(false);
    Object().DestroyNow();
    return;
  }
  bDestoryed = false;
}

void AssetInstanceManager::LateUpdate() {
  if (sManager != this) return;
  UpdateInstances();
}

void AssetInstanceManager::UpdateInstances() {
  // The task keeps what it started with, so these change only once it is done.
  WorkerThreadQueue::WaitForFinish();
  // From here to DoTask the worker is idle, so this stretch may freely change state that the task
  // reads. Code that writes such state belongs between the two calls.
  FrameCounter = Time::FrameCount();
  GameDeltaTime = Time::Delta();
  GameFrameCount = Time::FrameCount();
  GameTime = static_cast<float>(Time::UnscaledNow());
  ApplicationPlaying = true;

  // The last task's statistics, for the frame-rate overlay.
  if (!StatsInfo->empty()) CustomCounterData::AddData(*StatsInfo);

  // The task reads the GameGlobalSetting values directly, not from a copy, so they are refreshed
  // while no task is running.
  GameGlobalSetting::UpdateGlobalParameters();
  UpdateHexagonTerrains();
  UpdateEliminateRender();
  // Heights go first, because the blending pass is told whether they were drawn in this step.
  const bool heights_drawn = terrain_textures_->UpdateGlobalTerrainHeightTexture(HeightTerrains);
  terrain_textures_->UpdateGlobalTerrainBlendingTexture(BlendingTerrains, heights_drawn);
  BatchedGroupRender::UpdateBatchedRenders();
  const Handle<Camera> camera = GetRenderCamera();
  // The pre-render step also hands the batcher its host, which RenderInstanceBatcher uses, so it
  // has to come before the draw.
  InstanceBatcher_->RreRenderInstanceBatcher(this, camera, GameDeltaTime, GameFrameCount);
  UpdateInstanceColliderManager();
  InstanceBatcher_->RenderInstanceBatcher(camera);
  // Placed between the draw and the next task: earlier, it would take away what is about to be
  // drawn; later, it would run against the worker's filling. False keeps the layer batchers
  // themselves, and with them the indices that items have noted.
  InstanceBatcher_->ClearInstanceBatcher(false);
  // Second half of a handover: the worker marks a finished search as ready to swap, and the swap
  // happens here, with the worker idle.
  AssetInstanceBatcher::SwapFilledSearchRadiusInstances();
  AssetInstanceInfo::UpdateAssetInstanceOutline();
  if (camera) CameraHelper::CollectCameraFrustum(camera);

  // The worker reads ForTask and task_, so both must be complete before DoTask. Settings changed
  // on the main thread afterwards reach the task after this one.
  EngineRenderSettings::CopyForTask();
  task_ = {GameDeltaTime, GameTime, FrameCounter, ApplicationPlaying};
  WorkerThreadQueue::DoTask(*this);
}

void AssetInstanceManager::UpdateHexagonTerrains() {
  // The height is dropped, so a camera that climbs does not carry the boxes away from the ground.
  const Vector3 center(CameraHelper::CameraPosition.x, 0, CameraHelper::CameraPosition.z);
  BlendingTerrainBounds.center = HeightTerrainBounds.center = center;
  HeightTerrains.clear();
  BlendingTerrains.clear();
  const float bunker = EngineRenderSettings::BunkerViewDistance(EngineRenderSettings::LayerCullDistanes);
  for (const Handle<HexagonTerrain>& terrain : Terrains_) {
    if (!terrain) continue;
    // The two tests are independent, so a tile can be in the height list, in the blending list, in
    // both or in neither.
    if (terrain->IntersectsXZ(HeightTerrainBounds)) HeightTerrains.push_back(TexturedTile(*terrain));
    const bool blending = terrain->UpdateTerrainPosition(BlendingTerrainBounds);
    if (blending) BlendingTerrains.push_back(TexturedTile(*terrain));
    // The detail level follows the blending test, so the tiles listed for blending are the ones
    // set to high.
    terrain->UpdateTerrainLOD(blending ? TerrainLOD::LOD_High : TerrainLOD::LOD_LOW);
    terrain->UpdateHexagonTerrain();
    terrain->PostProcessSubsceneManager(bunker);
  }
}

// Entry point on the worker. The cells are filled first, and the batched groups are culled after
// that.
void AssetInstanceManager::RunThreadTask() {
  if (sManager.Get() != this) return;
  VisibleCellsFillInstanceBatcher();
  BatchedGroupRender::UpdateThreadCulling();
}

// Handles one tile completely before the next, which is what lets the scratch lists be shared
// between tiles. With grass, trees and objects all switched off, the whole tile loop is skipped,
// including sub-scenes, sounds and searches, but the statistics are still rebuilt.
void AssetInstanceManager::VisibleCellsFillInstanceBatcher() {
  const bool vegetation = GameGlobalSetting::RenderVegetationGrass ||
                          GameGlobalSetting::RenderVegetationTree ||
                          GameGlobalSetting::RenderVegetationObject;
  ThreadWorkFillTime = ThreadWorkCullTime = 0;
  CullFrameCounter_ = task_.frame;
  if (vegetation) {
    const auto& settings = EngineRenderSettings::ForTask;
    std::span<const float, 9> lod_distances2 = GameGlobalSetting::AssetLODDistance2;
    AssetInstanceBatcher::RenderGrass = GameGlobalSetting::RenderVegetationGrass;
    AssetInstanceBatcher::RenderTree = GameGlobalSetting::RenderVegetationTree;
    AssetInstanceBatcher::RenderObject = GameGlobalSetting::RenderVegetationObject;
    // Uses unscaled time, so searches go on while game time is slowed or paused. After a refresh
    // at 10.0 a task at 10.9 skips it, and one at 11.2 refreshes and stores 11.2, so the interval
    // runs from the actual refresh and not from a fixed grid.
    const bool search = task_.time - SearchUpdateTime > kSearchInterval;
    if (search) SearchUpdateTime = task_.time;

    ResortCenterTerrain();
    PrepareEliminates();
    // With shadows on, cells out of view are kept as far as the shadow distance, since they can
    // still cast into the view. A shadow distance of 80 gives 80, one of 20 gives the minimum of
    // 30, and with shadows off it is 30.
    const float include_radius = settings.MainlightShadowEnable
                                     ? std::max(kMinIncludeRadius, settings.MainlightShadowDistance)
                                     : kMinIncludeRadius;
    const float template_radius =
        LayerDistance(settings.LayerCullDistanes,
                      {GameLayer::LAYER_BUILDING, GameLayer::LAYER_BUILDING_FAR, GameLayer::LAYER_BUNKER,
                       GameLayer::LAYER_BUNKER_FAR, GameLayer::LAYER_TRANSPARENTFX_FAR});

    for (const Handle<HexagonTerrain>& terrain : Terrains_) {
      // A tile without height data is left out before PreprocessCulling, so the calls before and
      // after culling stay paired.
      if (!terrain || !terrain->HeightMapData) continue;
      GameAssetInstances* layer_assets = terrain->GrassDatas.Get();
      const TerrainHeightMap& heightmap = *terrain->HeightMapData;
      terrain->PreprocessCulling();
      if (terrain->UpdateVisible()) {
        const Vector3 position = terrain->TerrainPos;
        const int terrain_id = terrain->GetTerrainID();

        // Cull.
        const auto cull_start = std::chrono::steady_clock::now();
        CellCollection& candidates = *PotentialVisibleTerrainCells;
        terrain->GetVisibleCells(candidates, include_radius);
        for (HexagonCellInfo* candidate : candidates.cells) {
          // Noted before the lookup, so a visible cell without asset data still gets its sub-scene
          // templates further down.
          RealVisibleTerrainCellIDs.push_back(candidate->CellID);
          GameAssetLayerCell* cell = terrain->GetHexagonCell(candidate->CellID);
          if (!cell) continue;
          cell->CheckCellReset(layer_assets);
          HexagonCellInfo* grid = HexagonTerrainHelper::GetCellInfoByIndex(cell->CellIndex);
          if (grid &&
              HexagonTerrainCellHelper::UpdateVisibleHexagonCellLOD(*cell, *grid, position, lod_distances2))
            RealVisibleTerrainCells.push_back(cell);
        }
        // The collection is reused, so it must be empty again before the next tile adds its cells.
        candidates.Clear();
        ArrayHelper::Sort(
            RealVisibleTerrainCells,
            [](const GameAssetLayerCell* a, const GameAssetLayerCell* b) { return a->CompareTo(*b) < 0; });
        terrain->ThreadWorkCullTime = Milliseconds(cull_start);
        ThreadWorkCullTime += terrain->ThreadWorkCullTime;

        // Fill, nearest first.
        const auto fill_start = std::chrono::steady_clock::now();
        // Restarts at 0 for each tile and counts only cells that have grid info, so the SortIDs
        // have no gaps. Its 16 bits keep them unique up to 65,536 cells per tile.
        uint16_t order = 0;
        for (GameAssetLayerCell* cell : RealVisibleTerrainCells) {
          HexagonCellInfo* grid = HexagonTerrainHelper::GetCellInfoByIndex(cell->CellIndex);
          if (!grid) continue;
          grid->SortID = order++;
          HexagonTerrainCellHelper::UpdateFillInstanceBatcher(*layer_assets, *cell, *grid, heightmap,
                                                              *InstanceBatcher_);
        }
        RealVisibleTerrainCells.clear();

        // The templates of the nearer cells.
        for (const int id : RealVisibleTerrainCellIDs) {
          const HexagonCellInfo* grid = HexagonTerrainHelper::GetCellInfoByCellID(id);
          if (!grid) continue;
          const Vector3 corner = grid->GetCorner(0, position);
          // Compares squares and so needs no root. With a radius of 200, a first corner 150 away
          // gives 22,500 against 40,000 and passes. Height is ignored, so a high camera still gets
          // the templates below it.
          if (CameraHelper::DistanceFromCamera2WithoutY(corner) < template_radius * template_radius) {
            SubSceneManager::VisibleSubSceneCellThread(terrain_id, id, GameGlobalSetting::GlobalViewDistance,
                                                       settings.LayerCullDistanes);
          }
        }
        RealVisibleTerrainCellIDs.clear();

        // The cells whose sounds play, and the searches.
        const float search_radius = AssetInstanceBatcher::InstanceSearchRadius();
        CellCollection& near = *RadiuslVisibleTerrainCells;
        // One query serves both purposes, so it takes the larger radius: a search radius of 50
        // asks for 120, one of 150 asks for 150.
        terrain->GetRadiusVisibleCells(near, std::max(search_radius, AUDIO_RADIUS));
        for (HexagonCellInfo* grid : near.cells) {
          // Done before the search test, so the sound cells are updated in every pass over a
          // visible tile and not just once per search interval.
          terrain->AddRadiusVisibleCellID(grid->CellID);
          if (!search || !layer_assets) continue;
          const float reach = grid->OuterRadius + search_radius;
          // The query may reach further than the search, so each cell is tested again, with its
          // own outer radius added. For an outer radius of 10 and a search radius of 50, a cell at
          // 55 is searched and one at exactly 60 is not.
          if (reach <= CameraHelper::DistanceFromCameraWithoutY(grid->GetWorldPosision(position))) continue;
          if (GameAssetLayerCell* cell = terrain->GetHexagonCell(grid->CellID))
            HexagonTerrainCellHelper::UpdateSearchRadiusInstances(*layer_assets, *cell, heightmap,
                                                                  *InstanceBatcher_);
        }
        near.Clear();
        // Covers the template, sound and search passes as well, because the timer has been running
        // since the fill began.
        terrain->ThreadWorkFillTime = Milliseconds(fill_start);
        ThreadWorkFillTime += terrain->ThreadWorkFillTime;
      }
      // Runs for tiles that are not visible too, to match the PreprocessCulling call above.
      terrain->PostprocessCulling();
    }
    // Marked after the last tile, so that a swap hands over results from the whole loop.
    if (search) AssetInstanceBatcher::ThreadMarkSearchRadiusInstancesCanSwap();
  }
  AssetInstanceBatcher::ClearGlobalDebug();
  // Adds up the layers' counters first, since BuildStatistics prints these sums.
  InstanceBatcher_->UpdateInstanceBatcherStats();
  BuildStatistics();
}

// Moves the tile under the camera to the front by a swap, so it is culled and filled first: with
// the camera over C, A B C becomes C B A. If no tile contains the camera, the order and the
// previous CenterTerrain_ both stay.
void AssetInstanceManager::ResortCenterTerrain() {
  for (size_t i = 0; i < Terrains_.size(); ++i) {
    const Handle<HexagonTerrain>& terrain = Terrains_[i];
    if (!terrain || !terrain->ContantPoint(CameraHelper::CameraPosition)) continue;
    // Must come before the swap: terrain refers to the slot, which holds a different tile
    // afterwards.
    CenterTerrain_ = terrain;
    std::swap(Terrains_[0], Terrains_[i]);
    return;
  }
}

void AssetInstanceManager::BuildStatistics() {
  if (!GameGlobalSetting::DebugGameStats || !task_.playing) {
    // Replaced only when there is text to remove, so with statistics off no new string is
    // allocated per task.
    if (!StatsInfo->empty()) StatsInfo = std::make_shared<const std::string>();
    return;
  }
  const AssetInstanceBatcher& batcher = *InstanceBatcher_;
  std::string text;
  fmt::format_to(std::back_inserter(text), "Datches: {} Tris: {:.1f}k \n", batcher.StatsRenderBatches,
                 static_cast<float>(batcher.StatsRenderTris) / 1000);
  fmt::format_to(std::back_inserter(text), "Culling: [{:.2f}/{:.2f}]\n", ThreadWorkCullTime,
                 ThreadWorkFillTime);
  constexpr std::array kKinds{"Grass", "Tree", "Objects"};
  for (size_t type = 0; type < kKinds.size(); ++type) {
    // Shadow count and total come before the dash, the main count and total after it, and the cull
    // time last, as in 10/40-25/100:0.35. The names in kKinds must keep the order of AssetType,
    // whose values index these arrays.
    fmt::format_to(std::back_inserter(text), "{}: {}/{}-{}/{}:{:.2f}\n", kKinds[type],
                   batcher.StatsShadowCounter[type], batcher.StatsShadowTotalCounter[type],
                   batcher.StatsCounter[type], batcher.StatsTotalCounter[type], batcher.StatsCullTime[type]);
  }
  fmt::format_to(std::back_inserter(text), "Collider: {}\n", batcher.ColliderCounter);
  fmt::format_to(std::back_inserter(text), "Eliminates: {}/{}:{:.2f}\n", CachedEliminateRenders().size(),
                 CachedBlockEliminateRenders().size(), eliminate_->EliminatePrepearTime);
  if (CenterTerrain_)
    fmt::format_to(std::back_inserter(text), "Terrain: {}-{}\n", CenterTerrain_->TerrainX,
                   CenterTerrain_->TerrainZ);
  fmt::format_to(std::back_inserter(text), "LOD Percent : {:.2f} %, {}", 0.0f, "");
  // One store, so that the main thread sees the old text or the new one.
  StatsInfo = std::make_shared<const std::string>(std::move(text));
}

void AssetInstanceManager::OnDestroy() {
  // The flag is cleared in OnStart and set again here, so teardown runs at most once per start.
  if (bDestoryed) return;
  bDestoryed = true;
  // Must come first: the task may still be using the batcher, the tiles and the caches released
  // below.
  WorkerThreadQueue::WaitForFinish();
  for (auto& [id, pool] : TypedColliderPools) pool->ReleaseColliderPool();
  TypedColliderPools.clear();
  WorkerThreadQueue::Shotdown();
  SubSceneManager::ReleaseAllSubScenes();
  InstanceBatcher_->DestoryInstanceBatcher();
  ServerInstanceObjects::ClearServerInstanceTemplates();
  AssetInstanceInfo::ClearCachedAssetInstances();
  ObjectOutline::ClearCachedOutlineInstances();
  BatchedGroupRender::DestoryBatchedRenders();
  ReleaseStaticSceneObjects();
  ReleaseEliminateResources();
  terrain_textures_->ReleaseTerrainBlendingResources();
  Terrains_.clear();
}

// Colliders near the player.

void AssetInstanceManager::EnableCollider(const ColliderInfo& Info, const Ref<Mesh>& ColliderMesh) {
  // Pools are keyed by collider mesh and visual mesh together, so the same collider with two
  // visuals gets two pools. Without a collider mesh nothing is enabled.
  if (!ColliderMesh) return;
  const ColliderMeshes meshes(ColliderMesh, Info.ColiderVisual);
  auto found =
      std::ranges::find(TypedColliderPools, meshes, &decltype(TypedColliderPools)::value_type::first);
  if (found == TypedColliderPools.end()) {
    TypedColliderPools.emplace_back(meshes, std::make_unique<AssetTypedColliderPool>(ColliderMesh));
    // emplace_back may have moved the vector's storage, so the iterator is taken afresh.
    found = std::prev(TypedColliderPools.end());
  }
  found->second->EnableCollider(Info);
}

void AssetInstanceManager::UpdateInstanceColliderManager() {
  for (auto& [id, pool] : TypedColliderPools) pool->UpdateTypedColliderPool();
}

const AssetTypedColliderPool* AssetInstanceManager::FindColliderPool(const Ref<Mesh>& ColliderMesh,
                                                                     const Ref<Mesh>& VisualMesh) const {
  const auto found = std::ranges::find(TypedColliderPools, ColliderMeshes(ColliderMesh, VisualMesh),
                                       &decltype(TypedColliderPools)::value_type::first);
  // The pool is held by a unique_ptr, so the pointer outlives growth of the vector and stays good
  // until OnDestroy releases the pools.
  return found == TypedColliderPools.end() ? nullptr : found->second.get();
}

Handle<SceneObject> AssetInstanceManager::GetColliderTransform() { return nullptr; }

void AssetInstanceManager::ReleaseStaticSceneObjects() {}

// Server instances.

void AssetInstanceManager::NewTypedServerInstance(const InstanceStyle& Style,
                                                  const std::shared_ptr<ServerInstanceInfo>& Info) {
  // All three are dereferenced or passed on below, so if one is missing the request is dropped
  // without an error.
  if (!Info || !Style.Info || !Style.Asset) return;
  ServerInstanceObjects::NewTypedServerInstance(*Style.Info, *Info, Info, Style.Asset->Type, Style.Layer(),
                                                Style.Material, Style.MaterialBlock);
}

void AssetInstanceManager::RecycleServerInstance(const std::shared_ptr<ServerInstanceInfo>& Info) {
  ServerInstanceObjects::RecycleServerInstance(Info);
}

void AssetInstanceManager::ForEachLiveServerInstance(
    FunctionRef<void(int64_t, const std::shared_ptr<ServerInstanceInfo>&)> visit) const {
  for (const auto& [id, instance] : AssetInstanceInfo::GetCachedCreatedServerInstances()) {
    // Entries with no instance or no server info are passed over, so visit always gets a non-null
    // pointer.
    if (instance && instance->ServerInstance) visit(id, instance->ServerInstance);
  }
}

}  // namespace qx
