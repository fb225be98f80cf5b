/*
 * Answers requests for assets by path, from a template cache, from parked instances or by a load.
 * A path goes through the language remap first, and the caches are keyed by the result.
 * LoadResource answers at once from the cache or leaves the request to the load queue, which
 * Update steps. The instance variants look for a parked instance, and failing that load the
 * template and make an instance of it. The shared State lives in the manager and goes with it, so
 * callers must be ready for State::Get to return null.
 */
#include "resources/resource_manager.h"

#include "engine/assets/background_loading.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "resources/asset_bundle_manager.h"
#include "resources/catalog_resource_manager.h"
#include "resources/instance_cache.h"
#include "resources/load_queue.h"
#include "resources/resources_path_helper.h"

namespace qx {
namespace {

constexpr int kLoadsInFlight = 3;
// Nobody minds a long frame under the loading screen.
constexpr int kLoadingScreenFactor = 4;

Handle<ResourceManager> sResourceMgr;
bool sIsUILoading = false;
// Never deleted, so it can still be read while other statics are being destroyed at exit.
TextMap<std::string>& ResourceLanguagePathDic = *new TextMap<std::string>;

const TypeInfo& AssetTypeFor(const TypeInfo& type) {
  return &type == &TypeOf<SceneObject>() ? TypeOf<Template>() : type;
}

void LogLoadFailure(const TypeInfo& type, std::string_view path, const std::exception& error) {
  Log::Error("[Resource Load] LoadResource Failed <{}> {}", type.name, path);
  Log::Error("{}", error.what());
}

}  // namespace

struct ResourceManager::State {
  // Null once the manager has been destroyed.
  static State* Get() {
    const Handle manager = Manager();
    return manager ? manager->state_.get() : nullptr;
  }

  // Forgets a template that someone has destroyed, so that it is loaded again.
  AnyRef Cached(std::string_view path) {
    const AnyRef* cached = FindValue(loads.sCachedResourceTemplate, path);
    if (!cached) return {};
    // Entries must be Assets, as the result of As is used without a test.
    if (!cached->As<Asset>()->IsDestroyed()) return *cached;
    loads.ForgetCached(path);
    return {};
  }

