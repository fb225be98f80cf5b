#include "resources/catalog_resource_manager.h"

#include "engine/assets/catalogue.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/load_queue.h"
#include "resources/resource_manager.h"
#include "resources/sync_catalog.h"

namespace qx {
namespace {

constexpr std::string_view AssetsMedias = "medias/";

// By the name of the asset's class. Text assets and scenes have none.
constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
    {"Template", "_template"},  {"SceneObject", "_template"},
    {"Mesh", "_template"},      {"AnimationClip", "_template"},
    {"Texture", "_tex"},        {"Sprite", "_tex"},
    {"Material", "_mat"},       {"StateChart", "_con"},
    {"AudioClip", "_ogg"},      {"Shader", "_shader"},
    {"Font", "_font"},          {"TerrainData", "_asset"},
    {"TextureArray", "_asset"}, {"GameAssetInstances", "_asset"},
};

// The holds that the catalogue may have on each address for this manager: one for each successful
// asynchronous load and each synchronous one, less one for each release through the manager, so that a
// scene change releases what is still held once and nothing that was released before, which would drop
// a hold that someone else has on the address. Addresses keep the order in which they were first loaded
// since they were last held by none. Loads and releases come by the hundred as the player crosses ground,
// so an address is found by hash, and its entry and text are in blocks of the pool.
class HeldAddresses {
 public:
  void Add(std::string_view address) {
    auto found = entries_.find(address);
    if (found == entries_.end()) {
      found = entries_.emplace(PoolText(address), Entry{}).first;
      Entry& entry = found->second;
      entry.address = &found->first;
      entry.previous = last_;
      (last_ ? last_->next : first_) = &entry;
      last_ = &entry;
    }
    ++found->second.holds;
  }
  // An address without an entry takes nothing out.
  void Remove(std::string_view address) {
    const auto found = entries_.find(address);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    if (--entry.holds > 0) return;
    (entry.previous ? entry.previous->next : first_) = entry.next;
    (entry.next ? entry.next->previous : last_) = entry.previous;
    entries_.erase(found);
  }
  // Forgets them all, then visits each address with its holds, in order.
  template <class Visit>
  void TakeAll(Visit visit) {
    // The entries move with their nodes, so their links hold.
    const PoolTextMap<PoolText, Entry> taken = std::move(entries_);
    entries_.clear();
    last_ = nullptr;
    for (const Entry* entry = std::exchange(first_, nullptr); entry; entry = entry->next)
      visit(std::string_view(*entry->address), entry->holds);
  }

 private:
  struct Entry {
    size_t holds = 0;
    const PoolText* address = nullptr;
    Entry* previous = nullptr;
    Entry* next = nullptr;
  };
  PoolTextMap<PoolText, Entry> entries_;
  Entry* first_ = nullptr;
  Entry* last_ = nullptr;
};

HeldAddresses& sCachedResourceTemplate = *new HeldAddresses;
std::vector<Handle<SceneObject>>& sCachedInstancedResources = *new std::vector<Handle<SceneObject>>;

// Lowered, without white space or the top folder, and with the type's suffix: made in one go, since each load
// and release makes one.
template <class Text>
void AppendLoadPath(Text& address, const TypeInfo& type, std::string_view path) {
  const std::string_view suffix = CatalogResourceManager::GetSuffixByType(type);
  const size_t start = address.size();
  address.reserve(start + path.size() + suffix.size());
  for (const char c : path) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
    address.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (std::string_view(address).substr(start).starts_with(AssetsMedias))
    address.erase(start, AssetsMedias.size());
  address.append(suffix);
}

}  // namespace

void CatalogResourceManager::Init(Callback<void()> callback) {
  Catalogue::SetIdTransform(&LocalLoadInternalIdTransformFunc);
  const auto operation = Catalogue::InitializeAsync();
  operation->OnDone([&done = *operation, callback] {
    if (!done.Succeeded()) return Log::Error("catalog init error:{}", done.ErrorText());
    callback();
  });
}

void CatalogResourceManager::UpdateCataLog() {
  Guarded(&Catalogue::Reload);
  ResourceManager::ForgetTemplates();
}

