/*
 * Walks a list of records one at a time until one of them forces an update or the list runs out.
 * For each record the profile is requested first, then the force list of the patch whose version
 * matches, and the list is judged against what is installed. Every failure on the way leads to the
 * next record. The index and the path being fetched are shared by all the callbacks, so one check
 * runs at a time.
 */
#include "resources/cdn/stages/cdn_force_update_check.h"

#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/transfer/cdn_profile_manager.h"

namespace qx {
namespace {

constexpr int kRetryCount = 5;
constexpr int kTimeoutSeconds = 20;

// The list must not be empty, as its last entry is read at once. With nothing installed that entry
// decides alone.
bool CheckIsForceUpdate(std::span<const CDNForceManifestModel> list,
                        const std::optional<CDNPatchVersionNum>& local, int64_t now) {
  const CDNForceManifestModel& last = list.back();
  if (!local) return last.Force;
  if (!last.PatchVersion) return false;
  // What is installed has been withdrawn.
  if (local > last.PatchVersion && last.Force) return true;
  // With patch 5 installed and an unforced 7 as the last entry, a forced 6 in between can still
  // force the update.
  return std::ranges::any_of(list, [&](const CDNForceManifestModel& entry) {
    return entry.Force && entry.PatchVersion > local && entry.ForceTime >= now;
  });
}

}  // namespace

CDNForceUpdateCheck& CDNForceUpdateCheck::Manager() {
  static CDNForceUpdateCheck& manager = *new CDNForceUpdateCheck;
  return manager;
}

void CDNForceUpdateCheck::CheckUpdate(std::vector<CDNForceUrlData> urls, Callback<void(bool)> callback) {
  // The old request goes before the index and the records that its callback reads are replaced.
  request_ = nullptr;
  m_ServerUrl = std::move(urls);
  OnCheckUpdateCallback = std::move(callback);
  m_CheckIndex = 0;
  CheckForceUpdate();
}

void CDNForceUpdateCheck::CheckForceUpdate() {
  // Also the way out for an empty list, which answers false before CheckUpdate returns.
  if (m_CheckIndex == m_ServerUrl.size()) return OnCheckUpdateCallback(false);
  CDNProfileManager::Manager().WebRequestProfile(m_ServerUrl[m_CheckIndex], request_,
                                                 {this, &CDNForceUpdateCheck::OnProfileRequestCallback});
}

void CDNForceUpdateCheck::OnProfileRequestCallback(const CDNError& error) {
  if (error.Failed()) return NextRecord();
  const CDNForceUrlData& url = m_ServerUrl[m_CheckIndex];
  for (const CDNPatchVersionNum& patch :
       CDNProfileManager::Manager().GetProfile(url.m_ResType)->m_RequireProfileInfos) {
    if (CDNResVersionNum(patch) != url.mCheckVersion) continue;
    mTmpUrlPath = url.ManifestPath(patch) + "_F";
    // The path is the one whose list is still held, so that list is judged again without a
    // request. It is kept between checks too.
    if (mTmpUrlPath == mCurUrl) return Judge();
    request_ = std::make_unique<CDNWebRequestTask>(
        url.m_DomainName, mTmpUrlPath, kRetryCount,
        CDNWebRequestTask::EndCallback{this, &CDNForceUpdateCheck::OnVersionManifestCallback}, false);
    return request_->StartRequest(kTimeoutSeconds);
  }
  NextRecord();
}

void CDNForceUpdateCheck::OnVersionManifestCallback(std::string text, CDNError error) {
  auto list = error.Failed() ? std::nullopt : CDNHelper::LoadSvrForceManifestList(text, error);
  if (!list || list->empty()) return NextRecord();
  mForceManifest = std::move(*list);
  // Set only together with a list that has entries, which is what lets Judge run straight from a
  // matching path.
  mCurUrl = mTmpUrlPath;
  Judge();
}

void CDNForceUpdateCheck::Judge() {
  const CDNForceUrlData& url = m_ServerUrl[m_CheckIndex];
  const auto local = CDNHelper::GetManifesFirstLine(url.m_ResType, url.mCheckVersion);
  if (CheckIsForceUpdate(mForceManifest, local, CDNEventManager::Sink()->GetGameTimestamp()))
    return OnCheckUpdateCallback(true);
  NextRecord();
}

void CDNForceUpdateCheck::NextRecord() {
  ++m_CheckIndex;
  CheckForceUpdate();
}

}  // namespace qx
