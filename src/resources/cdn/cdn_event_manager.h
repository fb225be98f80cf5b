#pragma once

#include <memory>
#include <vector>

#include "engine/base/callback.h"
#include "resources/cdn/cdn_error.h"
#include "resources/cdn/cdn_types.h"
#include "resources/cdn/formats/cdn_version.h"

namespace qx {

struct CDNProgress {
  E_CDNUpdateStage UpdateStage = E_CDNUpdateStage::None;
  float Progress = 0;
  std::string Name, DownloadedSize, TotalSize;
  int RemainTime = 0;  // Seconds.
  std::string DownloadSpeed;
};

// All that the updater knows of the game: its screens, timers and analytics. Main thread only.
class ICDNEventDispatcher {
 public:
  virtual ~ICDNEventDispatcher() = default;

  virtual void EnterUpdate() {}
  virtual void StartUpdateStageRes(E_CDNResType, E_CDNUpdateStage) {}
  virtual void EndUpdate(E_CDNUpdateStage, const CDNError&) {}
  virtual void EndUpdateStageRes(E_CDNResType, std::vector<CDNResVersionNum> /*installed*/,
                                 bool /*isRestart*/) {}
  virtual void StartDownload(float /*progress*/) {}
  virtual void UpdateProgress(const CDNProgress&) {}
  virtual void DiskNotEnough(const std::string& /*size*/) {}
  virtual void MobileNetworkDownload(const std::string& /*size*/, Callback<void()> /*onAccept*/) {}
  virtual void NotReachableNetwork() {}
  virtual void ShowCountdown(int /*seconds*/, Callback<void()> /*onEnd*/) {}
  virtual void ShowWaitUI(bool /*isShow*/, E_CDNErrorLogCode /*reason*/) {}
  virtual void HideWaitUI() {}
  virtual void ForceUpdate(bool /*isForceUpdate*/) {}
  virtual std::string GetLanguage(E_CDNLanguage) { return {}; }
  virtual void DownloadTotalSize(E_CDNResType, double /*bytes*/) {}
  virtual void ReportErrorLog(E_CDNErrorLogCode, const std::string& /*message*/) {}
  virtual void ReportErrorLog(const std::string& /*message*/) {}
  virtual void ReportLog(const std::string& /*message*/) {}
  // Within the built-in content.
  virtual std::string GetStreamingAssetsManifestPath() { return {}; }
  virtual int64_t GetGameTimestamp() { return 0; }
  // Bytes that may come over mobile data without asking.
  virtual int64_t GetMobileNetworkAllowSize() { return 0; }
  virtual int GetWaitingReason() { return 0; }
};

class CDNEventManager {
 public:
  // Replaces the earlier one.
  static void RegisteCDNEventHandler(std::shared_ptr<ICDNEventDispatcher> sink);
  // Without a registered one, a sink that drops everything.
  static std::shared_ptr<ICDNEventDispatcher> Sink();

  static void ShowWaitUI(bool isShow, E_CDNErrorLogCode reason) { Sink()->ShowWaitUI(isShow, reason); }
  static void HideWaitUI() { Sink()->HideWaitUI(); }
  // The pause between a failed transfer and its next attempt.
  static void RetryLater(bool showWaitUI, E_CDNErrorLogCode reason, Callback<void()> retry);
};
using CDNEventDispatcher = CDNEventManager;

}  // namespace qx
