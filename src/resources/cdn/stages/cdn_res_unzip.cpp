/*
 * Extracts packages in batches on another thread while the driver goes on downloading. New
 * packages gather in one list while the worker reads the other, and the two are swapped when a
 * batch starts. Each package is checked against its MD5, extracted, sent back for another
 * download, or given up in favour of the installed files. When a batch ends, the next one starts
 * if packages are waiting, and only then is the driver told.
 */
#include "resources/cdn/stages/cdn_res_unzip.h"

#include <chrono>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {

using enum DownloadManifestInfoOp;

CDNResUnzip::CDNResUnzip(std::shared_ptr<CDNRun> run, BatchCallback onBatch)
    : run_(std::move(run)), on_batch_(std::move(onBatch)) {
  CDNLogManager::Log("CDN -> 开始解压");
  // A batch never holds more than the whole queue.
  WaitUnzipData = TakePackageList();
  UnzipData = TakePackageList();
  WaitUnzipData.reserve(run_->DownloadQuque->size());
  UnzipData.reserve(run_->DownloadQuque->size());
  // With one of four packages already extracted, the bar starts at 1/4 and the remaining size is
  // the sum of the other three.
  for (const CDNDownloadManifestModel* package : *run_->DownloadQuque) {
    if (package->Op == UnzipSuccess) {
      ++finished_count_;
    } else {
      remaining_size_ += static_cast<uint64_t>(package->UnZipSizeValue);
    }
  }
  CDNProgressManager::UpdateUnzipProgress(Fraction(finished_count_, run_->DownloadQuque->size()));
}

CDNResUnzip::~CDNResUnzip() {
  KeepPackageList(std::move(WaitUnzipData));
  KeepPackageList(std::move(UnzipData));
}

void CDNResUnzip::AddDownload(CDNDownloadManifestModel& package) {
  WaitUnzipData.push_back(&package);
  // During a batch the package just waits, and EndBatch starts the next batch with it.
  if (is_free_) StartBatch();
}

// Must not be called during a batch, because the worker is reading the list that is swapped here.
void CDNResUnzip::StartBatch() {
  is_free_ = false;
  // The two lists trade places, and keep their room.
  UnzipData.swap(WaitUnzipData);
  WaitUnzipData.clear();
  // The task keeps the worker.
  const auto work = [this](CDNRun& run) -> CDNError {
    for (CDNDownloadManifestModel* package : UnzipData) {
      // A stop takes effect between packages and ends the batch without an error of its own.
      if (run.ShouldStop()) break;
      if (CDNError error = Process(*package); error.Failed()) return error;
      CDNProgressManager::UpdateUnzipProgress(Fraction(finished_count_, run.DownloadQuque->size()));
    }
    return {};
  };
  if (!end_batch_) end_batch_ = decltype(end_batch_)::Pooled(this, &CDNResUnzip::EndBatch);
  RunStageTask(run_, work, end_batch_, shared_from_this());
}

void CDNResUnzip::EndBatch(const CDNError& error) {
  // Taken out before the next batch starts, as that one fills the same list from its own thread.
  const PackageList again = std::exchange(AgainDownloadData, {});
  is_free_ = true;
  // Comes before the callback, so the driver sees a busy worker and does not end the stage while
  // packages are waiting. After an error no further batch starts.
  if (!error.Failed() && !WaitUnzipData.empty()) StartBatch();
  on_batch_(error, again);
}

CDNError CDNResUnzip::Process(CDNDownloadManifestModel& package) {
  const Path zip = CDNResourcePath::DownloadZipDir(run_->url.m_ResType) / package.ZipName;
  if (package.Op != DownloadSuccess) {
    // It could not be downloaded, which the driver judges at the end.
  } else if (CDNHelper::GetMd5Hash(zip) == package.ZipName) {
    if (CDNError error = UnzipToFile(package, zip); error.Failed()) return error;
  } else {
    CDNHelper::DeleteFile(zip);
    if (package.IsEssential()) {
      // The driver counts failed downloads in the same field, so both kinds of failure use up one
      // allowance.
      if (package.DownloadCount >= package.MaxRetryCount)
        return {E_CDNErrorLogCode::DownloadZipCheckFail, package.ZipName};
      ++package.DownloadCount;
      package.Op = Download;
      AgainDownloadData.push_back(&package);
      return {};
    }
    package.Op = UnzipFail;
    ReplaceFailRes(package);
  }
  // Packages that are sent back return before this line. They pass through here again, and would
  // otherwise be counted twice.
  ++finished_count_;
  return {};
}

CDNError CDNResUnzip::UnzipToFile(CDNDownloadManifestModel& package, const Path& zip) {
  const Path folder =
      CDNResourcePath::ResRootDirectory(run_->url.m_ResType) / package.PatchVersionAttribute.ToString();
  const auto start = std::chrono::steady_clock::now();
  // The flag is handed over so that a long extraction can be broken off, and not only the loop
  // between packages.
  const CDNError error = CDNZipHelper::Decompress(zip, folder, run_->is_abandoned);
  mUnzipTime.push_back(
      {package.ZipName,
       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()});
  if (run_->ShouldStop()) return error;  // The next update can use the package.
  CDNHelper::DeleteFile(zip);
  package.Op = error.Failed() ? UnzipFail : UnzipSuccess;
  if (!error.Failed()) {
    // Marks all rows of the package, including those that were in place before it was extracted.
    for (CDNResManifestModel* row : package.IncludeRes) row->Op = ManifestInfoOp::Succeed;
    remaining_size_ -= static_cast<uint64_t>(package.UnZipSizeValue);
    return {};
  }
  // Tested before the package's importance, so a full disk is fatal even for a package that is not
  // essential.
  if (Contains(error.Message, CDNLogManager::DecompressDiskFullMsg))
    return CDNError(E_CDNErrorLogCode::DiskNotEnough);
  if (package.IsEssential())
    return {error.Error, fmt::format("ResName:{} msg:{}", package.ZipName, error.Message)};
  ReplaceFailRes(package);
  return {};
}

// The installed files stay in use, under their own description, so that the next update sees the difference.
void CDNResUnzip::ReplaceFailRes(const CDNDownloadManifestModel& package) {
  for (CDNResManifestModel* row : package.IncludeRes) {
    const CDNResManifestModel* installed = run_->FindLocalRow(*row);
    // A row without an installed counterpart, or whose file is gone, keeps its verdict, as there
    // is nothing to fall back on.
    if (!installed || !FileExists(CDNHelper::GetManifestFilePathEx(run_->url.m_ResType, *row))) continue;
    row->MD5 = installed->MD5;
    row->ResSize = installed->ResSize;
    row->IsRestart = false;
    row->Op = ManifestInfoOp::Ignore;
  }
}

void CDNResUnzip::WriteUnzipTime(std::vector<UnzipTime> times) {
  // Sorts its own copy, and equal times stay in the order of extraction. Packages "a" with 5.25
  // and "b" with 12.5 give "b|12.5", "a|5.25" and a last line of 17.75.
  std::ranges::stable_sort(times, std::ranges::greater(), &UnzipTime::time);
  std::string text;
  double total = 0;
  for (const auto& [name, time] : times) {
    text += fmt::format("{}|{}\n", name, time);
    total += time;
  }
  text += fmt::format("{}", total);
  WriteFile(Device::DataFolder() / "UnzipTime.txt", text);
}

}  // namespace qx
