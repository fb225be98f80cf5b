#include "engine/assets/catalogue.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/background_loading.h"
#include "engine/assets/catalogue_updates.h"
#include "engine/assets/load_steps.h"
#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/device/device.h"

namespace qx {
namespace {

// A catalogue with the bundles opened for it so far.
struct Shelf {
  std::shared_ptr<const CatalogueIndex> index;
  TextMap<std::shared_ptr<Bundle>> bundles;
  // What a load from each bundle may read: the bundle and those that it needs, by the first's name. Loads
  // share them, since they change only when the index or the bundles do, and then they are made again.
  TextMap<std::shared_ptr<const ContentView>> views;
  std::shared_ptr<const ContentView> bare;
  bool takes_downloads;
};

struct State {
  Callback<std::string(const std::string&)> transform;
  std::shared_ptr<BundleProvider> provider = std::make_shared<DeferredBundleProvider>();
  Shelf current{.takes_downloads = true}, built_in{.takes_downloads = false};
  // An address keeps its entry, empty or not, so that a load can find its list when it is made and hold its
  // asset there when it is done. Each address of a catalogue has one from when the catalogue is read, and the
  // lists take their room from the pool, so that the first load of an address takes nothing in its frame.
  TextMap<PoolVector<Ref<Asset>>> held;
  TextMap<Path> loose_scripts;
};

State& state = *new State;

}  // namespace

// The plan of a load, made on the main thread and carried out on any: the file in the content that it may
// read, or a loose script.
struct LoadPlan {
  Ref<Asset> operator()() const {
    if (!loose_script.empty()) return MakeAsset<TextAsset>(ReadFile(loose_script));
    return AssetStore::Instance().Load(*content, *reference, *type);
  }
  explicit operator bool() const { return content || !loose_script.empty(); }

  std::shared_ptr<const ContentView> content;
  // Within the content's index, or a text that outlives the plan.
  const std::string* reference = nullptr;
  const TypeInfo* type = nullptr;
  Path loose_script;
};

namespace {

using Job = LoadPlan;

struct WatchedOperation final : AssetOperation {
  float Progress() const override { return IsDone() ? 1 : progress->load(); }

