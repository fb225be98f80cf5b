#include "script/lua_resource_loader.h"

#include "core/scene_object_helper.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_loader.h"
#include "resources/resource_manager.h"

namespace qx {
namespace {

LoadResourceCompleteEventHandler Wrap(LuaResourceLoader::CompleteEventHandler onComplete, bool autoInstance) {
  return [onComplete, autoInstance](const std::string& path, const AnyRef& object) {
    if (onComplete) return onComplete(path, object, autoInstance);
    // Its script state has closed meanwhile, and an instance that nobody takes would stay in the scene.
    if (autoInstance) LuaResourceLoader::RecycleResourceInstance(path, object.As<SceneObject>());
  };
}

OrdinalResourceLoader& OrdinalResourceLoaderInstance() {
  static const auto& loader = *new std::shared_ptr(std::make_shared<OrdinalResourceLoader>());
  return *loader;
}

}  // namespace

bool LuaResourceLoader::LoadResource(const TypeInfo* resourceType, std::string_view resourcePath,
                                     CompleteEventHandler onComplete, bool autoInstance,
                                     AutoInstanceClearType clearType, ResourceLoadPriority priority) {
  if (!resourceType || resourcePath.empty() || !onComplete) return false;
  return ResourceLoader::LoadResource(*resourceType, resourcePath, autoInstance, clearType,
                                      Wrap(onComplete, autoInstance), priority);
}

bool LuaResourceLoader::OrdinalLoadingResource(const TypeInfo* resourceType, std::string resourcePath,
                                               std::string defaultPath, CompleteEventHandler onComplete,
                                               bool autoInstance, AutoInstanceClearType clearType,
                                               ResourceLoadPriority priority, bool isTop,
                                               OrdinalResourceLoader* ordinalResourceLoader) {
  if (!resourceType || resourcePath.empty() || !onComplete) return false;
  OrdinalResourceLoader& loader =
      ordinalResourceLoader ? *ordinalResourceLoader : OrdinalResourceLoaderInstance();
  loader.LoadResource(*resourceType,
                      {std::move(resourcePath), std::move(defaultPath), autoInstance, clearType, priority},
                      Wrap(onComplete, autoInstance), isTop);
  return true;
}

AnyRef LuaResourceLoader::LoadResourceSync(
    const TypeInfo* resourceType, std::string_view resourcePath, bool autoInstance,
    AutoInstanceClearType clearType, ResourceLoadPriority /*has no bearing on a load that does not queue*/) {
  if (!resourceType || resourcePath.empty()) return {};
  return ResourceLoader::LoadResourceSync(*resourceType, resourcePath, autoInstance, clearType);
}

void LuaResourceLoader::RecycleResourceInstance(std::string_view resourcePath, Handle<SceneObject> sceneObj) {
  if (!sceneObj) return;
  SceneObjectHelper::CheckRecyclable(sceneObj);
  ResourceManager::CollectResourceInstance(resourcePath, sceneObj);
}

}  // namespace qx
