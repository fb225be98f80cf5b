/*
 * Loads single bundles into records that are kept by path, and built-in resources into records
 * that are not kept. LoadAssetBundle enters the record first, then has ReadBundle fill it, on the
 * thread pool or at once, and finishes it with the error text. Until that finish the record
 * belongs to the reading work, so the clearing methods leave it alone. GetResourceAsyncType tells
 * a caller which of the sources has a path.
 */
#include "resources/asset_bundle_manager.h"

#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "resources/resources_path_helper.h"

namespace qx {
namespace {

// On any thread.
void ReadBundle(BundleAssetRef& record, bool is_built_in, const std::string& name, const TypeInfo& type) {
  const Path file = record.AssetbundlePath;
  const std::string bundle_name = file.filename();
  const auto bundle =
      std::make_shared<Bundle>(bundle_name, is_built_in ? file : Path(), is_built_in ? Path() : file);
  const auto index = std::make_shared<CatalogueIndex>();
  std::string wanted;
  // Each entry goes into the index, not just the wanted one, so that the asset can find the others
  // that it refers to. If several entries fit the name and type, the last one wins.
  for (const ZipReader::Entry& entry : bundle->Entries()) {
    index->files[entry.name].bundle = bundle_name;
    if (Path(WithoutExtension(entry.name)).filename() == name && FindAssetLoader(entry.name, type))
      wanted = entry.name;
  }
  // LoadAssetBundle catches this and turns it into the record's error; the record then has no
  // asset.
  if (wanted.empty()) throw Error("{} has no {} \"{}\"", bundle_name, type.name, name);
  record.AB = {index, {{bundle_name, bundle}}};
  record.ABObject = AssetStore::Instance().Load(record.AB, wanted, type);
}

// Returns whether the record may leave the map. The mode is tested first, so a game asset is
// refused without a log line even while it loads.
bool UnloadAssetbundle(BundleAssetRef& record) {
  if (record.Mode == AssetMode::Game_Asset) return false;
  // The reading work may still be writing to AB and ABObject, so neither may be touched before the
  // operation is done.
  if (!record.IsDone()) {
    Log::Error("[UnloadAssetbundle] UnLoad Resource Failed FileRequest is not Done  {}",
               record.AssetbundlePath);
    return false;
  }
  if (record.ABObject) record.ABObject->Destroy();
  record.AB = {};
  return true;
}

}  // namespace

void SceneBundleRef::Unload(bool unloadAll) {
  // The bundle's record may live on in the manager's map; just this reference to it is dropped.
  if (unloadAll && IsValid()) mBundle->ABObject->Destroy();
  mBundle = nullptr;
}

std::shared_ptr<BundleAssetRef> AssetBundleManager::LoadAssetBundle(const std::string& path, std::string name,
                                                                    const TypeInfo& type,
                                                                    ResourceAsyncType route, AssetMode mode,
                                                                    bool async) {
  // The path alone is the key: a later request gets the first record whatever name, type, route or
  // mode it asks for. A record that is done but has no asset is replaced, so a failed load is
  // tried again.
  std::shared_ptr<BundleAssetRef>& known = mAssetbundlesMapping[path];
  if (known && (!known->IsDone() || known->ABObject)) return known;
  const auto record = known = std::make_shared<BundleAssetRef>();
  const bool is_built_in = route == ResourceAsyncType::ABStreaming;
  record->AssetbundlePath = is_built_in ? ResourcesPathHelper::GetStreamingFilePath(path, type)
                                        : ResourcesPathHelper::GetBundlePath(path, type);
  record->Mode = mode;
  // The path "ui/icons/sword" asks for the asset "sword".
  if (name.empty()) name = Path(WithoutExtension(path)).filename();

  const auto failure = std::make_shared<std::string>();
  // The work holds the record by plain reference, and the pointer in `finish` keeps it alive
  // meanwhile. The type is held by reference too, so it must outlive the load. An exception is
  // carried over as text, which stays empty on success.
  const auto work = [&loading = *record, is_built_in, name, &type, failure] {
    try {
      ReadBundle(loading, is_built_in, name, type);
    } catch (const std::exception& error) {
      *failure = error.what();
    }
  };
  const auto finish = [record, failure] { record->Finish(*failure); };
  // Without `async` both steps run here, so the caller gets a record that is already finished.
  async ? ThreadPool::Run(work, finish) : (work(), finish());
  return record;
}

std::shared_ptr<ResourceAssetRef> AssetBundleManager::LoadResource(const std::string& path,
                                                                   const std::string&, const TypeInfo& type,
                                                                   bool async) {
  const auto record = std::make_shared<ResourceAssetRef>();
  record->AssetPath = path;
  record->OType = &type;
  record->Async = async;
  record->ResRequest =
      async ? Catalogue::LoadBuiltInAsync(path, type) : Catalogue::LoadBuiltInSync(path, type);
  // The callback holds its request weakly, since a request that owned itself through its own
  // callback might never be freed.
  record->ResRequest->OnDone([request = std::weak_ptr(record->ResRequest), path] {
    if (const auto done = request.lock(); done && !done->Succeeded())
      Log::Error("the built-in resource {} cannot be loaded: {}", path, done->ErrorText());
  });
  if (!async) record->ResObj = record->ResRequest->Result();
  return record;
}

// A downloaded bundle goes before a streaming one. ResObj is the answer when neither file exists,
// without a check that the resource does.
ResourceAsyncType AssetBundleManager::GetResourceAsyncType(const std::string& path, const TypeInfo& type) {
  if (FileExists(ResourcesPathHelper::GetBundlePath(path, type))) return ResourceAsyncType::ABObj;
  return FileExists(ResourcesPathHelper::GetStreamingFilePath(path, type)) ? ResourceAsyncType::ABStreaming
                                                                           : ResourceAsyncType::ResObj;
}

bool AssetBundleManager::IsBundleExists(const std::string& path, const TypeInfo& type) {
  return FileExists(ResourcesPathHelper::GetBundlePath(path, type));
}

std::string AssetBundleManager::GetBundleName(std::string_view bundlePath) {
  const size_t slash = bundlePath.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? bundlePath : bundlePath.substr(slash + 1);
  // In a name without a dot, find gives npos and substr keeps the whole of it.
  return std::string(file.substr(0, file.find('.')));
}

void AssetBundleManager::Clear() {
  // Records that UnloadAssetbundle refuses stay in the map, so later requests for their paths
  // still share them.
  std::erase_if(mAssetbundlesMapping, [](const auto& entry) { return UnloadAssetbundle(*entry.second); });
}

void AssetBundleManager::ClearBundleAssetFromCache(std::string_view path) {
  if (const auto record = mAssetbundlesMapping.find(path);
      record != mAssetbundlesMapping.end() && UnloadAssetbundle(*record->second))
    mAssetbundlesMapping.erase(record);
}

}  // namespace qx