std::string CatalogResourceManager::CatalogRuntimePath() {
  return fmt::format("{}/", Catalogue::kRuntimePath);
}

std::string CatalogResourceManager::LocalLoadInternalIdTransformFunc(const std::string& id) {
  if (Contains(id, "Assets")) return id;
  const std::string remapped = ResourceManager::ProcessResourceLanguagePath(id);
  const std::string bundle = ReplaceAll(ReplaceAll(remapped, "\\", "/"), CatalogRuntimePath(), "");
  const std::string downloaded = CDNManager::GetBunldePath(bundle);
  return downloaded.empty() ? remapped : downloaded;
}

void CatalogResourceManager::LoadResourceAsync(const TypeInfo& type, std::string_view path,
                                               ObjectFunctionCallback callback) {
  // Loads come by the hundred as the player crosses into new ground, so their texts are in blocks of the
  // pool.
  PoolText address;
  AppendLoadPath(address, type, path);
  CatalogLogManager::LogI("[assetundle Async] start load  asset: {}", std::string_view(address));
  const auto operation = Catalogue::LoadAsync(address, type);
  operation->OnDone(
      Callback<void()>::Pooled([&done = *operation, &type, address = std::move(address),
                                path = PoolText(path), callback = std::move(callback)]() mutable {
        Ref<Asset> asset = done.Result();
        if (asset) {
          // A completion is called once.
          sCachedResourceTemplate.Add(address);
        } else if (!(asset = Catalogue::LoadBuiltInSync(path, type)->Result())) {
          Log::Warning("[assetundle Async] load asset failed : {} \nerror：{}", std::string_view(address),
                       done.ErrorText());
        }
        callback(AnyRef::To(asset.Get()));
      }));
}

AnyRef CatalogResourceManager::LoadResourceSync(const TypeInfo& type, std::string_view path) {
  const std::string address = GetAllLoadPath(type, path);
  CatalogLogManager::LogI("[assetundle Sync] start load  asset: {}", path);
  sCachedResourceTemplate.Add(address);
  return SyncCatalog::LoadAsset(type, address);
}

void CatalogResourceManager::CreateInstance(std::string_view path, ObjectFunctionCallback callback) {
  LoadResourceAsync(TypeOf<Template>(), path, [callback](const AnyRef& loaded) {
    const auto* source = loaded.As<Template>();
    if (!source) return callback({});
    SceneObject& instance = source->Instantiate();
    sCachedInstancedResources.emplace_back(instance);
    callback(AnyRef::To(&instance));
  });
}

// Releases come by the hundred as the player leaves ground behind, so their addresses are made in a text that
// keeps its room. The catalogue is the main thread's alone. An address that the manager no longer holds, or
// never held, still goes to the catalogue, as the caller may mean a hold made some other way.
void CatalogResourceManager::UnLoad(const TypeInfo& type, std::string_view path) {
  static std::string& address = *new std::string;
  address.clear();
  AppendLoadPath(address, type, path);
  sCachedResourceTemplate.Remove(address);
  Catalogue::Release(address);
}

void CatalogResourceManager::UnLoad(std::string_view address) {
  static std::string& lowered = *new std::string;
  lowered.assign(address);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  sCachedResourceTemplate.Remove(lowered);
  Catalogue::Release(lowered);
}

void CatalogResourceManager::ClearCachedResourceTemplate() {
  for (const Handle<SceneObject>& instance : std::exchange(sCachedInstancedResources, {})) {
    if (instance) instance->Destroy();
  }
  sCachedResourceTemplate.TakeAll([](std::string_view address, size_t holds) {
    for (size_t i = 0; i < holds; ++i) {
      CatalogLogManager::LogI("[assetundle] unloaded：{}", address);
      Catalogue::Release(address);
    }
  });
}

std::string CatalogResourceManager::GetAllLoadPath(const TypeInfo& type, std::string_view path) {
  std::string address;
  AppendLoadPath(address, type, path);
  return address;
}

std::string_view CatalogResourceManager::GetSuffixByType(const TypeInfo& type) {
  for (const auto& [name, suffix] : kSuffixes) {
    if (type.name == name) return suffix;
  }
  return type.IsA(TypeOf<DataAsset>()) ? "_asset" : "";
}

}  // namespace qx