  // Shared with the loading thread.
  std::shared_ptr<std::atomic<float>> progress = MakePooled<std::atomic<float>>(0);
};

struct Location {
  Path built_in, downloaded;
};

Location Locate(const std::string& name, bool takes_downloads) {
  const std::string prefix = fmt::format("{}/", Catalogue::kRuntimePath);
  const std::string id = takes_downloads && state.transform ? state.transform(prefix + name) : prefix + name;
  if (id.starts_with(prefix)) return {PathInside(Device::ContentFolder(), id.substr(prefix.size()))};
  return {PathInside(Device::ContentFolder(), name), id};
}

std::shared_ptr<const CatalogueIndex> ParseIndex(ByteView content) {
  return std::make_shared<CatalogueIndex>(CatalogueIndex::Parse(AsText(content)));
}

// A downloaded catalogue is kept, because at the next start it is opened before the updater can say where it
// is.
std::shared_ptr<const CatalogueIndex> ReadCurrentIndex() {
  const Location location = Locate(CatalogueIndex::kFileName, true);
  const Bytes built_in = ReadFile(location.built_in);
  // Named after the built-in one, so that a newer installation does not fall back to an older download.
  const Path kept = Device::DataFolder() / "catalog" / ToHex(Md5(built_in));
  const Path& newer = location.downloaded.empty() ? kept : location.downloaded;
  if (!location.downloaded.empty() || FileExists(kept)) {
    try {
      const Bytes file = ReadFile(newer);
      auto index = ParseIndex(VerifiedContent(CatalogueIndex::kFileName, file, PublisherKey()));
      if (newer != kept) Guarded([&] { WriteFile(kept, file); });
      return index;
    } catch (const Error& error) {
      Log::Error("the downloaded catalogue is refused, and the built-in one is used: {}", error.what());
    }
  }
  return ParseIndex(TrustedContent(built_in));
}

Shelf& CurrentShelf() {
  if (!state.current.index) Catalogue::Reload();
  return state.current;
}

Shelf& BuiltInShelf() {
  if (!state.built_in.index)
    state.built_in.index =
        ParseIndex(TrustedContent(ReadFile(Locate(CatalogueIndex::kFileName, false).built_in)));
  return state.built_in;
}

void FindLooseScripts() {
  TextMap<Path> found;
  const Path folder = Device::Setting("scripts");
  if (!folder.empty()) {
    for (const std::string& file : ListFiles(folder)) {
      if (file.ends_with(".lua")) found[ToLower(WithoutExtension(file))] = folder / file;
    }
  }
  // They are read again at each reload and each start of the scripts, and told of only when they change.
  if (!found.empty() && found != state.loose_scripts)
    Log::Warning("{} loose scripts from {} run unsigned, over the catalogue's", found.size(),
                 folder.string());
  state.loose_scripts = std::move(found);
}

std::shared_ptr<const ContentView> ViewOf(Shelf& shelf, const std::string& name) {
  if (const auto* view = FindValue(shelf.views, name)) return *view;
  auto content = std::make_shared<ContentView>(ContentView{shelf.index});
  const auto add = [&](const std::string& bundle_name) {
    std::shared_ptr<Bundle>& bundle = shelf.bundles[bundle_name];
    if (!bundle) {
      auto [built_in, downloaded] = Locate(bundle_name, shelf.takes_downloads);
      bundle = state.provider->Provide({bundle_name, std::move(built_in), std::move(downloaded)});
      if (!bundle) throw Error("there is no bundle {}", bundle_name);
    }
    content->bundles[bundle_name] = bundle;
  };
  add(name);
  if (const auto* needs = FindValue(shelf.index->needs, name))
    std::for_each(needs->begin(), needs->end(), add);
  return shelf.views[name] = std::move(content);
}

// `reference` must outlive the plan: it lies in the shelf's index, or the plan is carried out at once.
Job PlanFile(Shelf& shelf, const std::string& reference, const TypeInfo& type) {
  Job job{.reference = &reference, .type = &type};
  const std::string_view file = std::string_view(reference).substr(0, reference.find('#'));
  if (const auto* entry = FindValue(shelf.index->files, file)) {
    job.content = ViewOf(shelf, entry->bundle);
  } else {
    if (!shelf.bare) shelf.bare = std::make_shared<ContentView>(ContentView{shelf.index});
    job.content = shelf.bare;
  }
  return job;
}

Job PlanAddress(std::string_view address, const TypeInfo& type) {
  Shelf& shelf = CurrentShelf();
  if (const Path* file = FindValue(state.loose_scripts, address); file && TypeOf<TextAsset>().IsA(type)) {
    return Job{.loose_script = *file};
  }
  if (const auto* paths = FindValue(shelf.index->paths, address)) {
    for (const std::string& path : *paths) {
      if (FindAssetLoader(path, type)) return PlanFile(shelf, path, type);
    }
  }
  throw Error("there is no {} at the address \"{}\"", type.name, address);
}

Job PlanBuiltIn(std::string_view name, const TypeInfo& type) {
  const std::string wanted = ToLower(fmt::format("{}{}", CatalogueIndex::kResourcesFolder, name));
  for (const auto& [path, entry] : BuiltInShelf().index->files) {
    if (!path.starts_with(CatalogueIndex::kResourcesFolder)) continue;
    if (ToLower(WithoutExtension(path)) == wanted && FindAssetLoader(path, type))
      return PlanFile(state.built_in, path, type);
  }
  throw Error("there is no built-in {} \"{}\"", type.name, name);
}

}  // namespace

void Catalogue::SetIdTransform(Callback<std::string(const std::string&)> transform) {
  state.transform = std::move(transform);
}

void Catalogue::SetBundleProvider(std::shared_ptr<BundleProvider> provider) {
  state.provider = provider ? std::move(provider) : std::make_shared<DeferredBundleProvider>();
}

std::shared_ptr<Operation> Catalogue::InitializeAsync() {
  auto operation = std::make_shared<Operation>();
  MainThread::Post([operation] {
    try {
      Reload();
    } catch (const std::exception& error) {
      return operation->Finish(error.what());
    }
    operation->Finish();
  });
  return operation;
}

void Catalogue::Reload() {
  state.current.index = ReadCurrentIndex();
  state.current.views.clear();
  state.current.bare.reset();
  // Bounded by the addresses that the catalogues name: those of an earlier one stay, and are empty once
  // released.
  for (const auto& [address, paths] : state.current.index->paths) state.held.try_emplace(address);
  std::erase_if(state.current.bundles, [](const auto& entry) {
    const Location location = Locate(entry.first, true);
    return !entry.second || !entry.second->IsCurrent(location.built_in, location.downloaded);
  });
  FindLooseScripts();
}

std::shared_ptr<AssetOperation> Catalogue::Run(FunctionRef<LoadPlan()> plan, bool in_background,
                                               std::string_view hold_as) {
  // Everything a load needs, in one object of the pool, since loads come by the hundred as the player crosses
  // into new ground.
  struct Load final : BackgroundLoad {
    void Try(FunctionRef<void()> step) {
      try {
        step();
      } catch (const std::exception& failure) {
        error = failure.what();
      }
    }
    void Decode() override {
      const LoadSteps watched(*operation->progress);
      if (job) Try([&] { asset = job(); });
    }
    void HandOver() override {
      if (asset && held) held->push_back(asset);
      operation->result_ = asset;
      operation->Finish(std::move(error));
    }

    Job job;
    Ref<Asset> asset;
    std::string error;
    std::shared_ptr<WatchedOperation> operation = MakePooled<WatchedOperation>();
    // Entries of the held map are never erased, so this lasts.
    PoolVector<Ref<Asset>>* held = nullptr;
  };
  const auto load = MakePooled<Load>();
  load->Try([&] { load->job = plan(); });
  // Only a load with a plan can hold an asset, so an address that names nothing, as a script may ask for by
  // the thousand, leaves no entry behind.
  if (!hold_as.empty() && load->job) {
    auto entry = state.held.find(hold_as);
    if (entry == state.held.end()) entry = state.held.emplace(hold_as, PoolVector<Ref<Asset>>{}).first;
    load->held = &entry->second;
  }
  // The operation is taken before the load goes, since a synchronous one lets go of it.
  std::shared_ptr<AssetOperation> operation = load->operation;
  if (in_background) {
    BackgroundLoading::Run(load);
  } else {
    load->Decode();
    load->HandOver();
  }
  return operation;
}

std::shared_ptr<AssetOperation> Catalogue::LoadAsync(std::string_view address, const TypeInfo& type) {
  return Run([&] { return PlanAddress(address, type); }, true, address);
}

std::shared_ptr<AssetOperation> Catalogue::LoadSync(std::string_view address, const TypeInfo& type) {
  return Run([&] { return PlanAddress(address, type); }, false, address);
}

std::shared_ptr<AssetOperation> Catalogue::LoadBuiltInAsync(std::string_view path, const TypeInfo& type) {
  return Run([&] { return PlanBuiltIn(path, type); }, true, {});
}

std::shared_ptr<AssetOperation> Catalogue::LoadBuiltInSync(std::string_view path, const TypeInfo& type) {
  return Run([&] { return PlanBuiltIn(path, type); }, false, {});
}

Ref<Asset> Catalogue::Require(std::string_view name, const TypeInfo& type) {
  return (Contains(name) ? PlanAddress(name, type) : PlanFile(CurrentShelf(), std::string(name), type))();
}

void Catalogue::Release(std::string_view address) {
  const auto found = state.held.find(address);
  if (found == state.held.end() || found->second.empty()) return;
  // The oldest goes first: after a reload it is the one that is out of date.
  found->second.erase(found->second.begin());
}

size_t Catalogue::HeldCount() {
  return std::ranges::count_if(state.held, [](const auto& entry) { return !entry.second.empty(); });
}

bool Catalogue::Contains(std::string_view address) {
  return CurrentShelf().index->paths.contains(address) || state.loose_scripts.contains(address);
}

std::vector<std::string> Catalogue::KeysLabelled(std::string_view label) {
  std::vector<std::string> keys;
  for (const auto& [path, entry] : CurrentShelf().index->files) {
    if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end())
      keys.push_back(entry.address);
  }
  if (label == "Lua") {
    FindLooseScripts();
    for (const auto& [key, file] : state.loose_scripts) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::optional<uint64_t> PendingCatalogueUpdate(std::string_view label) {
  const std::string in_force = CurrentShelf().index->ToText();
  const auto newer = ReadCurrentIndex();
  if (newer->ToText() == in_force) return std::nullopt;
  std::unordered_set<std::string> counted;
  uint64_t bytes = 0;
  for (const auto& [path, entry] : newer->files) {
    if (std::ranges::count(entry.labels, label) == 0 || !counted.insert(entry.bundle).second) continue;
    if (const Path file = Locate(entry.bundle, true).downloaded; FileExists(file)) bytes += file_size(file);
  }
  return bytes;
}

void Catalogue::Shutdown() {
  // Loads still in flight hold into the entries of the held map, so those stay, empty.
  TextMap<PoolVector<Ref<Asset>>> held = std::move(state.held);
  for (auto& [address, assets] : held) assets.clear();
  state = {};
  state.held = std::move(held);
}

}  // namespace qx
