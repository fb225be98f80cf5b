/*
 * Streams the map's tiles around the player and answers questions about them by place or terrain
 * id. PrepearInitSubScenes sets the world centre and the first window of tiles;
 * UpdateSubSceneManager then loads them, fires the finish callback once they are ready, and from
 * there on moves the window with the player. The state lives in one Streamer, which owns the
 * chunks and sketches. The worker thread reads it too, so calls that change tiles wait for that
 * thread first.
 */
#include "world/streaming/sub_scene_manager.h"

#include "core/game_layer.h"
#include "core/services/worker_thread_queue.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/asset_instance_manager.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "resources/resource_manager.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_chunk.h"
#include "world/streaming/sub_scene_sketch.h"
#include "world/streaming/template_instance_pool.h"
#include "world/streaming/tile_window.h"

namespace qx {
namespace {

// Both grow under the loading screen, where nobody minds a long frame.
size_t SCENE_LOADING_COUNT() { return ResourceManager::LoadingPriorityFactor(); }
// With a loading factor of 2, two tiles may load at the same time and ten template instances are
// made in one update.
size_t MAX_LOAD_COUNT_PER_FRAME() { return SCENE_LOADING_COUNT() * 5; }

// Only the terrain id is compared, so a tile still matches when its other flags differ.
bool Holds(std::span<const SubSceneIndex> tiles, const SubSceneIndex& wanted) {
  return std::ranges::find(tiles, wanted.TerrainID(), &SubSceneIndex::TerrainID) != tiles.end();
}

// Where the player will stand.
float SampleInitHeight(const Vector3& position) {
  using L = GameLayer;
  // The ray runs from 1000 above the position to 1000 below it. Ground at 42 gives 42.1, a little
  // clearance; a miss keeps the given height.
  const auto hit = Physics::Raycast(
      {position + kUp * 1000.0f, kDown}, 2000,
      MaskOf(L::LAYER_TREEAIN, L::LAYER_OBJECT, L::LAYER_BUNKER, L::LAYER_BUNKER_FAR), Triggers::Ignore);
  return hit ? hit->point.y + 0.1f : position.y;
}

struct Streamer {
  SubSceneChunk* Find(int terrain_id) const {
    for (const auto& chunk : ActivedSubScenes) {
      if (chunk->SceneIndex.TerrainID() == terrain_id) return chunk.get();
    }
    return nullptr;
  }

  bool IsLoaded(const SubSceneIndex& tile) const {
    const SubSceneChunk* chunk = Find(tile.TerrainID());
    return chunk && chunk->IsSubSceneLoadFinished();
  }

  // True for an empty list, so a start where no tile is wanted finishes without waiting.
  bool AreAllLoaded(bool with_preloaded_templates) const {
    return std::ranges::all_of(ActivedSubScenes, [&](auto& chunk) {
      return chunk->IsSubSceneLoadFinished(with_preloaded_templates);
    });
  }

  void UpdateLoadTemplateInstances() {
    for (size_t count = MAX_LOAD_COUNT_PER_FRAME(); count > 0 && !VisibleTemplateInstances.empty(); --count) {
      // A copy, because the entry is erased before it is used and a reference would then point at
      // its successor.
      const VisibleRecord next = VisibleTemplateInstances.front();
      VisibleTemplateInstances.erase(VisibleTemplateInstances.begin());
      SubSceneTemplateInstancesLoader::LoadTemplateInstance(*next.tile, *next.record, false);
    }
  }

  void UpdateSubSceneVisible(const Vector3& position) {
    const Vector3 server = Flattened(SubSceneManager::ClientToServerPosition(position));
    // FromSize takes the full width, hence the factor 2: a load distance of 300 reaches 300 to
    // either side.
    ChunkInnerBound = Bounds::FromSize(server, Vector3(2 * SubSceneManager::GlobalSubSceneLoadDistance));
    ChunkOuterBound = Bounds::FromSize(server, Vector3(2 * SubSceneManager::GlobalSubSceneReleaseDistance));
    CollectVisibleSubScenes(server, visible);
    ReleaseTilesBut(visible);
    for (const SubSceneIndex& tile : visible) {
      // A window tile without LoadSubScene is kept if it is already there, but is not a reason to
      // load it. This stops tiles at the edge from being loaded and dropped over and over.
      if (!tile.LoadSubScene || Find(tile.TerrainID())) continue;
      ActivedSubScenes.push_back(std::make_unique<SubSceneChunk>(tile));
      PedingLoadingSubScenes.emplace_back(*ActivedSubScenes.back());
    }

    // This follows the changes to the tiles, because the choice of sketches depends on which tiles
    // are loaded now.
    CollectSketches(
        visible, [this](const SubSceneIndex& tile) { return IsLoaded(tile); }, sketched);
    std::erase_if(ActivedSceneSketches,
                  [&](const auto& sketch) { return !Holds(sketched, sketch->SceneIndex); });
    for (const SubSceneIndex& tile : sketched) {
      const auto shows_it = [&](auto& sketch) { return sketch->SceneIndex.TerrainID() == tile.TerrainID(); };
      if (std::ranges::none_of(ActivedSceneSketches, shows_it))
        ActivedSceneSketches.push_back(std::make_unique<SubSceneSketch>(tile));
    }
  }