  LoadQueue loads;
  AssetBundleManager mBundleManager;
  InstanceCache instances{
      SceneObject::Create("_ResourceCachedInstanceParent_", Scenes::Persistent().Holder())};
  std::vector<AnyRef> mSceneTmpObjects;
};

// Defined here, where State is complete, because the unique_ptr has to be able to delete it.
ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

Handle<ResourceManager> ResourceManager::Manager() {
  // IsBound stays true after the manager is destroyed, while the handle itself then tests false.
  // Testing the handle here would make a second manager when something asks for it during
  // shutdown.
  if (!sResourceMgr.Life().IsBound()) {
    sResourceMgr = CreatePersistent<ResourceManager>("_ResourceMgr_");
    sResourceMgr->state_ = std::make_unique<State>();
    Log::Info("[Resource] Assetbundle Cached Path : {}", ResourcesPathHelper::GetResourceCacheRootPath());
  }
  return sResourceMgr;
}

// The limit is read anew each time, so a change of the loading screen takes effect at the next
// step.
void ResourceManager::Update() { state_->loads.Step(MAX_LOADING_COUNT_PER_FRAME()); }

int ResourceManager::LoadingPriorityFactor() { return sIsUILoading ? kLoadingScreenFactor : 1; }
int ResourceManager::MAX_LOADING_COUNT_PER_FRAME() { return kLoadsInFlight * LoadingPriorityFactor(); }

void ResourceManager::LoadResource(const TypeInfo& wanted, std::string_view given,
                                   ObjectFunctionCallback callback, Priority priority) {
  State* state = State::Get();
  if (!state) {
    Log::Error("[Resource Load] ResourceManager Destoryed : {}", given);
    return callback({});
  }
  const TypeInfo& type = AssetTypeFor(wanted);
  // Loads come by the hundred as the player crosses into new ground, so the path is in blocks of the pool.
  const PoolText path(LanguagePathOf(given));
  try {
    if (path.empty()) return callback({});
    // Held by value, because a callback that clears the cache would leave a pointer into it
    // dangling.
    if (const AnyRef cached = state->Cached(path)) {
      // Goes to the handler below, so a path that is cached as another type is answered with no
      // object and logged.
      if (!cached.As(type)) throw Error("it has been loaded as {}", cached.type->name);
      return callback(cached);
    }
    state->loads.Request(type, path, callback, priority);
  } catch (const std::exception& error) {
    // A callback that threw on the cached object is called a second time here, now with none.
    Guarded([&] { callback({}); });
    LogLoadFailure(type, path, error);
  }
}

AnyRef ResourceManager::FindCached(const TypeInfo& wanted, std::string_view given) {
  State* state = State::Get();
  if (!state || given.empty()) return {};
  const std::string* replacement = FindValue(ResourceLanguagePathDic, given);
  const std::string_view path = replacement ? std::string_view(*replacement) : given;
  const AnyRef* cached = path.empty() ? nullptr : FindValue(state->loads.sCachedResourceTemplate, path);
  // A destroyed one is left for the load to forget.
  if (!cached || cached->As<Asset>()->IsDestroyed() || !cached->As(AssetTypeFor(wanted))) return {};
  return *cached;
}

void ResourceManager::LoadResourceInstance(const TypeInfo& type, std::string_view given,
                                           ObjectFunctionCallback callback, Priority priority,
                                           AutoInstanceClearType clearType) {
  std::string path = ProcessResourceLanguagePath(given);
  if (State* state = State::Get()) {
    // Matches by path alone: neither `type` nor `clearType` has a say in which parked instance is
    // taken.
    if (const AnyRef parked = state->instances.TakeParked(path)) return callback(parked);
  }
  const auto instantiate = [path = std::move(path), callback, clearType](const AnyRef& source) {
    // Nobody would own an instance made for a caller that is gone.
    if (callback) callback(source ? State::Get()->instances.Create(source, path, clearType) : AnyRef());
  };
  // Passes `given`, because LoadResource does the remap itself. With a remap of "a" to "b" and "b"
  // to "c", a request for "a" must load "b", and passing the remapped path would load "c".
  // Besides, `path` has been moved from by now.
  LoadResource(type, given, instantiate, priority);
}

AnyRef ResourceManager::LoadResourceSync(const TypeInfo& wanted, std::string_view given) {
  State* state = State::Get();
  const std::string path = ProcessResourceLanguagePath(given);
  if (!state || path.empty()) return {};
  const TypeInfo& type = AssetTypeFor(wanted);
  // An entry of another type is not an error here, as it is in LoadResource; the catalog is asked
  // instead.
  if (AnyRef cached = state->Cached(path); cached.As(type)) return cached;
  try {
    const AnyRef loaded = CatalogResourceManager::LoadResourceSync(type, path);
    // An entry of another type that is still there keeps its place, and the new object is returned
    // without being cached.
    if (loaded && !state->loads.sCachedResourceTemplate.contains(path))
      state->loads.sCachedResourceTemplate.emplace(PoolText(path), loaded);
    return loaded;
  } catch (const std::exception& error) {
    LogLoadFailure(type, path, error);
    return {};
  }
}

AnyRef ResourceManager::LoadResourceSyncInstance(const TypeInfo& type, std::string_view given,
                                                 AutoInstanceClearType clearType) {
  State* state = State::Get();
  if (!state) return {};
  const std::string path = ProcessResourceLanguagePath(given);
  if (AnyRef parked = state->instances.TakeParked(path)) return parked;
  const AnyRef source = LoadResourceSync(type, given);
  return source ? state->instances.Create(source, path, clearType) : AnyRef();
}

Handle<SceneObject> ResourceManager::LoadResourceSyncInstance(std::string_view path,
                                                              AutoInstanceClearType clearType) {
  return LoadResourceSyncInstance(TypeOf<Template>(), path, clearType).As<SceneObject>();
}

void ResourceManager::LoadScene(const std::string& path, std::string name, ObjectFunctionCallback callback) {
  State* state = State::Get();
  if (!state) return;
  constexpr auto kRoute = ResourceAsyncType::ABScene;
  const auto record =
      state->mBundleManager.LoadAssetBundle(path, name, TypeOf<SceneAsset>(), kRoute, AssetMode::Scene_Asset);
  // The handler holds the record weakly; a shared pointer would make a cycle for as long as the
  // record keeps its handler.
  record->OnDone([weak = std::weak_ptr(record), path, name, callback] {
    const auto scene = std::make_shared<SceneBundleRef>(SceneBundleRef{weak.lock(), name});
    if (scene->IsValid()) return callback(AnyRef::To(scene));
    Log::Error("[ResourceManager] Res Load Failed <SceneAsset|{}> {}",
               ResourceAsyncTypeHelper::ToString(kRoute), path);
  });
}

// Clears the path from the template cache, the bundles and the catalog, but leaves parked
// instances alone. `type` matters only to the catalog.
void ResourceManager::ClearResourceFromCache(const TypeInfo& type, std::string_view given) {
  State* state = State::Get();
  if (!state || given.empty()) return;
  // Tiles clear their assets by the hundred as the player leaves ground behind, so the path is not copied:
  // it lies in the remap or in what the caller gave.
  const std::string_view path = LanguagePathOf(given);
  state->loads.ForgetCached(path);
  state->mBundleManager.ClearBundleAssetFromCache(path);
  CatalogResourceManager::UnLoad(AssetTypeFor(type), path);
}

bool ResourceManager::CollectResourceInstance(std::string_view path, const AnyRef& instance) {
  State* state = State::Get();
  // False also when the manager is gone, and the instance is then left as it is.
  return state && state->instances.Park(path, instance);
}

void ResourceManager::DestroyResourceInstance(const AnyRef& instance, bool immediate) {
  if (State* state = State::Get()) state->instances.Destroy(instance, immediate);
}

std::string ResourceManager::GetResourceInstancePath(Handle<SceneObject> instance) {
  State* state = State::Get();
  return state ? state->instances.PathOf(AnyRef::To(instance.Get())) : "";
}

void ResourceManager::AddSceneTmpObject(const AnyRef& object) {
  if (State* state = State::Get(); state && object) state->mSceneTmpObjects.push_back(object);
}

void ResourceManager::ClearByStartSwitchScene() {
  if (State* state = State::Get()) state->instances.Clear(AutoInstanceClearType::StartSwitchScene);
}

void ResourceManager::ClearByStartCollectionUnloadUnusedAssets() {
  State* state = State::Get();
  if (!state) return;
  // The list is emptied before the loop, so an object that is added during the destruction goes to
  // a fresh list and does not disturb the iteration.
  for (const AnyRef& object : std::exchange(state->mSceneTmpObjects, {})) DestroyEngineObject(object, false);
  ForgetTemplates();
  state->mBundleManager.Clear();
  CatalogResourceManager::ClearCachedResourceTemplate();
  state->instances.Clear(AutoInstanceClearType::StartCollectionUnloadUnusedAssets);
}

void ResourceManager::ForgetTemplates() {
  // Asks sResourceMgr and not State::Get, which would make the manager just to clear an empty
  // cache.
  if (sResourceMgr) sResourceMgr->state_->loads.sCachedResourceTemplate.clear();
}

void ResourceManager::SetBackgroundLoadingPriority(bool isUILoading) {
  // The flag also raises the limit of loads in flight from 3 to 12, and changes the result of
  // AutoResourceLoadHighPriority.
  sIsUILoading = isUILoading;
  BackgroundLoading::SetPriority(isUILoading ? ThreadPriority::High : ThreadPriority::Normal);
  BackgroundLoading::SetUploadTimeSlice(isUILoading ? 8.0f : 2.0f);
}

ResourceLoadPriority ResourceManager::AutoResourceLoadHighPriority() {
  return sIsUILoading ? Priority::Priority_High : Priority::Priority_Normal;
}

int ResourceManager::LoadsInFlight() { return sResourceMgr ? sResourceMgr->state_->loads.InFlight() : 0; }

void ResourceManager::SetResourceLanguagePathDic(TextMap<std::string> remap) {
  // Ends the life of views that LanguagePathOf gave out earlier. What was cached under an old
  // replacement stays there: if "a" changes from "b" to "c", a request for "a" no longer finds the
  // entry of "b".
  ResourceLanguagePathDic = std::move(remap);
}

std::string ResourceManager::ProcessResourceLanguagePath(std::string_view path) {
  return std::string(LanguagePathOf(path));
}

std::string_view ResourceManager::LanguagePathOf(std::string_view path) {
  const std::string* replacement = path.empty() ? nullptr : FindValue(ResourceLanguagePathDic, path);
  return replacement ? std::string_view(*replacement) : path;
}

std::string_view ResourceAsyncTypeHelper::ToString(ResourceAsyncType route) {
  constexpr std::string_view kNames[] = {"ResourceAsyncType.ResObj", "ResourceAsyncType.ABStreaming",
                                         "ResourceAsyncType.ABObj", "ResourceAsyncType.ABScene",
                                         "ResourceAsyncType.Catalog"};
  const auto index = static_cast<size_t>(route);
  // The names must follow the order of the enum's values; an index of 5 or more gives an empty
  // text.
  return index < std::size(kNames) ? kNames[index] : "";
}

}  // namespace qx
