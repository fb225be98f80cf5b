#pragma once

#include "engine/assets/asset_store.h"
#include "engine/assets/catalogue.h"
#include "engine/base/operation.h"
#include "resources/resource_types.h"

namespace qx {

// One bundle file that lies outside the catalogue, and the asset that was asked of it. Its files may refer
// only to each other. A failure ends the operation with an error.
struct BundleAssetRef : Operation {
  std::string AssetbundlePath;
  AssetMode Mode = AssetMode::Scene_Asset;
  ContentView AB;
  Ref<Asset> ABObject;
};

// One asset of the built-in resources folder, which no download replaces.
struct ResourceAssetRef {
  // A synchronous one is done at once.
  bool IsDone() const { return !Async || ResObj || (ResRequest && ResRequest->IsDone()); }
  // None until it is done, and after a failure.
  Ref<Asset> GetAsset() const { return ResObj ? ResObj : ResRequest ? ResRequest->Result() : Ref<Asset>(); }
  // Empty unless it failed.
  std::string Error() const { return ResRequest ? ResRequest->ErrorText() : std::string(); }

  std::string AssetPath;
  const TypeInfo* OType = nullptr;
  std::shared_ptr<AssetOperation> ResRequest;
  Ref<Asset> ResObj;
  bool Async = true;
};

// What a request for a scene bundle delivers.
struct SceneBundleRef {
  bool IsValid() const { return mBundle && mBundle->ABObject; }
  // With `unloadAll` the scene's asset goes missing for whoever else holds it.
  void Unload(bool unloadAll);

  std::shared_ptr<BundleAssetRef> mBundle;
  std::string SceneName;
};

// Loads single bundles from the download cache, where they must bear the publisher's signature, or from the
// built-in content.
class AssetBundleManager {
 public:
  // A path that has been asked for before gives the same record. Without a name, the asset is the one that is
  // named as the file is.
  std::shared_ptr<BundleAssetRef> LoadAssetBundle(const std::string& path, std::string name,
                                                  const TypeInfo& type, ResourceAsyncType route,
                                                  AssetMode mode, bool async = true);
  // From the built-in resources folder, by a path without extension. The name is not needed there. A failure
  // is logged.
  std::shared_ptr<ResourceAssetRef> LoadResource(const std::string& path, const std::string& name,
                                                 const TypeInfo& type, bool async = true);
  static ResourceAsyncType GetResourceAsyncType(const std::string& path, const TypeInfo& type);
  // Whether the updater has downloaded the bundle of the path.
  static bool IsBundleExists(const std::string& path, const TypeInfo& type);
  // The file name of a bundle path up to its first dot: "ui/icons/sword.sprint" is "sword".
  static std::string GetBundleName(std::string_view bundlePath);

  // Both spare the game's own assets, and what is still loading.
  void Clear();
  void ClearBundleAssetFromCache(std::string_view path);

 private:
  TextMap<std::shared_ptr<BundleAssetRef>> mAssetbundlesMapping;
};

}  // namespace qx
