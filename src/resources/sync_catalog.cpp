/*
 * Wraps the blocking catalogue loads for callers that need an asset, an instance or the whole set
 * of scripts before they go on. Each function finishes its load before it returns, and they share
 * one flag that has to be set first.
 */
#include "resources/sync_catalog.h"

#include "engine/assets/catalogue.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "resources/catalog_resource_manager.h"

namespace qx {
namespace {

void RequireInitialized() {
  if (!SyncCatalog::s_Initialized) throw Error("The synchronous catalogue is not initialised.");
}

}  // namespace

AnyRef SyncCatalog::LoadAsset(const TypeInfo& type, std::string_view key) {
  // Here a missing initialisation is only logged and the load is still tried, while the other two
  // throw.
  if (!s_Initialized) Log::Error("Catalog 未初始化!");
  const auto operation = Catalogue::LoadSync(key, type);
  if (!operation->Succeeded())
    Log::Error("Sync LoadAsset has null result {} Exception: {}", key, operation->ErrorText());
  return AnyRef::To(operation->Result().Get());
}

SceneObject& SyncCatalog::Instantiate(std::string_view key, Handle<SceneObject> parent,
                                      bool instantiateInWorldSpace) {
  RequireInitialized();
  const auto operation = Catalogue::LoadSync(key, TypeOf<Template>());
  const Ref<Template> source = operation->Result<Template>();
  if (!source) throw Error("Sync Instantiate has null result {} Exception: {}", key, operation->ErrorText());
  Catalogue::Release(key);  // The instance holds what it needs.
  // Keeping the world placement matters only under a parent; that case makes the instance free
  // first and then attaches it.
  if (!instantiateInWorldSpace || !parent) return source->Instantiate(parent);
  SceneObject& instance = source->Instantiate();
  instance.SetParent(parent, Keep::World);
  return instance;
}

OrderedMap<std::string, Ref<TextAsset>> SyncCatalog::LoadAllLuaAssets() {
  RequireInitialized();
  OrderedMap<std::string, Ref<TextAsset>> scripts;
  for (const std::string& key : Catalogue::KeysLabelled("Lua")) {
    // A key whose load gives nothing is left out, so the map holds no empty entries.
    if (const auto script = CatalogResourceManager::LoadResourceSync<TextAsset>(key)) scripts[key] = script;
  }
  return scripts;
}

}  // namespace qx
