#pragma once

#include "engine/assets/bundle_provider.h"

namespace qx {

// One bundle of the catalogue that is read from its file as soon as it is asked for, and checked against the
// CRC of the request (none without options) and, when it was downloaded, the publisher's signature.
class SyncAssetBundleResource {
 public:
  // Reads the bundle now. Throws, naming the bundle and the reason, if its file is missing or refused.
  void Start(const BundleRequest& request);
  // None until a start has succeeded.
  const std::shared_ptr<Bundle>& GetAssetBundle() const { return m_AssetBundle; }

 private:
  std::shared_ptr<Bundle> m_AssetBundle;
};

// Gives the catalogue bundles that are read on the main thread when a load first needs them, rather than on
// a loading thread, so that a load made in a synchronous call finds its bundles ready.
class SyncBundleProvider final : public BundleProvider {
 public:
  std::shared_ptr<Bundle> Provide(const BundleRequest& request) override;
};

}  // namespace qx
