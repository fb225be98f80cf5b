#pragma once

#include "resources/cdn/stages/cdn_res_unzip.h"

namespace qx {

struct DownloadTask;

// Downloads a run's queue, and feeds each package to the unzip worker. It ends when both are done, or at the
// first fatal error. Packages that could not be downloaded are left as `DownloadFail`.
class CDNResDownload : public Tracked {
 public:
  static constexpr size_t MaxDownloadQueueCount = 3;

  CDNResDownload(std::shared_ptr<CDNRun> run, Callback<void(const CDNError&)> onEnd)
      : run_(std::move(run)), OnUpdateEndCallback(std::move(onEnd)) {}
  ~CDNResDownload() {
    KeepPackageList(std::move(m_DownloadQueue));
    KeepPath(std::move(zip_dir_));
  }
  void StartDownload();

 private:
  using Package = CDNDownloadManifestModel;
  using Task = std::shared_ptr<DownloadTask>;
  // A task, the package that it fetches and the stage that asked for it. Jobs are kept for the next package
  // and the next update once nobody else holds their task, so that its strings keep their room.
  struct Job {
    Task task;
    Package* package = nullptr;
    Handle<CDNResDownload> owner;
  };

  void CheckDownloadTask();
  // False while the player is being asked about mobile data.
  bool CheckDownloadCondition();
  void OnMobileDataAccepted();
  void CastTask(Package& package);
  static Job& IdleJob();
  void OnDownloadCallback(Job& job);
  void DownloadFail(Package& package);
  void TaskFinished(Package& package, DownloadManifestInfoOp outcome);
  void OnUnzipBatch(const CDNError& error, const PackageList& again);
  void OnUpdateDownload(double bytesInFlight);
  void SampleSpeed(double bytes);
  void EndResDownload(CDNError error);
  double GetNeedDiskSize() const;

  std::shared_ptr<CDNRun> run_;
  Callback<void(const CDNError&)> OnUpdateEndCallback;
  std::shared_ptr<CDNResUnzip> mUnzip;
  PackageList m_DownloadQueue = TakePackageList();  // From `queue_start_` on.
  size_t queue_start_ = 0;
  Path zip_dir_ = TakePath();  // Where the packages are downloaded to, from the data folder as they start.
  size_t unfinished_ = 0;      // Queued, in flight, or waiting for a retry.
  bool is_asking_ = false, has_ended_ = false;

  double m_TotalDownloadSize = 0, m_DownloadedSize = 0;
  double mLastDownSpeedRealtimeSince = 0, mLastDownSpeedSize = 0;
  std::array<double, 2> mDownloadSpeed{};  // The last two samples, in bytes a second.
};

}  // namespace qx
