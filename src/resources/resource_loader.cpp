/*
 * Passes a load to the resource manager's instance or plain variant, and hands the answer to the
 * caller together with the path as it was asked for, before any language remap.
 */
#include "resources/resource_loader.h"

#include "resources/resource_manager.h"

namespace qx {

bool ResourceLoader::LoadResource(const TypeInfo& type, std::string_view path, bool autoInstance,
                                  AutoInstanceClearType clearType, Handler callback, Priority priority) {
  // Copies the path, since the caller's view may be gone when a queued load is answered.
  const auto deliver = [path = std::string(path), callback, autoInstance](const AnyRef& object) {
    if (callback) return callback(path, object);
    // Whoever asked is gone, and would leave the instance standing in the scene.
    if (autoInstance) ResourceManager::CollectResourceInstance(object);
  };
  if (autoInstance) {
    ResourceManager::LoadResourceInstance(type, path, deliver, priority, clearType);
  } else {
    ResourceManager::LoadResource(type, path, deliver, priority);
  }
  // Says nothing of the outcome: a failure reaches the callback as no object.
  return true;
}

AnyRef ResourceLoader::LoadResourceSync(const TypeInfo& type, std::string_view path, bool autoInstance,
                                        AutoInstanceClearType clearType) {
  return autoInstance ? ResourceManager::LoadResourceSyncInstance(type, path, clearType)
                      : ResourceManager::LoadResourceSync(type, path);
}

}  // namespace qx
