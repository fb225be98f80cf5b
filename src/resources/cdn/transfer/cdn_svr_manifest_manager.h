#pragma once

#include "engine/base/callback.h"
#include "resources/cdn/formats/cdn_url_data.h"
#include "resources/cdn/formats/manifests.h"

namespace qx {

struct DownloadTask;

// Fetches the archives of some patches' server manifests, one after the other, into the manifest folder.
class CDNSvrManifestManager : public Tracked {
 public:
  CDNSvrManifestManager(CDNServerUrlData url, std::vector<CDNPatchVersionNum> patches,
                        Callback<void(const CDNError&)> onEnd)
      : url_(std::move(url)), m_ProfileInfo(std::move(patches)), OnResManifestCallback(std::move(onEnd)) {}

  // It never ends if the network is found to be gone: the player's Retry starts a new update.
  void SendToCDN_GetManifest();
  // Reads what was fetched, on any thread.
  static CDNError ReadManifests(std::span<const CDNPatchVersionNum> patches,
                                std::vector<ResManifest>& manifests);

 private:
  void DownloadManifest();
  void DownloadProgressCallback(double progress);
  void OnDownloadCallback(const std::shared_ptr<DownloadTask>& task);
  void Extract();
  void RetryLater(E_CDNErrorLogCode reason);

  CDNServerUrlData url_;
  std::vector<CDNPatchVersionNum> m_ProfileInfo;
  Callback<void(const CDNError&)> OnResManifestCallback;
  size_t m_ProfileIndex = 0;
  std::shared_ptr<DownloadTask> task_;
};

}  // namespace qx
