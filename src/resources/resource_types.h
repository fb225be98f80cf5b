#pragma once

#include <string>

#include "engine/assets/template.h"
#include "engine/base/callback.h"

namespace qx {

enum class ResourceLoadPriority {
  Priority_Auto = -1,  // The global priority.
  Priority_Low = 0,
  Priority_BelowNormal = 1,
  Priority_Normal = 2,
  Priority_High = 4,  // Starts in the next step, whatever is in flight.
};

enum class ResourceAsyncType { ResObj, ABStreaming, ABObj, ABScene, Catalog };

// Whether a clear may unload the asset's bundle.
enum class AssetMode { Scene_Asset, Game_Asset };

// When the manager destroys an instance that it made.
enum class AutoInstanceClearType {
  StartSwitchScene,
  StartCollectionUnloadUnusedAssets,
  ApplicationQuit,
  Max
};
constexpr AutoInstanceClearType kDefaultClearType = AutoInstanceClearType::StartCollectionUnloadUnusedAssets;

// A load answers with an AnyRef, which is false after a failure. The instance of a Template is a scene
// object: `Handle<SceneObject> model = object.As<SceneObject>()`. Everything else is an asset:
// `Ref<Material> material = object.Share<Material>()`. Callers capture whatever context they need.
using ObjectFunctionCallback = Callback<void(const AnyRef& object)>;
// `path` is the one that was asked for, before the language remap.
using LoadResourceCompleteEventHandler = Callback<void(const std::string& path, const AnyRef& object)>;

struct ResourceAsyncTypeHelper {
  static std::string_view ToString(ResourceAsyncType route);
};

}  // namespace qx
