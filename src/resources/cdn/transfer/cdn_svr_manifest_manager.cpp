/*
 * Downloads the manifest archives of a run's patches one after another and unpacks each from
 * memory into a common folder. SendToCDN_GetManifest starts a patch, OnDownloadCallback and
 * Extract finish it or have it retried, and Extract then calls SendToCDN_GetManifest for the next.
 * The result is reported once the list is through or the retries are used up. ReadManifests is a
 * separate step for afterwards, which CDNUpdateBase runs on a pool thread.
 */
#include "resources/cdn/transfer/cdn_svr_manifest_manager.h"

#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/transfer/cdn_download_task_manager.h"

namespace qx {
namespace {

using enum E_CDNErrorLogCode;

constexpr int kRetries = 8;
// A transfer that breaks off is the usual fate of a phone on the move, and deserves more patience.
constexpr int kBrokenTransferRetries = 60;

}  // namespace

void CDNSvrManifestManager::SendToCDN_GetManifest() {
  // The callback may lead to the destruction of this object, so nothing may follow it.
  if (m_ProfileIndex == m_ProfileInfo.size()) return OnResManifestCallback({});
  // The bar moves on with each manifest after the first, whose download moves it from the start.
  if (m_ProfileIndex > 0)
    CDNProgressManager::UpdateProgress(E_CDNUpdateStage::CheckRes, E_ProgressType::Manifest,
                                       Fraction(m_ProfileIndex + 1, m_ProfileInfo.size()));
  // A new task for each manifest starts its retry counts at zero. Without a folder the archive
  // stays in the request's body, where Extract reads it, and a size of 1 turns the reported bytes
  // into a fraction.
  task_ = std::make_shared<DownloadTask>(
      DownloadTask{.Url = url_.ManifestPath(m_ProfileInfo[m_ProfileIndex]),
                   .DomainNames = url_.m_DomainName,
                   .DownloadSize = 1,
                   .DownloadCallback = {this, &CDNSvrManifestManager::OnDownloadCallback}});
  DownloadManifest();
}

void CDNSvrManifestManager::DownloadManifest() {
  CDNDownloadTaskManager& downloads = CDNDownloadTaskManager::Instance();
  // Needed for each attempt, since OnDownloadCallback destroys the manager along with its progress
  // callback. A retry sends the same `task_`, so its counts go on.
  downloads.SetProgressCallback({this, &CDNSvrManifestManager::DownloadProgressCallback});
  downloads.Download(task_);
}

void CDNSvrManifestManager::DownloadProgressCallback(double progress) {
  CDNProgressManager::UpdateProgress(
      E_CDNUpdateStage::CheckRes, E_ProgressType::Manifest,
      static_cast<float>(progress) * Fraction(m_ProfileIndex + 1, m_ProfileInfo.size()));
}

void CDNSvrManifestManager::OnDownloadCallback(const std::shared_ptr<DownloadTask>& task) {
  // This runs inside the manager's own Update. The task is owned here as well and keeps its
  // request, so the outcome can still be read.
  CDNDownloadTaskManager::DestoryRequest();
  if (task->Request->Succeeded()) return Extract();
  // The two kinds of failure are counted apart: the 61st broken transfer goes to the sink, while
  // the ninth other failure ends with an error. The other count also lengthens the stall limit of
  // the next attempt.
  if (task->BrokeOffWith(CDNLogManager::DecompressNetworkFailedMsg)) {
    if (++task->NetworkErrorRetryCount > kBrokenTransferRetries)
      return CDNEventManager::Sink()->NotReachableNetwork();
  } else if (++task->OtherErrorRetryCount > kRetries) {
    return OnResManifestCallback({RequestManifestError, task->Request->ErrorText()});
  }
  RetryLater(NetworkFail);
}

void CDNSvrManifestManager::Extract() {
  const CDNError error =
      CDNZipHelper::Decompress(task_->Request->Body(), CDNResourcePath::DownloadManifestDir());
  // A damaged archive is downloaded again, not just unpacked again. The index has not moved yet,
  // so the retry is for the same patch.
  if (error.Failed())
    return ++task_->DecompressErrorRetryCount > kRetries ? OnResManifestCallback(error)
                                                         : RetryLater(DecompressByteFail);
  ++m_ProfileIndex;
  CDNEventManager::HideWaitUI();
  SendToCDN_GetManifest();
}

void CDNSvrManifestManager::RetryLater(E_CDNErrorLogCode reason) {
  CDNEventManager::RetryLater(true, reason, {this, &CDNSvrManifestManager::DownloadManifest});
}

CDNError CDNSvrManifestManager::ReadManifests(std::span<const CDNPatchVersionNum> patches,
                                              std::vector<ResManifest>& manifests) {
  // Stops at the first failure and leaves the manifests read so far in the list, so the caller
  // must not use it after an error.
  for (const CDNPatchVersionNum& patch : patches) {
    const Path file = CDNResourcePath::DownloadManifestDir() / patch.ToShortString();
    if (!FileExists(file))
      return {RequestManifestError, "the archive lacks the manifest of " + patch.ToString()};
    CDNError error;
    std::optional<ResManifest> manifest = CDNHelper::LoadCDNSvrResManifestList(file, error);
    // Gets its own code, so that a manifest of an unsupported version can be told from an
    // unreadable one.
    if (error.Error == VersionError) return {CDNVersionCodeError, error.Message};
    if (!manifest) return error;
    // Only logged: an empty manifest is still added, and the update goes on.
    if (manifest->RowCount() == 0)
      CDNLogManager::LogError(fmt::format("CDN -> 解析CDN清单 数量是0  路径： {}", file.string()));
    // The vector may move its manifests as it grows, so pointers to their rows may be taken only
    // after the last one is in.
    manifests.push_back(std::move(*manifest));
  }
  return {};
}

}  // namespace qx
