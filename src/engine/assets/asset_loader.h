#pragma once

#include "engine/assets/asset.h"
#include "engine/reflection/stored_fields.h"

namespace qx {

// The file that a loader is turning into an asset, and its way to the assets that the file refers to.
class AssetFile : public FieldResolver {
 public:
  std::string path;  // Within the content, such as "Models/Hero.glb".
  std::string part;  // What followed a "#" in the reference, naming one thing inside the file.
  const TypeInfo* wanted = nullptr;

  virtual Bytes Read() = 0;
  Json ReadJson() { return Json::Parse(AsText(Read())); }

  // Another asset by its path, with or without a "#part". Throws if it cannot be had.
  template <class T>
  Ref<T> Load(const std::string& reference) {
    return ResolveAsset(reference, TypeOf<T>()).template Share<T>();
  }
};

// Makes an asset of a file, or throws. It runs on a loading thread.
using AssetLoader = Ref<Asset> (*)(AssetFile& file);

// Files whose names end in `ending` can be loaded as `type`, or as a base or derived class of it. Where
// several loaders fit, the one registered first wins.
void RegisterAssetLoader(std::string ending, const TypeInfo& type, AssetLoader loader);
AssetLoader FindAssetLoader(std::string_view path, const TypeInfo& wanted);

// The loader for JSON that holds a declared asset's stored fields, and its class under "type".
Ref<Asset> LoadStoredAsset(AssetFile& file);

}  // namespace qx
