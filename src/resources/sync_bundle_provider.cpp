/*
 * Makes and loads a bundle within the call; the member is set only after Load returns, so a
 * throwing load leaves it as it was.
 */
#include "resources/sync_bundle_provider.h"

namespace qx {

void SyncAssetBundleResource::Start(const BundleRequest& request) {
  auto bundle = std::make_shared<Bundle>(request.name, request.built_in, request.downloaded, request.Crc());
  bundle->Load();
  m_AssetBundle = std::move(bundle);
}

std::shared_ptr<Bundle> SyncBundleProvider::Provide(const BundleRequest& request) {
  SyncAssetBundleResource resource;
  resource.Start(request);
  return resource.GetAssetBundle();
}

}  // namespace qx