  void ReleaseTilesBut(std::span<const SubSceneIndex> kept) {
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = ActivedSubScenes.size(); i-- > 0;) {
      if (Holds(kept, ActivedSubScenes[i]->SceneIndex)) continue;
      // It leaves the list before it goes, because its objects ask the streamer for tiles as they go.
      const std::unique_ptr<SubSceneChunk> chunk = std::move(ActivedSubScenes[i]);
      ActivedSubScenes.erase(ActivedSubScenes.begin() + i);
      // Queued template records point into the tile, so they go before the chunk is destroyed at
      // the end of this pass.
      std::erase_if(VisibleTemplateInstances, [&](const auto& entry) { return entry.tile == chunk->Tile(); });
    }
  }

  void UpdateLoadingSubScenes() {
    // A tile released while it waited has left a null handle here.
    std::erase(PedingLoadingSubScenes, nullptr);
    // One call starts at most one tile, even if there is room for more.
    if (RealityLoadingSubScenes.size() < SCENE_LOADING_COUNT() && !PedingLoadingSubScenes.empty()) {
      RealityLoadingSubScenes.push_back(PedingLoadingSubScenes.front());
      PedingLoadingSubScenes.erase(PedingLoadingSubScenes.begin());
      RealityLoadingSubScenes.back()->LoadSubSceneStart();
    }
    std::erase_if(RealityLoadingSubScenes,
                  [](auto& chunk) { return !chunk || chunk->IsSubSceneLoadFinished(); });
  }

  void CheckPrepeardActiveScenes() {
    if (!AreAllLoaded(true)) return;
    // The colliders just placed must be known to physics before SampleInitHeight casts its ray.
    Physics::SyncTransforms();
    // Set before the callback, which may begin another initial load and clear it again. Setting it
    // afterwards would mark that new load as ready.
    SceneManagerReady = true;
    TriggerActiveSceneFinishCallback();
  }

  // The ground is sampled where the world was started, not where the player happens to be: until the
  // callback has put him there, he may still stand where he was before a teleport.
  void TriggerActiveSceneFinishCallback() {
    // Taken first, because the callback may start the next initial load.
    const SubSceneManager::FinishCallback finished = std::exchange(ActiveScenesFinishCallback, {});
    if (!finished) return;
    sLoadingProgress = 1;
    const Vector3 position = SubSceneManager::ServerToClientPosition(StartPosition);
    const float height = SampleInitHeight(position);
    Guarded([&] {
      finished(SubSceneManager::ClientToServerPosition({position.x, height, position.z}), height);
    });
  }

  std::vector<std::unique_ptr<SubSceneChunk>> ActivedSubScenes;
  // These handles do not own the chunks. ActivedSubScenes does, and a destroyed chunk turns its
  // handles null.
  std::vector<Handle<SubSceneChunk>> PedingLoadingSubScenes, RealityLoadingSubScenes;
  std::vector<std::unique_ptr<SubSceneSketch>> ActivedSceneSketches;
  std::vector<SubSceneIndex> visible, sketched;
  std::vector<VisibleRecord> VisibleTemplateInstances;
  SubSceneManager::FinishCallback ActiveScenesFinishCallback;
  Vector3 StartPosition;  // Server coordinates.
  Bounds ChunkInnerBound, ChunkOuterBound;
  bool SceneManagerReady = false;
  int FrameCounter = 0;
  // The step is one tile's share of the progress bar.
  float sLoadingProgress = 0, sLoadingSetp = 0;
};

Streamer& streamer = *new Streamer;

SubSceneSerializer* TileAt(const Vector3& server_position) {
  const Vector2Int at = SubSceneManager::GetTerrainXZIndex(server_position);
  return SubSceneManager::FindTile(HTerrainID::GetTerrainID(at.x, at.y));
}

}  // namespace

