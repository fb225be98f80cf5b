/*
 * Declares the receiver of the updater's events: stages that begin and end, download progress, and
 * trouble with disk space or network. MobileNetworkDownload and ShowCountdown also take a
 * callback, so the answer can come after the call has returned. In the other direction, a few
 * getters let the updater read texts, the game's time and a size limit.
 */
#pragma once

#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/screens/cdn_analytics.h"

namespace qx {

// The game's side of the updater. It keeps the record that the update screens show, asks the player, reports
// to analytics, and puts what has been installed into force.
class CDNEventInterface : public ICDNEventDispatcher {
 public:
  void EnterUpdate() override;
  void StartUpdateStageRes(E_CDNResType type, E_CDNUpdateStage stage) override;
  void EndUpdate(E_CDNUpdateStage stage, const CDNError& error) override;
  void EndUpdateStageRes(E_CDNResType type, std::vector<CDNResVersionNum> versions, bool isRestart) override;
  void StartDownload(float progress) override;
  void UpdateProgress(const CDNProgress& progress) override;
  void DiskNotEnough(const std::string& size) override;
  void MobileNetworkDownload(const std::string& size, Callback<void()> onAccept) override;
  void NotReachableNetwork() override;
  void ShowCountdown(int seconds, Callback<void()> onEnd) override;
  void ShowWaitUI(bool isShow, E_CDNErrorLogCode reason) override;
  void HideWaitUI() override;
  void ForceUpdate(bool isForceUpdate) override;
  std::string GetLanguage(E_CDNLanguage which) override;
  void DownloadTotalSize(E_CDNResType type, double bytes) override;
  void ReportErrorLog(E_CDNErrorLogCode code, const std::string& message) override;
  void ReportErrorLog(const std::string& message) override;
  void ReportLog(const std::string& message) override;
  std::string GetStreamingAssetsManifestPath() override { return "aa/a/manifest"; }
  int64_t GetGameTimestamp() override;
  // The shift is done in int and widened afterwards: 30 * 1,048,576 = 31,457,280. A factor of 2048
  // or more would no longer fit, so widen it before shifting.
  int64_t GetMobileNetworkAllowSize() override { return 30 << 20; }
  int GetWaitingReason() override;

 private:
  void ShowFailure(const CDNError& error);

  // Made together with the object, so it is there before the first event.
  std::shared_ptr<CDNAnalytics> analytics_ = std::make_shared<CDNAnalytics>();
  bool mIsShowWaitUI = false;
};

}  // namespace qx
