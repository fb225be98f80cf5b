/*
 * Makes the result of an update permanent and then clears away what it replaced. The server
 * manifests are saved first, and each version written is noted in the run's UpdateVersion. The
 * deletion steps read that list to tell a manifest file that is new from one that is still the old
 * one. They also depend on the verdicts that the resource check left in the local rows. A failed
 * save of a manifest with essential rows ends the stage before anything is deleted.
 */
#include <set>

#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_run.h"

namespace qx {
namespace {

void Report(E_ProgressType type, float progress) {
  CDNProgressManager::UpdateProgress(E_CDNUpdateStage::ResOptimize, type, progress);
}

bool WasSaved(const CDNRun& run, const ResManifest& manifest) {
  return std::ranges::count(run.UpdateVersion, manifest.ResVersion) > 0;
}

// A new installation of the application changes which files are built in, although the patch stays the same.
bool HasSameRows(const VersionBlock& server, const VersionBlock* local) {
  // Equal sizes, and every server key found below, together mean that both sides have the same
  // keys.
  if (!local || local->mResList.size() != server.mResList.size()) return false;
  return std::ranges::all_of(server.mResList, [&](const auto& entry) {
    const CDNResManifestModel* row = FindValue(local->mResList, entry.first);
    return row && row->IsUseApkRes == (entry.second.Op == ManifestInfoOp::Ignore_Apk);
  });
}

// True if the manifest has to be written: its version is not installed, the number of patch blocks
// differs, or some block has other rows.
bool IsSaveManifest(const ResManifest& server, const std::vector<ResManifest>& installed) {
  const auto local = std::ranges::find(installed, server.ResVersion, &ResManifest::ResVersion);
  if (local == installed.end() || local->mVersionBlock.size() != server.mVersionBlock.size()) return true;
  return !std::ranges::all_of(server.mVersionBlock, [&](const VersionBlock& block) {
    return HasSameRows(block, local->FindBlock(block.PatchVersion));
  });
}

CDNError SaveToLocalResManifest(CDNRun& run) {
  size_t count = 0;
  for (ResManifest& manifest : run.server) {
    Report(E_ProgressType::SaveManifest, Fraction(++count, run.server.size()));
    if (manifest.mVersionBlock.empty()) continue;
    // An older patch of the same version may just have overwritten the file.
    if (!WasSaved(run, manifest) && !IsSaveManifest(manifest, run.local.RequireLocalVersion)) continue;
    // Noted before the write and whatever its outcome, so the clean-up neither rewrites nor
    // removes this version's file.
    run.UpdateVersion.push_back(manifest.ResVersion);
    CDNError error = CDNHelper::AesEncrypt(manifest, run.url.m_ResType);
    // A failed write is passed over if no row of the manifest is essential, and the loop goes on
    // to the next one.
    if (error.Failed() && std::ranges::any_of(RowsOf({&manifest, 1}), &CDNResManifestModel::IsEssential))
      return error;
  }
  return {};
}

// True if there were any.
bool DeleteUnlistedFiles(E_CDNResType type, ResManifest& manifest) {
  bool deleted = false;
  for (const CDNResManifestModel* row : RowsOf({&manifest, 1})) {
    if (row->Op != ManifestInfoOp::Del) continue;
    CDNHelper::DeleteFile(CDNHelper::GetManifestFilePathEx(type, *row));
    deleted = true;
  }
  return deleted;
}

void DeleteLocalRes(CDNRun& run) {
  for (ResManifest& manifest : run.local.RequireLocalVersion) {
    // The deletion stands first in the condition because it must happen in either case. A saved
    // version is not written again, as that would put the old manifest over the new one.
    if (DeleteUnlistedFiles(run.url.m_ResType, manifest) && !WasSaved(run, manifest))
      CDNHelper::AesEncrypt(manifest, run.url.m_ResType);
  }
}

void DeleteDeprecatedRes(CDNRun& run) {
  const E_CDNResType type = run.url.m_ResType;
  for (ResManifest& manifest : run.local.OtherLocalVersion) {
    // The file under this version's name now holds the server's manifest, so it has to stay.
    if (WasSaved(run, manifest)) continue;
    DeleteUnlistedFiles(type, manifest);
    CDNHelper::DeleteFile(CDNResourcePath::LocalManifestFile(type, manifest.ResVersion));
  }

  // The manifests' own folder is entered by name, or the loop below would delete it as an unknown
  // patch.
  std::set<Path> in_use{CDNResourcePath::DownloadManifestDirName};
  // The required and other local lists are left out on purpose of the deletion: a patch folder
  // that only they mention is removed.
  for (const auto* manifests : {&run.server, &run.local.PrepareLocalVersion}) {
    for (const ResManifest& manifest : *manifests) {
      for (const VersionBlock& block : manifest.mVersionBlock) in_use.insert(block.PatchVersion.ToString());
    }
  }
  // With an error code the iterator does not throw if the folder cannot be opened. The loop then
  // has nothing to visit.
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(CDNResourcePath::ResRootDirectory(type), ignored)) {
    if (entry.is_directory(ignored) && !in_use.contains(entry.path().filename()))
      CDNHelper::DeleteDirectory(entry);
  }
}

}  // namespace

CDNError CDNResOptimize::EnterResOptimize(CDNRun& run) {
  CDNLogManager::Log("CDN -> 开始资源优化");
  // Nothing is deleted before the new manifests are safe.
  const CDNError error = SaveToLocalResManifest(run);
  Report(E_ProgressType::SaveManifest, 1);
  if (error.Failed()) return error;

  // An update ahead of use knows only its own manifests, so all that is in use would look stale to it.
  const bool cleans_up = run.updateType != E_CDNUpdateType::PrepareDownlaodRes;
  if (cleans_up) DeleteLocalRes(run);
  Report(E_ProgressType::DelRes, 1);
  // Done for every kind of update, since the packages have served their purpose once the manifests
  // are saved.
  CDNHelper::DeleteDirectory(CDNResourcePath::DownloadZipDir(run.url.m_ResType));
  if (cleans_up) DeleteDeprecatedRes(run);
  Report(E_ProgressType::DelDeprecatedRes, 1);
  return {};
}

}  // namespace qx
