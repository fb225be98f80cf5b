#pragma once

#include "resources/cdn/formats/cdn_url_data.h"
#include "resources/cdn/formats/manifests.h"
#include "resources/cdn/transfer/cdn_web_request.h"

namespace qx {

// Finds out whether the installed resources are too old to play with. A record whose profile or force list
// cannot be had does not force.
class CDNForceUpdateCheck : public Tracked {
 public:
  static CDNForceUpdateCheck& Manager();
  // Replaces a check that is running.
  void CheckUpdate(std::vector<CDNForceUrlData> urls, Callback<void(bool force)> callback);

 private:
  void CheckForceUpdate();
  void OnProfileRequestCallback(const CDNError& error);
  void OnVersionManifestCallback(std::string text, CDNError error);
  void Judge();
  void NextRecord();

  std::vector<CDNForceUrlData> m_ServerUrl;
  size_t m_CheckIndex = 0;
  Callback<void(bool)> OnCheckUpdateCallback;
  std::unique_ptr<CDNWebRequestTask> request_;
  std::string mTmpUrlPath;

  // The list that was fetched last, and its path.
  std::vector<CDNForceManifestModel> mForceManifest;
  std::string mCurUrl;
};

}  // namespace qx
