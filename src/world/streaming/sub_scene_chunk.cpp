#include "world/streaming/sub_scene_chunk.h"

#include "core/services/worker_thread_queue.h"
#include "engine/graphics/texture.h"
#include "render/instances/data/game_asset_instances.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {

SubSceneChunk::SubSceneChunk(const SubSceneIndex& index)
    : SceneIndex(index), base_path_(TileFile::BasePath(SubSceneManager::ActivedMapName, index.X, index.Z)) {}

SubSceneChunk::~SubSceneChunk() {
  ExpireHandles();
  if (!started_) return;
  using Resources = ResourceManager;
  if (RuntimeSceneSerializer) {
    RuntimeSceneSerializer->ReleaseSerializers();
    Resources::ClearResourceFromCache<TerrainAssets>(RuntimeSceneSerializer->TerrainAssetRes);
  }
  Resources::ClearResourceFromCache<SubSceneSerializer>(base_path_ + TileFile::kScene);
  Resources::ClearResourceFromCache<TerrainGround>(base_path_ + TileFile::kTerrain);
  Resources::ClearResourceFromCache<TerrainHeightMap>(base_path_ + TileFile::kHeightMap);
  Resources::ClearResourceFromCache<GameAssetInstances>(base_path_ + TileFile::kGrass);
  for (const char* ending : TileFile::kTextures)
    Resources::ClearResourceFromCache<Texture>(base_path_ + ending);
}

template <class T, class Store>
void SubSceneChunk::Load(const std::string& path, Store store) {
  LoadWorldAsset<T>(path, [chunk = Handle(this), path, store](const Ref<T>& asset) {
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
  Load<SubSceneSerializer>(base_path_ + TileFile::kScene,
                           [](auto& chunk, auto& scene) { chunk.TakeScene(scene); });
  if (SceneIndex.ActorIn) {
    Load<GameAssetInstances>(base_path_ + TileFile::kGrass,
                             [](auto& chunk, auto& grass) { chunk.sources_.grass = grass; });
  }
  Load<TerrainGround>(base_path_ + TileFile::kTerrain,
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