void SubSceneManager::UpdateSubSceneManager(const Vector3& position) {
  // The worker appends to VisibleTemplateInstances, so it must be idle before the list is drained
  // and tiles change.
  WorkerThreadQueue::WaitForFinish();
  streamer.UpdateLoadTemplateInstances();
  if (ActivedMapName.empty()) {
    streamer.TriggerActiveSceneFinishCallback();
  } else if (!streamer.SceneManagerReady) {
    // The window stays where PrepearInitSubScenes put it until the first tiles are ready.
    streamer.CheckPrepeardActiveScenes();
  } else if (std::exchange(streamer.FrameCounter, Time::FrameCount()) != Time::FrameCount()) {
    streamer.UpdateSubSceneVisible(position);
  }
  streamer.UpdateLoadingSubScenes();
  TemplateInstancePool::UpdateTemplateInstancePool();
}

bool SubSceneManager::MayEnterAt(const Vector3& position) {
  if (IsFinite(position)) return true;
  Log::Error("the world cannot be entered at {}", position);
  return false;
}

void SubSceneManager::PrepearInitSubScenes(const Vector3& position, const Vector3& direction,
                                           FinishCallback finished) {
  // A refused position changes nothing, and finished is then not called.
  if (!MayEnterAt(position)) return;
  WorkerThreadQueue::WaitForFinish();
  const bool streams = !ActivedMapName.empty();
  // Kept for the shift of the models below. When the centre moves from x 100 to x 500, they are
  // moved by -400.
  const Vector3 old_center = DynamicWorldCenter;
  if (streams) {
    DynamicWorldCenter = Flattened(position);
    Log::Info("World Center Init......{}", DynamicWorldCenter);
  }
  CameraHelper::ResetCameraPosition(direction);
  // This conversion needs the new centre, so it comes after the assignment above.
  const Vector3 player = GameGlobalSetting::PlayerPosition = ServerToClientPosition(position);
  AssetInstanceManager::Manager();
  streamer.SceneManagerReady = false;
  streamer.ActiveScenesFinishCallback = std::move(finished);
  streamer.StartPosition = position;
  streamer.sLoadingProgress = 0;
  // Without a map nothing has to load, so the callback fires right here. That is why the callback
  // and start position are stored first.
  streams ? streamer.UpdateSubSceneVisible(player) : streamer.TriggerActiveSceneFinishCallback();
  const auto wanted = std::ranges::count(streamer.visible, true, &SubSceneIndex::LoadSubScene);
  // Four wanted tiles give a step of 0.25. The lower limit of 1 avoids dividing by zero when none
  // is wanted.
  streamer.sLoadingSetp = 1 / std::max(1.0f, static_cast<float>(wanted));

  AssetInstanceInfo::ResetAssetInstances();
  // Tiles and sketches that survive from before were laid out around the old centre and have to be
  // placed anew.
  for (const auto& chunk : streamer.ActivedSubScenes) {
    if (SubSceneSerializer* tile = chunk->Tile()) tile->ResetSubSceneSerialzer();
  }
  for (const auto& sketch : streamer.ActivedSceneSketches) sketch->ResetSceneSketch();
  UnitManager::MoveModelsWithWorldCenter(old_center - DynamicWorldCenter);
  Physics::SyncTransforms();
}

void SubSceneManager::ReleaseAllSubScenes() {
  WorkerThreadQueue::WaitForFinish();
  // The tiles go one at a time, as ReleaseTilesBut takes a chunk off the list before destroying
  // it. Assigning an empty Streamer first would destroy them while still listed. The sketch
  // material goes after the sketches that the assignment removes.
  streamer.ReleaseTilesBut({});
  TemplateInstancePool::ClearTemplateInstancePool();
  streamer = {};
  SubSceneSketch::ReleaseSketchMaterial();
  DynamicWorldCenter = kZero;
  ActivedMapName.clear();
}

// Expects exactly three parts, so "Terrain_12_7" gives (12, 7), while a further underscore in the
// prefix makes it fail.
std::optional<Vector2Int> SubSceneManager::ParseTerrainXZIndex(std::string_view name) {
  if (const auto parts = Split(name, '_'); parts.size() == 3) {
    const auto x = ParseNumber<int>(parts[1]), z = ParseNumber<int>(parts[2]);
    if (x && z) return Vector2Int(*x, *z);
  }
  Log::Error("Parse Terrain Index Error : {}", name);
  return std::nullopt;
}

