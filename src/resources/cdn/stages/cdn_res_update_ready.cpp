#include <set>

#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_run.h"

namespace qx {
namespace {

using enum ManifestInfoOp;
using enum DownloadManifestInfoOp;
using Packages = OrderedMap<std::string, CDNDownloadManifestModel*>;

void Report(float progress, int share, E_ProgressType type = E_ProgressType::ReadyDownload) {
  CDNProgressManager::UpdateProgress(E_CDNUpdateStage::ReadyUpdateRes, type, progress, share);
}

void ComparePackageRes(CDNRun& run, const PackageResManifest& builtIn) {
  for (CDNResManifestModel* row : RowsOf(run.server)) {
    if (row->Op != Ignore && builtIn.contains(row->MD5)) row->Op = Ignore_Apk;
  }
}

// An interrupted update may have extracted some.
void FilterDownloadedRes(CDNRun& run) {
  const auto rows = RowsOf(run.server);
  for (size_t i = 0; i < rows.size() && !run.ShouldStop(); ++i) {
    Report(Fraction(i + 1, rows.size()), 100, E_ProgressType::RevertDownload);
    if (rows[i]->Op != Update) continue;
    // A file that has just failed the MD5 check must not pass on its size.
    const bool by_md5 = run.url.m_IsMD5Verify && run.FindLocalRow(*rows[i]);
    if (CDNHelper::IsFileInPlace(run.url.m_ResType, *rows[i], by_md5)) rows[i]->Op = Succeed;
  }
}

// Where two manifests list one package, the first one's record carries the rows of both.
CDNDownloadManifestModel& Enlist(Packages& list, CDNDownloadManifestModel& package,
                                 const ResManifest& manifest, CDNResManifestModel& row) {
  const auto [entry, is_new] = list.try_emplace(package.ZipName, &package);
  if (is_new) {
    package.ResVersionAttribute = manifest.ResVersion;
    package.PatchVersionAttribute = row.PatchVersion;
  }
  entry->second->IncludeRes.push_back(&row);
  return *entry->second;
}

// The two ways to get every file: by full packages where there are any, or by the patches' own.
void CreateDownloadList(CDNRun& run, Packages& backupList, Packages& addUpList) {
  for (ResManifest& manifest : run.server) {
    for (CDNResManifestModel* row : RowsOf({&manifest, 1})) {
      if (row->Op == Ignore_Apk) continue;
      CDNDownloadManifestModel* full = manifest.GetFullResPackage(row->FullZipName);
      if (full) Enlist(backupList, *full, manifest, *row);
      if (CDNDownloadManifestModel* incremental =
              manifest.GetVerResPackage(row->PatchVersion, row->VerZipName)) {
        CDNDownloadManifestModel& listed = Enlist(addUpList, *incremental, manifest, *row);
        if (!full) backupList.try_emplace(listed.ZipName, &listed);
      }
    }
  }
  for (Packages* list : {&backupList, &addUpList}) {
    for (const auto& [name, package] : *list) {
      if (std::ranges::count(package->IncludeRes, Update, &CDNResManifestModel::Op) == 0)
        package->Op = UnzipSuccess;
    }
  }
}

double DownloadSize(const Packages& list) {
  double bytes = 0;
  for (const auto& [name, package] : list)
    bytes += package->Op == Download ? static_cast<double>(package->ZipSizeValue) : 0;
  return bytes;
}

// A package is named by its MD5, so that tells whether an earlier download is whole.
void VerifyDownloadedZip(const CDNRun& run, const Packages& list) {
  const Path folder = CDNResourcePath::DownloadZipDir(run.url.m_ResType);
  const std::vector<std::string> files = ListFiles(folder);
  for (size_t i = 0; i < files.size() && !run.ShouldStop(); ++i) {
    Report(Fraction(i + 1, files.size()), 60);
    const auto* package = FindValue(list, files[i]);
    if (!package) continue;
    if (CDNHelper::GetMd5Hash(folder / files[i]) == files[i]) {
      (*package)->Op = DownloadSuccess;
    } else {
      CDNHelper::DeleteFile(folder / files[i]);
    }
  }
}

// All packages of the patches that still need any, so that a resumed download shows its true progress.
PackageList ConvertDownloadList(const Packages& list) {
  std::set<CDNPatchVersionNum> unfinished;
  for (const auto& [name, package] : list) {
    if (package->Op == Download) unfinished.insert(package->PatchVersionAttribute);
  }
  PackageList queue;
  for (const auto& [name, package] : list) {
    if (unfinished.contains(package->PatchVersionAttribute)) queue.push_back(package);
  }
  return queue;
}

}  // namespace

void CDNResUpdateReady::EnterUpdateReady(CDNRun& run, const Path& packageManifest) {
  CDNLogManager::Log("CDN -> 开始准备下载资源");
  Report(1, 10);
  if (const auto built_in =
          packageManifest.empty() ? std::nullopt : CDNHelper::LoadPackageResManifest(packageManifest))
    ComparePackageRes(run, *built_in);
  FilterDownloadedRes(run);
  Report(1, 20);

  Packages backupList, addUpList;
  CreateDownloadList(run, backupList, addUpList);
  const Packages& smaller = DownloadSize(backupList) < DownloadSize(addUpList) ? backupList : addUpList;
  if (smaller.empty()) return;
  run.DownloadQuque = ConvertDownloadList(smaller);
  VerifyDownloadedZip(run, smaller);
  Report(1, 60);
  Report(1, 10);
}

}  // namespace qx
