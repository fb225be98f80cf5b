/*
 * Gives one owner an ordered queue of resource work, in which an action starts only when the one
 * before it is over or has been cleared. The templates fill in a ResourceRequest and the type, and
 * end in the two functions that take a TypeInfo. On an idle, enabled loader a request starts
 * inside the call, so its callback may run before the call returns.
 */
#pragma once

#include "resources/ordinal_executor.h"
#include "resources/resource_types.h"

namespace qx {

// The templates below fill this by position, so a field that is added or moved here changes what
// their braces mean.
struct ResourceRequest {
  std::string ResourcePath;
  std::string DefaultResourcePath;  // Loaded if the first path yields nothing.
  // If true, the callback gets an instance, newly made or taken from the parked ones; if false, it
  // gets the shared asset itself.
  bool AutoInstance = true;
  AutoInstanceClearType ClearType = kDefaultClearType;
  ResourceLoadPriority Priority = ResourceLoadPriority::Priority_Auto;
};

// In flight until the owner's callback has run.
class OrdinalLoadResourceAction : public OrdinalExecutorAction {
 public:
  // Throws on an empty path.
  OrdinalLoadResourceAction(const TypeInfo& type, ResourceRequest request,
                            LoadResourceCompleteEventHandler onComplete);
  std::string ToString() const override;

 private:
  // With the callback gone, a late answer takes the branch of ResourceOnLoaded that parks the
  // instance.
  void OnStop() override { ResourceOnLoadedCallback = nullptr; }
  void OnExecute() override;
  void Load(const std::string& path);
  void ResourceOnLoaded(const std::string& path, const AnyRef& object);

  // Held by reference, so the TypeInfo must outlive the action.
  const TypeInfo& type_;
  ResourceRequest request_;
  // True from the start until the default path is tried, which limits the fallback to one attempt.
  bool IsLoadingOriginalRerouce = false;
  LoadResourceCompleteEventHandler ResourceOnLoadedCallback;
};

// One owner's loads, destroys and deferred calls, which take effect in the order of their requests.
class OrdinalResourceLoader : public OrdinalExecutor {
 public:
  using Handler = LoadResourceCompleteEventHandler;

  void LoadResource(const TypeInfo& type, ResourceRequest request, Handler onComplete, bool isTop = false);
  void LoadResourceHighPriority(const TypeInfo& type, ResourceRequest request, Handler onComplete);

  template <class T>
  void LoadResource(std::string path, Handler onComplete) {
    // The default path stays empty, so a failed load goes straight to the callback with no object.
    LoadResource(TypeOf<T>(), {std::move(path)}, std::move(onComplete));
  }
  template <class T>
  void LoadResource(std::string path, std::string defaultPath, Handler onComplete) {
    LoadResource(TypeOf<T>(), {std::move(path), std::move(defaultPath)}, std::move(onComplete));
  }
  template <class T>
  void LoadResource(std::string path, bool autoInstance, AutoInstanceClearType clearType,
                    ResourceLoadPriority priority, bool isTop, Handler onComplete) {
    LoadResource(TypeOf<T>(), {std::move(path), {}, autoInstance, clearType, priority}, std::move(onComplete),
                 isTop);
  }
  template <class T>
  void LoadResourceyHighPriority(std::string path, Handler onComplete) {
    LoadResourceHighPriority(TypeOf<T>(), {std::move(path)}, std::move(onComplete));
  }
  template <class T>
  void LoadResourceyHighPriority(std::string path, std::string defaultPath, Handler onComplete) {
    LoadResourceHighPriority(TypeOf<T>(), {std::move(path), std::move(defaultPath)}, std::move(onComplete));
  }

  // Each waits for its turn. The first two go through the resource manager, the third past it.
  void CollectInstanceResource(AnyRef instance);
  void DestroyAutoInstanceResource(AnyRef instance, bool immediate = false);
  void DestroyResource(AnyRef object, bool immediate = false);
  // The handle is resolved now, at the request, and not when the action's turn comes.
  void CollectInstanceResource(Handle<SceneObject> instance) {
    CollectInstanceResource(AnyRef::To(instance.Get()));
  }
  void DestroyAutoInstanceResource(Handle<SceneObject> instance, bool immediate = false) {
    DestroyAutoInstanceResource(AnyRef::To(instance.Get()), immediate);
  }
  void DestroyResource(Handle<SceneObject> object, bool immediate = false) {
    DestroyResource(AnyRef::To(object.Get()), immediate);
  }
};

// Loads templates in order and delivers an instance of each, since the request keeps AutoInstance
// at its default.
class OrdinalSceneObjectLoader : public OrdinalExecutor {
 public:
  // An empty path is answered with no object.
  void LoadSceneObject(std::string path, LoadResourceCompleteEventHandler onComplete);
};

}  // namespace qx
