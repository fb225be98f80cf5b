#pragma once

#include "resources/resource_types.h"

namespace qx {

class OrdinalResourceLoader;
class SceneObject;

// The resource layer's loads with the asset's type as an argument. Each gives false, or nothing, when an
// argument is missing.
struct LuaResourceLoader {
  // `obj` is the asset, or its instance if `autoInstance` was asked for, or missing after a failure.
  using CompleteEventHandler =
      Callback<void(const std::string& resourcePath, const AnyRef& obj, bool autoInstance)>;

  static bool LoadResource(const TypeInfo* resourceType, std::string_view resourcePath,
                           CompleteEventHandler onComplete, bool autoInstance,
                           AutoInstanceClearType clearType, ResourceLoadPriority priority);
  // Completes after the loader's earlier requests. All callers without a loader of their own share one.
  static bool OrdinalLoadingResource(const TypeInfo* resourceType, std::string resourcePath,
                                     std::string defaultPath, CompleteEventHandler onComplete,
                                     bool autoInstance, AutoInstanceClearType clearType,
                                     ResourceLoadPriority priority, bool isTop,
                                     OrdinalResourceLoader* ordinalResourceLoader);
  static AnyRef LoadResourceSync(const TypeInfo* resourceType, std::string_view resourcePath,
                                 bool autoInstance, AutoInstanceClearType clearType,
                                 ResourceLoadPriority priority);
  static void RecycleResourceInstance(std::string_view resourcePath, Handle<SceneObject> sceneObj);
};

}  // namespace qx
