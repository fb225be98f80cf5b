/*
 * Drives one update as a chain of steps, each of which takes the error of the step before and
 * starts the next. The work on files and lists goes to pool threads through RunStageTask, while
 * the steps themselves run on the main thread and share `run_` with that work. An error leads to
 * EndUpdate, and a run without anything to download goes straight to EnterOptimizeRes. The object
 * must be owned by a shared_ptr before StartUpdate is called, because EndUpdate calls
 * shared_from_this.
 */
#include "resources/cdn/stages/cdn_update_base.h"

#include "engine/base/text.h"
#include "engine/device/device.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_res_download.h"
#include "resources/cdn/transfer/cdn_profile_manager.h"
#include "resources/cdn/transfer/cdn_svr_manifest_manager.h"

namespace qx {
namespace {

// Empty if the game names none. It lies in a folder of the built-in content, never at its top.
Path PackageManifestFile() {
  const std::string path = CDNEventManager::Sink()->GetStreamingAssetsManifestPath();
  if (path.empty()) {
    CDNLogManager::LogWarning(
        "CDN -> 包内置资源清单相对路径是空，请在接口配置, 路径用/分割，清单存放位置 StreamingAssets");
    return {};
  }
  // A bare file name gives the same empty path as no name at all, but without the warning:
  // "a/list" is looked up below the content folder, "list" is not.
  return Contains(path, "/") ? Device::ContentFolder() / path : Path();
}

// Runs between two stage tasks, when no pool thread is working on the run. One row still marked
// `Update` is enough to go on to the download list.
bool CheckIsExistUpdate(CDNRun& run) {
  for (const ResManifest& manifest : run.server) {
    for (const VersionBlock& block : manifest.mVersionBlock) {
      for (const auto& [hash, row] : block.mResList)
        if (row.Op == ManifestInfoOp::Update) return true;
    }
  }
  return false;
}

}  // namespace

// The step is bound to a plain `this`. RunStageTask drops its `then` once the run is abandoned, so
// a task that ends late does not call into a destroyed update.
Callback<void(const CDNError&)> CDNUpdateBase::Then(void (CDNUpdateBase::*step)(const CDNError&)) {
  return Callback<void(const CDNError&)>::Pooled(this, step);
}

CDNUpdateBase::CDNUpdateBase(EndCallback onEnd) : UpdateEndCallback(std::move(onEnd)) {}
// A pool thread may still be working on the run, which its task slot owns too. The flag makes
// ShouldStop true, so the data stays valid while the result goes nowhere.
CDNUpdateBase::~CDNUpdateBase() { run_->is_abandoned = true; }

void CDNUpdateBase::StartUpdate(E_CDNResType resType) {
  LoadProfile(resType);
  run_->patches = run_->required;
  FetchManifests();
}

void CDNUpdateBase::StartUpdate(E_CDNResType resType, std::span<const CDNResVersionNum> prepareVersions) {
  LoadProfile(resType);
  run_->updateType = E_CDNUpdateType::PrepareDownlaodRes;
  // Versions are compared without their patch part, and the profile's full patch number is what
  // gets installed. A version that the profile does not announce is skipped; if none is left, the
  // update ends at once without an error.
  for (const CDNResVersionNum& version : prepareVersions) {
    const auto patch = std::ranges::find(run_->prepared, version,
                                         [](const CDNPatchVersionNum& p) { return CDNResVersionNum(p); });
    if (patch != run_->prepared.end()) run_->patches.push_back(*patch);
  }
  FetchManifests();
}

void CDNUpdateBase::LoadProfile(E_CDNResType resType) {
  // Set before the lookup, so that the result names its type even if no profile is held. The lists
  // then stay empty and FetchManifests ends the update.
  run_->url.m_ResType = resType;
  if (const CDNProfileBase* profile = CDNProfileManager::Manager().GetProfile(resType)) {
    run_->url = profile->m_Url;
    run_->required = profile->m_RequireProfileInfos;
    run_->prepared = profile->m_PrepareProfileInfos;
  }
}

void CDNUpdateBase::FetchManifests() {
  // This calls the end callback from inside StartUpdate, so the caller must be ready for it before
  // StartUpdate returns.
  if (run_->patches.empty()) return EndUpdate({});
  // What a killed update left there must not stand in for a manifest that an archive lacks.
  CDNHelper::DeleteDirectory(CDNResourcePath::DownloadManifestDir());
  manifests_ =
      std::make_unique<CDNSvrManifestManager>(run_->url, run_->patches, Then(&CDNUpdateBase::EnterCheckRes));
  manifests_->SendToCDN_GetManifest();
}

void CDNUpdateBase::EnterCheckRes(const CDNError& error) {
  CDNProgressManager::UpdateProgress(E_CDNUpdateStage::CheckRes, E_ProgressType::Manifest, 1);
  if (error.Failed()) return EndUpdate(error);
  // Captures nothing and works on the run alone, since the update may be destroyed meanwhile.
  // ResCheck is left out after a failed read, when `server` may hold only some of the manifests.
  const auto check = [](CDNRun& run) {
    CDNError unreadable = CDNSvrManifestManager::ReadManifests(run.patches, run.server);
    if (!unreadable.Failed()) CDNResCheck::ResCheck(run);
    return unreadable;
  };
  RunStageTask(run_, check, Then(&CDNUpdateBase::EnterUpdateReady));
}

void CDNUpdateBase::EnterUpdateReady(const CDNError& error) {
  if (error.Failed()) return EndUpdate(error);
  // Without new rows the clean-up still runs, and `have_update_` stays false.
  if (!CheckIsExistUpdate(*run_)) return EnterOptimizeRes();
  CDNProgressManager::CurStageResetPrgress(true);
  // Asked for here, on the main thread, and passed on inside the run for the pool thread to read.
  run_->package_manifest = PackageManifestFile();
  const auto make_list = [](CDNRun& run) {
    CDNResUpdateReady::EnterUpdateReady(run, run.package_manifest);
    return CDNError();
  };
  RunStageTask(run_, make_list, Then(&CDNUpdateBase::EnterDownload));
}

void CDNUpdateBase::EnterDownload(const CDNError& error) {
  if (error.Failed()) return EndUpdate(error);
  if (!run_->DownloadQuque) return EnterOptimizeRes();
  download_ = std::make_unique<CDNResDownload>(run_, Then(&CDNUpdateBase::EnterFailCheck));
  download_->StartDownload();
}

void CDNUpdateBase::EnterFailCheck(const CDNError& error) {
  if (error.Failed()) return EndUpdate(error);
  const auto& packages = *run_->DownloadQuque;
  for (size_t i = 0; i < packages.size(); ++i) {
    const CDNDownloadManifestModel* package = packages[i];
    CDNProgressManager::UpdateProgress(E_CDNUpdateStage::ResOptimize, E_ProgressType::FailCheck,
                                       Fraction(i + 1, packages.size()));
    // A failed package that is not essential is tolerated. The first essential one ends the
    // update, with its name as the message, before the local manifests are written.
    if (package->Op == DownloadManifestInfoOp::DownloadFail && package->IsEssential())
      return EndUpdate({E_CDNErrorLogCode::DownloadFail, package->ZipName});
  }
  have_update_ = true;
  EnterOptimizeRes();
}

void CDNUpdateBase::EnterOptimizeRes() {
  CDNProgressManager::CurStageResetPrgress(have_update_);
  CDNProgressManager::SetResOptimizeProgress();
  CDNProgressManager::UpdateProgress(E_CDNUpdateStage::ResOptimize, E_ProgressType::FailCheck, 1);
  RunStageTask(run_, &CDNResOptimize::EnterResOptimize, Then(&CDNUpdateBase::EndUpdate));
}

void CDNUpdateBase::EndUpdate(const CDNError& error) {
  const auto self = shared_from_this();  // The callback goes on to the next run, and lets go of this one.
  // Must come before the callback: that may start the next run, which downloads into this same
  // folder.
  CDNHelper::DeleteDirectory(CDNResourcePath::DownloadManifestDir());
  CDNUpdateResult result{.error = error, .type = run_->url.m_ResType, .isHaveUpdate = have_update_};
  // The run is over, and nothing reads its list again.
  if (!error.Failed()) result.versions = std::move(run_->UpdateVersion);
  UpdateEndCallback(std::move(result));
}

}  // namespace qx
