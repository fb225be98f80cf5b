#include "resources/catalog_resource_manager.h"

#include "engine/assets/catalogue.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "resources/cdn/cdn_manager.h"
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

// One entry for each hold that the catalogue may have on an address.
std::vector<PoolText>& sCachedResourceTemplate = *new std::vector<PoolText>;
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
          sCachedResourceTemplate.push_back(std::move(address));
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
  sCachedResourceTemplate.emplace_back(address);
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
// keeps its room. The catalogue is the main thread's alone.
void CatalogResourceManager::UnLoad(const TypeInfo& type, std::string_view path) {
  static std::string& address = *new std::string;
  address.clear();
  AppendLoadPath(address, type, path);
  Catalogue::Release(address);
}

void CatalogResourceManager::UnLoad(std::string_view address) {
  static std::string& lowered = *new std::string;
  lowered.assign(address);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Catalogue::Release(lowered);
}

void CatalogResourceManager::ClearCachedResourceTemplate() {
  for (const Handle<SceneObject>& instance : std::exchange(sCachedInstancedResources, {})) {
    if (instance) instance->Destroy();
  }
  for (const PoolText& address : std::exchange(sCachedResourceTemplate, {})) {
    CatalogLogManager::LogI("[assetundle] unloaded：{}", std::string_view(address));
    Catalogue::Release(address);
  }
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
