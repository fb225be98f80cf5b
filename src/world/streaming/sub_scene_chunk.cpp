#include "world/streaming/sub_scene_chunk.h"

#include "core/services/worker_thread_queue.h"
#include "engine/graphics/texture.h"
#include "render/instances/data/game_asset_instances.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {

SubSceneChunk::SubSceneChunk(const SubSceneIndex& index)
    : SceneIndex(index),
      base_path_(TileFile::BasePath<PoolText>(SubSceneManager::ActivedMapName, index.X, index.Z)) {}

SubSceneChunk::~SubSceneChunk() {
  ExpireHandles();
  if (!started_) return;
  using Resources = ResourceManager;
  if (RuntimeSceneSerializer) {
    RuntimeSceneSerializer->ReleaseSerializers();
    Resources::ClearResourceFromCache<TerrainAssets>(RuntimeSceneSerializer->TerrainAssetRes);
  }
  // Each tile that goes clears nine paths, made in one text that keeps its room. Clearing never comes back
  // here, and reads the path only while it clears.
  static std::string& path = *new std::string;
  const auto at = [&](const char* ending) -> const std::string& {
    return path.assign(base_path_).append(ending);
  };
  Resources::ClearResourceFromCache<SubSceneSerializer>(at(TileFile::kScene));
  Resources::ClearResourceFromCache<TerrainGround>(at(TileFile::kTerrain));
  Resources::ClearResourceFromCache<TerrainHeightMap>(at(TileFile::kHeightMap));
  Resources::ClearResourceFromCache<GameAssetInstances>(at(TileFile::kGrass));
  for (const char* ending : TileFile::kTextures) Resources::ClearResourceFromCache<Texture>(at(ending));
}

template <class T, class Store>
void SubSceneChunk::Load(std::string_view path, Store store) {
  LoadWorldAsset<T>(path, [chunk = Handle(this), path = PoolText(path), store](const Ref<T>& asset) {
    if (!chunk) return ResourceManager::ClearResourceFromCache<T>(path);
    store(*chunk, asset);
    chunk->LoadSubSceneFinished();
  });
}

void SubSceneChunk::LoadSubSceneStart() {
  started_ = true;
  sources_.base_path = base_path_;
  // All are counted first, because a cached asset answers at once.
  ResLoadTag = SceneIndex.ActorIn ? 3 : 2;
  // The paths are made in one text that keeps its room: a load reads it only while it is asked for, and what
  // answers at once makes its own.
  static std::string& path = *new std::string;
  const auto at = [&](const char* ending) -> const std::string& {
    return path.assign(base_path_).append(ending);
  };
  Load<SubSceneSerializer>(at(TileFile::kScene), [](auto& chunk, auto& scene) { chunk.TakeScene(scene); });
  if (SceneIndex.ActorIn) {
    Load<GameAssetInstances>(at(TileFile::kGrass),
                             [](auto& chunk, auto& grass) { chunk.sources_.grass = grass; });
  }
  Load<TerrainGround>(at(TileFile::kTerrain),
                      [](auto& chunk, auto& ground) { chunk.sources_.ground = ground; });
}

void SubSceneChunk::TakeScene(const Ref<SubSceneSerializer>& scene) {
  RuntimeSceneSerializer = scene;
  SubsceneResourceNotFound = !scene;
  if (!scene || scene->TerrainAssetRes.empty()) return;
  ++ResLoadTag;
  Load<TerrainAssets>(scene->TerrainAssetRes,
                      [](auto& chunk, auto& assets) { chunk.sources_.assets = assets; });
}

void SubSceneChunk::LoadSubSceneFinished() {
  // The render worker asks every tile whether it is built.
  WorkerThreadQueue::WaitForFinish();
  SubSceneManager::UpdateLoadingProgress(SubSceneManager::kProgressPerAsset);
  if (--ResLoadTag < 1 && RuntimeSceneSerializer) RuntimeSceneSerializer->Deserialize(std::move(sources_));
}

bool SubSceneChunk::IsSubSceneLoadFinished(bool with_preloaded_templates) const {
  const SubSceneSerializer* tile = Tile();
  return tile ? !with_preloaded_templates || tile->IsPreTemplateLoadFinished() : SubsceneResourceNotFound;
}

}  // namespace qx
