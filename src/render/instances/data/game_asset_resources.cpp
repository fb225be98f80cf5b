/*
 * Holds the one installed GameAssetResources and answers lookups by asset GUID. The resource comes
 * either from ConfigGameAssetResource or from the load that Manager starts; both end in Install,
 * which also fills a map from GUID to item id. Whichever arrives first stays. GetItemIDByAssetGUID
 * reads only the map, while GetGameAssetInfo goes through Manager and searches the collections
 * themselves.
 */
#include "render/instances/data/game_asset_resources.h"

#include "core/services/worker_thread_queue.h"
#include "engine/base/log.h"
#include "engine/reflection/declare.h"
#include "resources/resource_manager.h"

namespace qx {
namespace {

struct Installed {
  Ref<GameAssetResources> resource;
  std::unordered_map<int32_t, int> item_ids;  // By the asset's GUID.
  bool was_requested = false;
};
// Never deleted, so no destructor drops the resource or the map while the program shuts down.
Installed& installed = *new Installed;

// Runs at most once, since both callers turn back when a resource is installed. That is why the
// map needs no clearing.
void Install(Ref<GameAssetResources> resource) {
  WorkerThreadQueue::WaitForFinish();  // The render task reads the item ids.
  installed.resource = std::move(resource);
  for (const Ref<GameAssets>& collection : installed.resource->GameAssets) {
    if (!collection) continue;
    // Of two assets with the same GUID the first is kept, which is also the one that
    // GetGameAssetInfo finds. Later changes to a collection do not reach the map.
    for (const AssetInfo& info : collection->Assets)
      installed.item_ids.try_emplace(info.AssetGUID(), info.ItemID);
  }
}

// ConfigGameAssetResource may have installed a resource while the load was under way, and the
// loaded one is then ignored.
void OnResourceLoaded(const AnyRef& object) {
  if (installed.resource) return;
  if (const Ref<GameAssetResources> resource = object.Share<GameAssetResources>()) return Install(resource);
  Log::Error("GameAssetReource not Found : {0}", GameAssetResources::ResourcePath);
}

}  // namespace

QX_TYPE(GameAssetResources, DataAsset) {
  type.Field("GameAssets", &GameAssetResources::GameAssets);
  type.Field("GamGlobalTreeWindParameters", &GameAssetResources::GamGlobalTreeWindParameters);
  type.Field("GamGlobalGrassWindParameters", &GameAssetResources::GamGlobalGrassWindParameters);
  type.Field("GlobalViewDistance", &GameAssetResources::GlobalViewDistance);
  type.Field("VegetationShadowDistance", &GameAssetResources::VegetationShadowDistance);
  type.Field("VegetationShadowLODFactor", &GameAssetResources::VegetationShadowLODFactor);
  type.Field("LOD0DistanceParameters", &GameAssetResources::LOD0DistanceParameters);
  type.Field("LOD1DistanceParameters", &GameAssetResources::LOD1DistanceParameters);
  type.Field("LOD2DistanceParameters", &GameAssetResources::LOD2DistanceParameters);
  type.Field("CharactorLODParameters", &GameAssetResources::CharactorLODParameters);
  type.Field("MonsterLODParameters", &GameAssetResources::MonsterLODParameters);
  type.Field("DebugSceneStreaming", &GameAssetResources::DebugSceneStreaming);
  type.Field("DebugSceneCulling", &GameAssetResources::DebugSceneCulling);
  type.Field("DebugSceneCullingID", &GameAssetResources::DebugSceneCullingID);
  type.Field("DebugDrawHexagonTerrain", &GameAssetResources::DebugDrawHexagonTerrain);
  type.Field("DebugDrawOctreeTerrain", &GameAssetResources::DebugDrawOctreeTerrain);
  type.Field("DebugDrawGrassLOD", &GameAssetResources::DebugDrawGrassLOD);
  type.Field("DebugDrawTreeLOD", &GameAssetResources::DebugDrawTreeLOD);
  type.Field("DebugDrawObjectLOD", &GameAssetResources::DebugDrawObjectLOD);
  type.Field("DebugDrawShadow", &GameAssetResources::DebugDrawShadow);
  type.Field("DebugDrawGrassColor", &GameAssetResources::DebugDrawGrassColor);
  type.Field("DebugDrawTreeColor", &GameAssetResources::DebugDrawTreeColor);
  type.Field("DebugDrawObjectColor", &GameAssetResources::DebugDrawObjectColor);
  type.Field("DebugDrawShadowColor", &GameAssetResources::DebugDrawShadowColor);
}

Ref<GameAssetResources> GameAssetResources::Manager() {
  // The mark is set before the load starts, so only one call ever starts it. The resource is read
  // again at the return, so a load that calls back at once already counts.
  if (!installed.resource && !std::exchange(installed.was_requested, true)) {
    Log::Info("Runtime Load GameAssetResource : {0}", ResourcePath);
    ResourceManager::LoadResource<GameAssetResources>(ResourcePath, &OnResourceLoaded);
  }
  return installed.resource;
}

void GameAssetResources::ConfigGameAssetResource(Ref<GameAssetResources> resource) {
  // A null resource changes nothing and leaves Manager free to load one.
  if (installed.resource || !resource) return;
  Log::Info("Config GameAssetResource : {0}", resource->Name());
  Install(std::move(resource));
}

// Does not start the load, so each GUID gives -1 until Install has run.
int GameAssetResources::GetItemIDByAssetGUID(int32_t guid) {
  const int* item_id = FindValue(installed.item_ids, guid);
  return item_id ? *item_id : -1;
}

AssetInfo* GameAssetResources::GetGameAssetInfo(int32_t guid, Ref<qx::GameAssets>& collection) {
  // Cleared first, so that a null result does not leave the caller holding a collection from an
  // earlier search.
  collection = nullptr;
  const Ref<GameAssetResources> resource = Manager();
  if (!resource) return nullptr;
  for (const Ref<qx::GameAssets>& candidate : resource->GameAssets) {
    if (AssetInfo* info = candidate ? candidate->GetAssetByGUID(guid) : nullptr) {
      collection = candidate;
      return info;
    }
  }
  return nullptr;
}

}  // namespace qx