bool SubSceneManager::IsSubSceneInitLoading() {
  // The waiting callback is the only sign of an initial load, so one started with an empty
  // callback is not reported.
  return static_cast<bool>(streamer.ActiveScenesFinishCallback);
}
bool SubSceneManager::IsAnySubSceneIsLoading() { return !streamer.AreAllLoaded(false); }
float SubSceneManager::GetLoadingProgress() { return streamer.sLoadingProgress; }
std::span<const SubSceneIndex> SubSceneManager::GetVisibleSubSceneIndexs() { return streamer.visible; }
Bounds SubSceneManager::GetChunkInnerBound() { return streamer.ChunkInnerBound; }
Bounds SubSceneManager::GetChunkOuterBound() { return streamer.ChunkOuterBound; }

void SubSceneManager::UpdateLoadingProgress(float amount) {
  // Tiles that stream in later add to this as well, so the sum is clamped at 1.
  streamer.sLoadingProgress = Clamp01(streamer.sLoadingProgress + streamer.sLoadingSetp * amount);
}

bool SubSceneManager::IsSubScenesResetNeedLoading(const Vector3& position) {
  std::vector<SubSceneIndex> tiles;
  // The position is passed on unconverted, so it must be in server coordinates.
  CollectVisibleSubScenes(position, tiles);
  return std::ranges::any_of(tiles, [](const SubSceneIndex& tile) {
    return (tile.LoadSubScene || streamer.Find(tile.TerrainID())) && !streamer.IsLoaded(tile);
  });
}

bool SubSceneManager::IsSubSceneLoaded(const Vector3& position) {
  const SubSceneSerializer* tile = TileAt(position);
  // A hole in the map is not loaded by this measure, although IsSubSceneLoadFinished counts it as
  // finished.
  return tile && tile->IsHeightMapLoaded();
}

std::optional<int> SubSceneManager::SampleTerrainType(const Vector3& position) {
  const SubSceneSerializer* tile = TileAt(position);
  return tile ? tile->SampleTerrainType(ServerToClientPosition(position)) : std::nullopt;
}

float SubSceneManager::SampleSubSceneTerrainHeight(const Vector3& position) {
  const SubSceneSerializer* tile = TileAt(position);
  return tile ? tile->SampleTerrainHeight(ServerToClientPosition(position)) : position.y;
}

Handle<HexagonTerrain> SubSceneManager::GetSubSceneHexagonTerrain(const Vector3& client_position) {
  // Unlike the samplers above, this takes a client position.
  const SubSceneSerializer* tile = TileAt(ClientToServerPosition(client_position));
  return tile ? tile->Terrain : nullptr;
}

SubSceneSerializer* SubSceneManager::FindTile(int terrain_id) {
  const SubSceneChunk* chunk = streamer.Find(terrain_id);
  // Null for a tile still loading as well as for an unknown id.
  return chunk ? chunk->Tile() : nullptr;
}

void SubSceneManager::SetSubSceneVisible(int terrain_id, bool visible) {
  if (SubSceneSerializer* tile = FindTile(terrain_id)) tile->batched_cells.SetActive(visible);
}

void SubSceneManager::SetSubSceneAudioActive(int terrain_id, std::span<const std::pair<int, bool>> cells) {
  SubSceneSerializer* tile = FindTile(terrain_id);
  if (!tile) return;
  for (const auto& [cell_id, active] : cells) tile->ActiveAudio(cell_id, active);
}

bool SubSceneManager::GetSubSceneCullingGroupState(int terrain_id) {
  const SubSceneSerializer* tile = FindTile(terrain_id);
  return tile && tile->batched_cells.IsWatching();
}

int SubSceneManager::GetSubSceneCullingGroupCount(int terrain_id) {
  const SubSceneSerializer* tile = FindTile(terrain_id);
  return tile ? tile->batched_cells.Count() : 0;
}

void SubSceneManager::VisibleSubSceneCellThread(int terrain_id, int cell_id, float view_distance,
                                                std::span<const float> layer_distances) {
  if (SubSceneSerializer* tile = FindTile(terrain_id)) {
    // This adds to the list without a lock. It relies on the main thread waiting for the worker
    // before touching the list.
    tile->TemplateInstances.PrepearForVisibleThread(cell_id, *tile, streamer.VisibleTemplateInstances,
                                                    view_distance, layer_distances);
  }
}

}  // namespace qx
