#pragma once

#include <memory>

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "resources/resource_types.h"

namespace qx {

// Loads assets by path. It merges requests for one path, limits the loads in flight and the callbacks of a
// frame, keeps templates, and parks instances for reuse. Failures are logged and answered with no object.
// Asking for a SceneObject means a Template.
class ResourceManager : public Component {
 public:
  using Priority = ResourceLoadPriority;
  static constexpr int MAX_CALLBACK_COUNT_PER_FRAME = 5;
  // 1, or 4 under the loading screen.
  static int LoadingPriorityFactor();
  // Loads in flight: 3, or 12 under the loading screen.
  static int MAX_LOADING_COUNT_PER_FRAME();

  // Made on first use, and never again once it is destroyed.
  static Handle<ResourceManager> Manager();

  // A cached template or a parked instance is delivered inside the call.
  static void LoadResource(const TypeInfo& type, std::string_view path, ObjectFunctionCallback callback,
                           Priority priority = Priority::Priority_Auto);
  // What LoadResource would deliver inside the call, or none when it would queue a load, fail or find no
  // manager: so that a caller who has the answer at once need not build the request. It changes nothing.
  static AnyRef FindCached(const TypeInfo& type, std::string_view path);
  static void LoadResourceInstance(const TypeInfo& type, std::string_view path,
                                   ObjectFunctionCallback callback,
                                   Priority priority = Priority::Priority_Auto,
                                   AutoInstanceClearType clearType = kDefaultClearType);
  static AnyRef LoadResourceSync(const TypeInfo& type, std::string_view path);
  static AnyRef LoadResourceSyncInstance(const TypeInfo& type, std::string_view path,
                                         AutoInstanceClearType clearType = kDefaultClearType);
  static void ClearResourceFromCache(const TypeInfo& type, std::string_view path);
  // A scene's own bundle in the download cache. The callback gets a SceneBundleRef, and no call on failure.
  static void LoadScene(const std::string& path, std::string name, ObjectFunctionCallback callback);

  template <class T>
  static void LoadResource(std::string_view path, ObjectFunctionCallback callback,
                           Priority priority = Priority::Priority_Auto) {
    LoadResource(TypeOf<T>(), path, std::move(callback), priority);
  }
  template <class T>
  static void LoadResourceInstance(std::string_view path, ObjectFunctionCallback callback,
                                   Priority priority = Priority::Priority_Auto,
                                   AutoInstanceClearType clearType = kDefaultClearType) {
    LoadResourceInstance(TypeOf<T>(), path, std::move(callback), priority, clearType);
  }
  template <class T>
  static Ref<T> LoadResourceSync(std::string_view path) {
    return LoadResourceSync(TypeOf<T>(), path).template Share<T>();
  }
  // An instance of the Template at `path`.
  static Handle<SceneObject> LoadResourceSyncInstance(std::string_view path,
                                                      AutoInstanceClearType clearType = kDefaultClearType);
  template <class T>
  static void ClearResourceFromCache(std::string_view path) {
    ClearResourceFromCache(TypeOf<T>(), path);
  }

  // Parks an instance for the next request of its path. `path` serves for one that the manager did not make;
  // without it such an instance is destroyed, and the result is false.
  static bool CollectResourceInstance(const AnyRef& instance) {
    return CollectResourceInstance({}, instance);
  }
  static bool CollectResourceInstance(std::string_view path, const AnyRef& instance);
  static bool CollectResourceInstance(Handle<SceneObject> instance) {
    return CollectResourceInstance({}, instance);
  }
  static bool CollectResourceInstance(std::string_view path, Handle<SceneObject> instance) {
    return CollectResourceInstance(path, AnyRef::To(instance.Get()));
  }
  static void DestroyResourceInstance(const AnyRef& instance, bool immediate = false);
  static void DestroyResourceInstance(Handle<SceneObject> instance, bool immediate = false) {
    DestroyResourceInstance(AnyRef::To(instance.Get()), immediate);
  }
  // Empty unless the manager made it.
  static std::string GetResourceInstancePath(Handle<SceneObject> instance);
  // Destroyed with the template cache.
  static void AddSceneTmpObject(const AnyRef& object);

  static void ClearByStartSwitchScene();
  static void ClearByStartCollectionUnloadUnusedAssets();
  // Later requests load afresh. What is in use stays as it is.
  static void ForgetTemplates();

  static void SetBackgroundLoadingPriority(bool isUILoading);
  static Priority AutoResourceLoadHighPriority();
  // Waiting requests do not count.
  static int LoadsInFlight();
  static bool IsAsynLoadingResource() { return LoadsInFlight() > 0; }

  static void SetResourceLanguagePathDic(TextMap<std::string> remap);
  static std::string ProcessResourceLanguagePath(std::string_view path);
  // The same, in the remap or in `path`: it lasts until either changes.
  static std::string_view LanguagePathOf(std::string_view path);

  ResourceManager();
  ~ResourceManager() override;
  void Update() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qx
