#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/bundle_provider.h"
#include "engine/base/files.h"
#include "engine/base/operation.h"

namespace qx {

class AssetOperation : public Operation {
 public:
  // Missing until it has succeeded.
  template <class T = Asset>
  Ref<T> Result() const {
    return result_.As<T>();
  }

 private:
  friend class Catalogue;
  Ref<Asset> result_;
};

struct LoadPlan;

// The packed content, by address and type. Main thread only; asynchronous loads decode on other threads.
class Catalogue {
 public:
  // The ids of the catalogue file and the bundles are this, a "/" and the file's name.
  static constexpr std::string_view kRuntimePath = "content";

  // Asked for the catalogue's id and for each bundle's whenever it is opened. An answer within kRuntimePath
  // means built-in content. Any other is the path of a downloaded file, which is used only if the publisher
  // signed it.
  static void SetIdTransform(Callback<std::string(const std::string& id)> transform);
  // Makes the bundles from then on; none restores the catalogue's own, which reads each on first use.
  static void SetBundleProvider(std::shared_ptr<BundleProvider> provider);

  // Done in a later frame.
  static std::shared_ptr<Operation> InitializeAsync();
  // Reads the catalogue again and reopens the bundles that changed, before it returns. Assets in use stay as
  // they are, and later loads give the new ones. Throws if there is no catalogue at all.
  static void Reload();

  // Each load that succeeds holds its asset until a matching Release. An asynchronous one is done in a later
  // frame, and a synchronous one when the call returns. Failure is reported by the operation, and not logged.
  static std::shared_ptr<AssetOperation> LoadAsync(std::string_view address, const TypeInfo& type);
  static std::shared_ptr<AssetOperation> LoadSync(std::string_view address, const TypeInfo& type);
  // The asset is freed once nothing else uses it either.
  static void Release(std::string_view address);
  static size_t HeldCount();

  static bool Contains(std::string_view address);
  // The addresses that bear the label.
  static std::vector<std::string> KeysLabelled(std::string_view label);

  // From the "Resources" folder of the built-in content, by a path without extension, in any case. They need
  // no initialisation, are never replaced by downloads, and are not held.
  static std::shared_ptr<AssetOperation> LoadBuiltInAsync(std::string_view path, const TypeInfo& type);
  static std::shared_ptr<AssetOperation> LoadBuiltInSync(std::string_view path, const TypeInfo& type);

  // For engine code and tests, by address or by path within the content: not held, and an error is thrown.
  template <class T>
  static Ref<T> Require(std::string_view address_or_path) {
    return Require(address_or_path, TypeOf<T>()).template As<T>();
  }
  static Ref<Asset> Require(std::string_view address_or_path, const TypeInfo& type);

  static void Shutdown();

 private:
  static std::shared_ptr<AssetOperation> Run(FunctionRef<LoadPlan()> plan, bool in_background,
                                             std::string_view hold_as);
};

}  // namespace qx
