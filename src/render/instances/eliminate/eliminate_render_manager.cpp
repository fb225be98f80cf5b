#include "render/instances/eliminate/eliminate_render_manager.h"

#include "engine/scene/scene_object.h"

namespace qx {

void AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender(const std::string& key,
                                                                             const Vector3& position,
                                                                             const Vector3& size) {
  Handle<AssetInstanceEliminateRender>& volume = AssetInstanceEliminateRenderList[key];
  // A key whose volume went with its scene gets a new one.
  if (!volume) {
    volume = GetCache();
    if (!volume)
      volume =
          &SceneObject::Create("AssetInstanceEliminateRender").AddComponent<AssetInstanceEliminateRender>();
  }
  volume->Size = size;
  volume->EliminateIntensity = 1;
  volume->Object().SetPosition(position);
  volume->Eliminate = EliminateType::Eliminate_All;
  volume->SetEnabled(true);
}

void AssetInstanceEliminateRenderManager::RemoveAssetInstanceEliminateRender(const std::string& key) {
  const auto found = AssetInstanceEliminateRenderList.find(key);
  if (found == AssetInstanceEliminateRenderList.end()) return;
  const Handle<AssetInstanceEliminateRender> volume = found->second;
  AssetInstanceEliminateRenderList.erase(found);
  AddCahce(volume);
}

void AssetInstanceEliminateRenderManager::AddCahce(Handle<AssetInstanceEliminateRender> volume) {
  if (!volume) return;
  volume->SetEnabled(false);
  CacheList.push_back(volume);
}

Handle<AssetInstanceEliminateRender> AssetInstanceEliminateRenderManager::GetCache() {
  // Those that went with their scene are of no use.
  while (!CacheList.empty()) {
    const Handle<AssetInstanceEliminateRender> volume = CacheList.front();
    CacheList.pop_front();
    if (volume) return volume;
  }
  return nullptr;
}

void AssetInstanceEliminateRenderManager::Clear() {
  for (const auto& [key, volume] : AssetInstanceEliminateRenderList) {
    if (volume) volume->Object().Destroy();
  }
  AssetInstanceEliminateRenderList.clear();
  for (const auto& volume : CacheList) {
    if (volume) volume->Object().Destroy();
  }
  CacheList.clear();
}

Handle<AssetInstanceEliminateRender> AssetInstanceEliminateRenderManager::Find(const std::string& key) {
  const auto* volume = FindValue(AssetInstanceEliminateRenderList, key);
  return volume ? *volume : nullptr;
}

}  // namespace qx
