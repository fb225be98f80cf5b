#pragma once

#include "resources/cdn/stages/cdn_run.h"

namespace qx {

// Verifies and extracts downloaded packages on a pool thread, batch by batch, while more are downloaded. A
// batch and the worker's figures belong to that thread until it is over, so nothing needs a lock.
class CDNResUnzip : public std::enable_shared_from_this<CDNResUnzip> {
 public:
  // After each batch, with the packages that were damaged and deserve another download. An error is fatal.
  using BatchCallback = Callback<void(const CDNError& error, const PackageList& againDownloadData)>;

  CDNResUnzip(std::shared_ptr<CDNRun> run, BatchCallback onBatch);
  ~CDNResUnzip();
  void AddDownload(CDNDownloadManifestModel& package);
  bool IsFree() const { return is_free_; }
  // The bytes that are still to be extracted.
  double RemainingSize() const { return static_cast<double>(remaining_size_); }

  // How long a package took to extract, in milliseconds.
  struct UnzipTime {
    std::string name;
    double time = 0;
  };
  // Writes "UnzipTime.txt" in the data folder: the packages extracted so far, slowest first, as "name|time",
  // and a last line with the total. Only between batches.
  void WriteUnzipTime() const { WriteUnzipTime(mUnzipTime); }
  static void WriteUnzipTime(std::vector<UnzipTime> times);

 private:
  void StartBatch();
  void EndBatch(const CDNError& error);
  CDNError Process(CDNDownloadManifestModel& package);
  CDNError UnzipToFile(CDNDownloadManifestModel& package, const Path& zip);
  void ReplaceFailRes(const CDNDownloadManifestModel& package);

  std::shared_ptr<CDNRun> run_;
  BatchCallback on_batch_;
  PackageList WaitUnzipData;
  Callback<void(const CDNError&)> end_batch_;  // Made once.
  bool is_free_ = true;
  std::atomic<uint64_t> remaining_size_ = 0;

  PackageList UnzipData, AgainDownloadData;
  size_t finished_count_ = 0;
  std::vector<UnzipTime> mUnzipTime;
};

}  // namespace qx
