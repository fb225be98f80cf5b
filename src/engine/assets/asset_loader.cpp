/*
 * Keeps the list of loaders by file ending, picks one for a path and a wanted type, and makes
 * assets from stored JSON, calling OnLoaded once their fields are filled.
 */
#include "engine/assets/asset_loader.h"

#include "engine/reflection/declare.h"

namespace qx {
namespace {

struct Registration {
  std::string ending;
  const TypeInfo* type;
  AssetLoader loader;
};

auto& registrations = *new std::vector<Registration>;

}  // namespace

QX_TYPE(Asset) {}
QX_TYPE(DataAsset, Asset) {}
QX_TYPE(TextAsset, Asset) {}

void RegisterAssetLoader(std::string ending, const TypeInfo& type, AssetLoader loader) {
  registrations.push_back({std::move(ending), &type, loader});
}

AssetLoader FindAssetLoader(std::string_view path, const TypeInfo& wanted) {
  for (const auto& [ending, type, loader] : registrations) {
    // Either direction will do. With a loader for a base class, the asset may turn out not to be
    // what was wanted, so AssetStore::Load checks its type afterwards.
    if (path.ends_with(ending) && (type->IsA(wanted) || wanted.IsA(*type))) return loader;
  }
  // Any file can be had as bytes.
  if (!TypeOf<TextAsset>().IsA(wanted)) return nullptr;
  return [](AssetFile& file) -> Ref<Asset> { return MakeAsset<TextAsset>(file.Read()); };
}

Ref<Asset> LoadStoredAsset(AssetFile& file) {
  const Ref<Asset> asset = LoadShared(*file.wanted, file.ReadJson(), file).Share<Asset>();
  asset->OnLoaded();
  return asset;
}

}  // namespace qx
