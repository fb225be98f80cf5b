/*
 * Runs downloads in at most MaxQueue slots, which Update polls. Download puts a task in the
 * waiting list, FillSlots moves it to a free slot and sends it, and TaskEnd either goes on to the
 * next host or lets Update hand the task to its callback. A task thus ends after one pass over its
 * hosts; trying again is up to its owner, who calls Download once more.
 */
#include "resources/cdn/transfer/cdn_download_task_manager.h"

#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/transfer/cdn_hosts.h"

namespace qx {
namespace {

// A task that has failed before gets that many times as long, up to the limit.
constexpr double kStallSeconds = 10, kLongestStallSeconds = 30;
constexpr double kSampleSeconds = 1;

Handle<CDNDownloadTaskManager> m_Request;

}  // namespace

bool DownloadTask::BrokeOffWith(std::string_view text) const {
  return Request->IsNetworkError() && Request->Status() == 200 && Contains(Request->ErrorText(), text);
}

// Everything but the task is reset, so the next host starts with no bytes counted and no stall
// running. An empty host list makes `at` throw.
void CDNDownloadTaskManager::Slot::Send() {
  *this = {task};
  const std::string& host = task->DomainNames.at(task->DomainNameIndex);
  task->Request = WebRequest::Send([&](WebRequestOptions& options) {
    options.url.assign(host).append("/").append(task->Url);
    options.save_to = task->DownloadFolder;
    options.save_name = task->DownloadFileName;
    options.may_follow = &CDNHosts::MayFollow;
  });
}

// It watches bytes, since an answer without a length has no fraction.
void CDNDownloadTaskManager::Slot::CheckProgress() {
  // By the wall clock, because the network does not keep up with frames that are stepped.
  const double now = static_cast<double>(Time::UnixMilliseconds()) / 1000;
  // `mIntervalTime` starts at 0, so the first check samples at once. If no byte has come by then,
  // the stall clock starts there.
  if (now - mIntervalTime >= kSampleSeconds) {
    mIntervalTime = now;
    const uint64_t bytes = task->Request->DownloadedBytes();
    if (bytes != std::exchange(mLastProgress, bytes)) {
      if (std::exchange(mCheckTime, std::nullopt)) CDNEventManager::HideWaitUI();
    } else if (!mCheckTime) {
      mCheckTime = now;
    }
  }
  // A retry count of 0 or 1 gives 10 seconds, 2 gives 20, and 3 or more gives 30.
  const double limit =
      std::min(kStallSeconds * std::max(task->OtherErrorRetryCount, 1), kLongestStallSeconds);
  if (mCheckTime && now - *mCheckTime >= limit) task->Request->Abort();
}

CDNDownloadTaskManager& CDNDownloadTaskManager::Instance() {
  // A new instance has the default queue size and no progress callback, so both must be set again
  // after DestoryRequest.
  if (!m_Request) m_Request = CreatePersistent<CDNDownloadTaskManager>("_CDNDownload_");
  return *m_Request;
}

void CDNDownloadTaskManager::DestoryRequest() {
  if (m_Request) m_Request->Object().DestroyNow();
}

void CDNDownloadTaskManager::Download(std::shared_ptr<DownloadTask> task) {
  // A task that is started again tries its hosts from the first one.
  task->DomainNameIndex = 0;
  waiting_.push_back(std::move(task));
  FillSlots();
}

void CDNDownloadTaskManager::FillSlots() {
  size_t taken = 0;
  // With room for 2, one running and three waiting, the oldest moves over and two stay. Adding a
  // slot may move the others in memory, so no reference to a slot may be used after this.
  for (; taken < waiting_.size() && mWebRequest.size() < MaxQueue; ++taken) {
    mWebRequest.push_back({std::move(waiting_[taken])});
    mWebRequest.back().Send();
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<ptrdiff_t>(taken));
}

bool CDNDownloadTaskManager::TaskEnd(Slot& slot) {
  DownloadTask& task = *slot.task;
  const WebRequest& request = *task.Request;
  if (request.Succeeded()) return true;
  CDNLogManager::LogError(
      E_CDNErrorLogCode::NetworkFail,
      fmt::format("CDN -> 下载文件异常：{} NetError:{}  HttpError:{} \t url:{}\t ErrorCode:{}",
                  request.ErrorText(), BoolText(request.IsNetworkError()), BoolText(request.IsHttpError()),
                  request.Url(), request.Status()));
  // No other host has more room on our disk, and its own failure would hide the reason.
  if (task.BrokeOffWith(CDNLogManager::DownloadDiskFullMsg)) return true;
  // With three hosts the last index is 2, and 2 + 1 == 3 ends the task. True does not mean
  // success: the callback has to ask the request.
  if (task.DomainNameIndex + 1 == task.DomainNames.size()) return true;
  ++task.DomainNameIndex;
  // Send replaces the task's request, so `request` must not be used after it.
  slot.Send();
  return false;
}

void CDNDownloadTaskManager::Update() {
  // Callbacks start more downloads, and may destroy the manager, which empties the slots.
  for (size_t i = 0; i < mWebRequest.size();) {
    Slot& slot = mWebRequest[i];
    if (!slot.task->Request->IsDone()) slot.CheckProgress();
    if (!slot.task->Request->IsDone() || !TaskEnd(slot)) {
      ++i;
      continue;
    }
    // Taken out first, because the erase destroys the slot and the callback may destroy the
    // manager. The next slot then moves to index `i`, which is why `i` stays as it is.
    const std::shared_ptr<DownloadTask> task = std::move(slot.task);
    mWebRequest.erase(mWebRequest.begin() + static_cast<ptrdiff_t>(i));
    // Before the callback, so that tasks already waiting get the free slot ahead of those the
    // callback adds. New slots go to the end, where this same loop still reaches them.
    FillSlots();
    task->DownloadCallback(task);
  }
  double bytes = 0;
  // A request at 0.5 with a size of 1000 counts as 500 bytes. With a size of 1 the sum is simply
  // the fraction.
  for (const Slot& slot : mWebRequest)
    bytes +=
        static_cast<double>(slot.task->Request->Progress()) * static_cast<double>(slot.task->DownloadSize);
  if (!mWebRequest.empty()) DownloadProgressCallback(bytes);
}

void CDNDownloadTaskManager::OnDestroy() {
  waiting_.clear();
  // The member is emptied before the first abort, so Update finds no slot whose callback it could
  // still call.
  for (const Slot& slot : std::exchange(mWebRequest, {})) slot.task->Request->Abort();
}

std::string CDNDownloadTaskManager::StandardizationHttpUrl(std::string_view strHttpUrl) {
  if (strHttpUrl.empty()) return {};
  // Secure hosts keep their scheme too.
  const std::string lower = ToLower(strHttpUrl);
  if (lower.find("http://") != std::string::npos || lower.starts_with("https://"))
    return std::string(strHttpUrl);
  return fmt::format("Http://{}", strHttpUrl);
}

}  // namespace qx
