/*
 * Keeps the download slots filled from a queue, hands each finished package to the unzip worker,
 * and takes damaged ones back. CheckDownloadTask is the hub: downloads, retries, finished batches
 * and the player's consent all lead to it, and it either casts more tasks or ends the stage. The
 * stage is over when no package is unfinished and the worker is free, or as soon as a fatal error
 * arrives. The byte counters are shared by the progress display, the mobile data question and the
 * estimate of disk room, so a package that has to be fetched again is also subtracted from them.
 */
#include "resources/cdn/stages/cdn_res_download.h"

#include <deque>

#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/transfer/cdn_download_task_manager.h"

namespace qx {
namespace {

// Counting from the zero that CastTask sets, the values 0 to 58 lead to another try, and 59
// reports the network as unreachable.
constexpr int kBrokenTransferRetries = 59;
// The room asked for besides the extracted files: a part of the download, since packages go once extracted.
constexpr double kPackageRoomFactor = static_cast<double>(0.3f);
// 209,715,200 bytes, or 200 MiB.
constexpr double kLeastPackageRoom = 200 << 20;
// Bytes a second that are shown while nothing arrives, so that the remaining time stays finite.
constexpr int kLeastIdleSpeed = 400, kMostIdleSpeed = 7168;

double SizeOf(const CDNDownloadManifestModel& package) { return static_cast<double>(package.ZipSizeValue); }
std::string Readable(double bytes) { return CDNHelper::HumanReadableFilesizeStr(bytes); }

}  // namespace

void CDNResDownload::StartDownload() {
  CDNLogManager::Log("CDN -> 开始下载");
  // Leaves before the worker exists. That is fine for a success, as only the disk room estimate
  // asks the worker for its figures at the end.
  if (run_->DownloadQuque->empty()) return EndResDownload({});
  mUnzip =
      MakePooled<CDNResUnzip>(run_, CDNResUnzip::BatchCallback::Pooled(this, &CDNResDownload::OnUnzipBatch));
  for (Package* package : *run_->DownloadQuque) {
    m_TotalDownloadSize += SizeOf(*package);
    if (package->Op == DownloadManifestInfoOp::Download) {
      m_DownloadQueue.push_back(package);
      continue;
    }
    // Whatever needs no download counts as downloaded from the start, so a resumed update begins
    // part of the way along the bar.
    m_DownloadedSize += SizeOf(*package);
    if (package->Op == DownloadManifestInfoOp::DownloadSuccess) mUnzip->AddDownload(*package);
  }
  unfinished_ = m_DownloadQueue.size();
  zip_dir_ = CDNResourcePath::DownloadZipDir(run_->url.m_ResType);
  // Without this the first speed sample would count the bytes of earlier sessions.
  mLastDownSpeedSize = m_DownloadedSize;

  CDNDownloadTaskManager::Instance().SetQueue(MaxDownloadQueueCount);
  CDNDownloadTaskManager::Instance().SetProgressCallback(
      Callback<void(double)>::Pooled(this, &CDNResDownload::OnUpdateDownload));
  CDNEventManager::Sink()->DownloadTotalSize(run_->url.m_ResType, m_TotalDownloadSize - m_DownloadedSize);
  CDNEventManager::Sink()->StartDownload(
      static_cast<float>(m_DownloadedSize / std::max(m_TotalDownloadSize, 1.0)));
  OnUpdateDownload(0);
  CheckDownloadTask();
}

void CDNResDownload::CheckDownloadTask() {
  if (has_ended_) return;
  CDNProgressManager::ChangeProgress(unfinished_ > 0 ? E_CDNUpdateStage::Downloading
                                                     : E_CDNUpdateStage::Unzip);
  // Both conditions are needed: with nothing left to download, a running batch can still find a
  // damaged package and send it back to the queue.
  if (unfinished_ == 0 && mUnzip->IsFree()) return EndResDownload({});
  // The check that may ask the player stands last, so the question comes up only when a package is
  // waiting and a slot is free.
  while (queue_start_ < m_DownloadQueue.size() && CDNDownloadTaskManager::Instance().CheckIsCanDownload() &&
         CheckDownloadCondition()) {
    Package& next = *m_DownloadQueue[queue_start_++];
    // Consumed entries stay in front of `queue_start_` until the queue runs dry, and then the list
    // is reused from its beginning. `next` refers to the package itself, so clearing the list does
    // not touch it.
    if (queue_start_ == m_DownloadQueue.size()) {
      m_DownloadQueue.clear();
      queue_start_ = 0;
    }
    CastTask(next);
  }
}

bool CDNResDownload::CheckDownloadCondition() {
  // Includes packages that are in flight, since their bytes are added only on completion.
  const double left = m_TotalDownloadSize - m_DownloadedSize;
  const auto sink = CDNEventManager::Sink();
  if (CDNHelper::mIsAgree4GNetwork || Device::GetReachability() != Reachability::Carrier ||
      left <= static_cast<double>(sink->GetMobileNetworkAllowSize())) {
    return true;
  }
  // The question is put once. Later calls just return false until consent sets the flag that is
  // tested above.
  if (!std::exchange(is_asking_, true))
    sink->MobileNetworkDownload(Readable(left), {this, &CDNResDownload::OnMobileDataAccepted});
  return false;
}

void CDNResDownload::OnMobileDataAccepted() {
  CDNHelper::mIsAgree4GNetwork = true;
  CheckDownloadTask();
}

// A job may come from an earlier package or update, so each field that its last use could have
// left behind is written again.
void CDNResDownload::CastTask(Package& package) {
  const CDNServerUrlData& url = run_->url;
  Job& job = IdleJob();
  job.package = &package;
  job.owner = this;
  DownloadTask& task = *job.task;
  task.Url.clear();
  url.AppendPatchPath(task.Url, package.ResVersionAttribute, package.PatchVersionAttribute);
  task.Url += package.ZipName;
  task.DomainNames = url.m_DomainName;
  task.DownloadFolder = zip_dir_;
  task.DownloadFileName = package.ZipName;
  task.DownloadSize = package.ZipSizeValue;
  task.NetworkErrorRetryCount = task.OtherErrorRetryCount = task.DecompressErrorRetryCount = 0;
  task.Request = nullptr;
  CDNDownloadTaskManager::Instance().Download(job.task);
}

CDNResDownload::Job& CDNResDownload::IdleJob() {
  // A job whose task is held elsewhere is running, or waits to be retried as it is.
  static std::deque<Job>& jobs = *new std::deque<Job>;
  for (Job& job : jobs) {
    // Only the job itself holds the task, so nobody is downloading it or waiting to retry it.
    if (job.task.use_count() == 1) return job;
  }
  // A deque does not move its elements when it grows at the end, so the reference captured below
  // stays valid.
  Job& job = jobs.emplace_back(Job{std::make_shared<DownloadTask>()});
  job.task->DownloadCallback = [&job](const Task&) {
    if (job.owner) job.owner->OnDownloadCallback(job);
  };
  return job;
}

void CDNResDownload::OnDownloadCallback(Job& job) {
  const Handle self(this);
  // This copy also keeps the job from looking idle. Otherwise the calls to CheckDownloadTask below
  // could give it to another package while it is still being handled here.
  const Task task = job.task;
  Package& package = *job.package;
  if (task->Request->Succeeded()) {
    CDNEventManager::HideWaitUI();
    m_DownloadedSize += SizeOf(package);
    return TaskFinished(package, DownloadManifestInfoOp::DownloadSuccess);
  }
  if (task->BrokeOffWith(CDNLogManager::DownloadDiskFullMsg))
    return EndResDownload(CDNError(E_CDNErrorLogCode::DiskNotEnough));

  if (!task->BrokeOffWith(CDNLogManager::DecompressNetworkFailedMsg)) {
    // The package is queued again, and gets whichever task is free then.
    CDNEventManager::RetryLater(false, E_CDNErrorLogCode::NetworkFail, [self, &package] {
      if (self) self->DownloadFail(package);
    });
  } else if (task->NetworkErrorRetryCount++ < kBrokenTransferRetries) {
    // Holding the task reserves the job for the whole wait. The package stays counted in
    // `unfinished_`, so the stage cannot end in the meantime.
    CDNEventManager::RetryLater(true, E_CDNErrorLogCode::NetworkFail, [self, task] {
      if (self && !self->has_ended_) CDNDownloadTaskManager::Instance().Download(task);
    });
  } else {
    // The stage never ends now; the dialog's Retry starts a new update.
    CDNEventManager::Sink()->NotReachableNetwork();
  }
  CheckDownloadTask();  // Its slot is free meanwhile.
}

void CDNResDownload::DownloadFail(Package& package) {
  if (has_ended_) return;
  // The last sample may have included bytes in flight that are now lost. Lowering the mark keeps
  // the next sample from being negative.
  mLastDownSpeedSize = std::min(mLastDownSpeedSize, m_DownloadedSize);
  // If the limit were 3, the first two failures would queue the package again and the third would
  // give it up.
  if (++package.DownloadCount >= Package::MaxRetryCount)
    return TaskFinished(package, DownloadManifestInfoOp::DownloadFail);
  m_DownloadQueue.push_back(&package);
  CheckDownloadTask();
}

void CDNResDownload::TaskFinished(Package& package, DownloadManifestInfoOp outcome) {
  package.Op = outcome;
  if (--unfinished_ == 0) OnUpdateDownload(0);
  // Failed packages go to the worker as well, which counts them as finished. This has to come
  // before CheckDownloadTask: the worker is then busy, so the stage does not end ahead of its last
  // package.
  mUnzip->AddDownload(package);
  CheckDownloadTask();
}

void CDNResDownload::OnUnzipBatch(const CDNError& error, const PackageList& again) {
  if (error.Failed()) return EndResDownload(error);
  for (Package* package : again) {
    // With 100 MB downloaded and a damaged package of 10 MB, the bar goes back to 90 MB, and the
    // package is unfinished once more.
    m_DownloadedSize -= SizeOf(*package);
    mLastDownSpeedSize = std::min(mLastDownSpeedSize, m_DownloadedSize);
    m_DownloadQueue.push_back(package);
    ++unfinished_;
  }
  CheckDownloadTask();
}

void CDNResDownload::SampleSpeed(double bytes) {
  const auto add = [this](double sample) { mDownloadSpeed = {mDownloadSpeed[1], sample}; };
  add(bytes - std::exchange(mLastDownSpeedSize, bytes));
  mLastDownSpeedRealtimeSince = Time::Real();
  if (mDownloadSpeed[0] + mDownloadSpeed[1] > 0) return CDNEventManager::HideWaitUI();
  // Reached when both samples add up to nothing. The made-up value takes the place of the newest
  // sample, so the average is above zero again.
  add(Random::Shared().Range(kLeastIdleSpeed, kMostIdleSpeed));
}

void CDNResDownload::OnUpdateDownload(double bytesInFlight) {
  const double bytes = m_DownloadedSize + bytesInFlight;
  if (Time::Real() - mLastDownSpeedRealtimeSince >= 1) SampleSpeed(bytes);
  // At least 1, as it is a divisor below. With 600 bytes left and samples of 100 and 200, the
  // speed is 150 and the remaining time 4 seconds.
  const double speed = std::max((mDownloadSpeed[0] + mDownloadSpeed[1]) / 2, 1.0);
  CDNProgressManager::UpdateDownloadProgress(
      static_cast<float>(bytes / std::max(m_TotalDownloadSize, 1.0)), Readable(bytes),
      Readable(m_TotalDownloadSize), CeilToInt((m_TotalDownloadSize - bytes) / speed), Readable(speed));
}

void CDNResDownload::EndResDownload(CDNError error) {
  // Set first, so that retries and callbacks that are still pending find the stage ended and cast
  // nothing more.
  has_ended_ = true;
  if (error.Failed()) run_->is_abandoned = true;  // Stops the worker.
  if (error.Error == E_CDNErrorLogCode::DiskNotEnough) error = {error.Error, Readable(GetNeedDiskSize())};
  CDNDownloadTaskManager::DestoryRequest();
  OnUpdateEndCallback(error);
}

double CDNResDownload::GetNeedDiskSize() const {
  // With 1000 MiB left to download, about 300 MiB are added to what is still to be extracted. With
  // 500 MiB left the share would be about 150 MiB, so the minimum of 200 MiB applies.
  return mUnzip->RemainingSize() +
         std::max(kPackageRoomFactor * (m_TotalDownloadSize - m_DownloadedSize), kLeastPackageRoom);
}

}  // namespace qx
