/*
 * Runs the hot update and answers where downloaded bundles lie. StartUpdate gives a Session to a
 * persistent scene object; the session takes its records in turn, fetching each profile and then
 * running a CDNUpdateBase, until the list ends or an error stops it. Both ways lead to EndUpdate,
 * which destroys object and session before it tells the sink. Bundle lookups are separate: they
 * read manifests that InitManifest has loaded, and these outlive any update.
 */
#include "resources/cdn/cdn_manager.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/scene.h"
#include "resources/cdn/cdn_device_util.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_force_update_check.h"
#include "resources/cdn/stages/cdn_update_base.h"
#include "resources/cdn/transfer/cdn_download_task_manager.h"
#include "resources/cdn/transfer/cdn_hosts.h"
#include "resources/cdn/transfer/cdn_profile_manager.h"

namespace qx {
namespace {

using enum E_CDNResType;

// One update over a list of records. Destroying it gives the update up.
class Session : public Tracked {
 public:
  explicit Session(std::vector<CDNServerUrlData> urls) : m_Urls(std::move(urls)) {}

  // EndUpdate destroys the object that owns this session, so no member may be touched after it;
  // that is why the calls to it here and below come last or are returned.
  void Start() {
    if (m_Urls.empty()) return CDNManager::EndUpdate();
    CDNProgressManager::SetUpdateCount(static_cast<int>(m_Urls.size()));
    if (CDNDeviceUtil::CheckPermission(PermissionType::ExternalStorageWrite)) return StartRecord();
    CDNDeviceUtil::RequestPermission(PermissionType::ExternalStorageWrite, true,
                                     {this, &Session::OnPermission});
  }

 private:
  static void ReportProfile(float progress, int share) {
    CDNProgressManager::UpdateProgress(E_CDNUpdateStage::CheckRes, E_ProgressType::Profile, progress, share);
  }

  void Fail(const CDNError& error) {
    // Must come before EndUpdate, which destroys the list that this reads.
    CDNProfileManager::Manager().Forget(m_Urls[UpdateIndex].m_ResType);
    CDNEventManager::Sink()->ReportErrorLog(error.Error, error.Message);
    CDNManager::EndUpdate(error);
  }

  void OnPermission(bool granted) {
    // A refusal changes nothing and the session goes on waiting. The flag lets only the first
    // grant through, as a repeated one would start the current record twice.
    if (granted && !std::exchange(has_permission_, true)) StartRecord();
  }

  void StartRecord() {
    if (UpdateIndex >= m_Urls.size()) return CDNManager::EndUpdate();
    const CDNServerUrlData& url = m_Urls[UpdateIndex];
    CDNLogManager::Log(fmt::format("CDN -> 进入更新流程，资源类型:{}", NameOf(url.m_ResType)));
    CDNLogManager::Log(fmt::format("CDN -> 服务器使用的资源版本 {}", ListVersions(url.m_UseVersion, ";")));
    CDNEventManager::Sink()->StartUpdateStageRes(url.m_ResType, E_CDNUpdateStage::CheckRes);
    CDNProgressManager::InitProgress();
    ReportProfile(1, 10);
    ProfileProgress = 0;
    CDNProfileManager::Manager().WebRequestProfile(
        url, profile_request_, Callback<void(const CDNError&)>::Pooled(this, &Session::OnProfileCallback),
        Callback<void(float)>::Pooled(this, &Session::OnProgressCallback));
  }

  // The profile is too small for real progress, so the bar just creeps.
  void OnProgressCallback(float) {
    // The real progress is ignored. Each call adds 0.002, so 100 calls show about 0.2, and some
    // 500 are needed to reach the cap of 1.
    ReportProfile(ProfileProgress = std::min(ProfileProgress + 0.002f, 1.0f), 90);
  }

  void OnProfileCallback(const CDNError& error) {
    ReportProfile(1, 90);
    if (error.Failed()) return Fail(error);
    run_ = MakePooled<CDNUpdateBase>(CDNUpdateBase::EndCallback::Pooled(this, &Session::OnEndUpdateStageRes));
    run_->StartUpdate(m_Urls[UpdateIndex].m_ResType);
  }

  void OnEndUpdateStageRes(CDNUpdateResult result) {
    if (result.error.Failed()) return Fail(result.error);
    CDNEventManager::Sink()->EndUpdateStageRes(result.type, std::move(result.versions), result.isRestart);
    // The remaining records are not started and EndUpdate is not called; the session stays until
    // the next InitCDN or EndUpdate.
    if (result.isRestart) return;
    CDNProgressManager::CurStageResetPrgress(result.isHaveUpdate);
    if (result.isHaveUpdate) CDNProgressManager::RemoveUpdateCount(1);
    ++UpdateIndex;
    StartRecord();
  }

  std::vector<CDNServerUrlData> m_Urls;
  size_t UpdateIndex = 0;
  float ProfileProgress = 0;
  bool has_permission_ = false;
  std::unique_ptr<CDNWebRequestTask> profile_request_;
  std::shared_ptr<CDNUpdateBase> run_;
};

// Lives from InitCDN to the end of the update.
class CDNUpdateManager : public Component {
 public:
  void Update() override {
    CDNProgressManager::OnUpdate();
    CDNLogManager::OnUpdate();
  }

  std::unique_ptr<Session> session;
};

Handle<CDNUpdateManager> host;
// Only InitManifest writes here, so after an update the lookups give the old answers until it is
// called again.
std::map<E_CDNResType, BundleManifest>& mInitResVer = *new std::map<E_CDNResType, BundleManifest>;

// "http://a/res/profile.txt;http://b/res/profile.txt". The first entry with a profile name gives the path.
bool ParseUrl(std::string_view serverUrl, CDNServerUrlData& url) {
  for (const std::string_view entry : CDNStringHelper::StringSplit(serverUrl, ";")) {
    const size_t scheme_end = entry.find("://");
    const size_t name_start = scheme_end == entry.npos ? 0 : scheme_end + 3;
    const std::string_view host = entry.substr(0, entry.find('/', name_start));
    if (host.size() == name_start || (name_start == 0 && !Contains(host, "."))) continue;
    if (!CDNHosts::MayFetchFrom(host, name_start)) {
      Log::Error("CDN host {} is left out: plain HTTP only from this machine, unless the setting {}=1", host,
                 CDNHosts::kPlainHttpSetting);
      continue;
    }
    url.m_DomainName.emplace_back(host);
    // Once a profile name is known, later entries add only their host, so all hosts have to serve
    // the same path.
    if (!url.m_ProfileName.empty() || host.size() == entry.size()) continue;
    // "res/profile.txt" splits into "res/" and "profile.txt". Without a slash rfind gives npos,
    // which wraps to 0 when 1 is added, so the path is empty and the whole rest is the name.
    const std::string_view rest = entry.substr(host.size() + 1);
    url.m_UrlPath = rest.substr(0, rest.rfind('/') + 1);
    url.m_ProfileName = rest.substr(url.m_UrlPath.size());
  }
  return !url.m_ProfileName.empty();
}

// Both references point into mInitResVer and hold only until InitManifest replaces that type's
// manifest.
struct FoundBundle {
  const CDNPatchVersionNum& patch;
  const CDNBundleModel& bundle;
};

// The newest block that has it counts.
std::optional<FoundBundle> FindBundle(E_CDNResType type, std::string_view name) {
  const BundleManifest* manifest = FindValue(mInitResVer, type);
  if (!manifest) return std::nullopt;
  // Walks from the back, which relies on the blocks being stored oldest first; GetResVersion
  // relies on the same order.
  for (auto block = manifest->mVersionBlock.rbegin(); block != manifest->mVersionBlock.rend(); ++block) {
    if (const CDNBundleModel* bundle = FindValue(block->mResList, name))
      return {{block->PatchVersion, *bundle}};
  }
  return std::nullopt;
}

// An empty path means that the copy inside the installed app is to be used.
std::string FileOf(E_CDNResType type, const CDNPatchVersionNum& patch, const CDNBundleModel& bundle) {
  return bundle.IsUseApkRes ? "" : CDNResourcePath::ResourceFile(type, patch, bundle.HashValueStr).string();
}

}  // namespace

void CDNManager::InitCDN() {
  // An object left from an earlier update is reused; EndUpdate destroys it, and then a new one is
  // made.
  if (!host) host = CreatePersistent<CDNUpdateManager>("_CDNProgressManager_");
  // A retry may come while the last update still downloads, and the launcher takes a while to answer.
  host->session = nullptr;
  CDNDownloadTaskManager::DestoryRequest();
  CDNDeviceUtil::CreatePlatform();
}

void CDNManager::InitLog(bool isPrintLog) { CDNLogManager::Init(isPrintLog); }

std::optional<CDNServerUrlData> CDNManager::GetUrlInstance(E_CDNResType resType, std::string_view serverUrl,
                                                           std::string_view versionStr, bool isMD5Verify) {
  CDNServerUrlData url{.m_ResType = resType, .m_IsMD5Verify = isMD5Verify};
  if (!ParseUrl(serverUrl, url)) return std::nullopt;
  CDNError error;
  for (const std::string_view version : CDNStringHelper::StringSplit(versionStr, ";")) {
    // One malformed version voids the whole record, not just that entry.
    url.m_UseVersion.emplace_back(version, error);
    if (error.Failed()) return std::nullopt;
  }
  return url;
}

std::optional<CDNForceUrlData> CDNManager::GetForceUrlInstance(E_CDNResType resType,
                                                               std::string_view serverUrl,
                                                               std::string_view checkVersion) {
  const auto url = GetUrlInstance(resType, serverUrl, checkVersion);
  // A forced check compares against a single version, so "1;2" is refused as well as an empty
  // list.
  if (!url || url->m_UseVersion.size() != 1) return std::nullopt;
  return CDNForceUrlData{*url, url->m_UseVersion.front()};
}

void CDNManager::StartUpdate(std::vector<CDNServerUrlData> urls) {
  InitCDN();
  // The paths in the data folder are made as the update starts, not in one of its frames.
  CDNResourcePath::Refresh();
  CDNEventManager::Sink()->EnterUpdate();
  // The host must own the session before Start runs, because an empty list makes Start call
  // EndUpdate, which destroys both.
  host->session = std::make_unique<Session>(std::move(urls));
  host->session->Start();
}

void CDNManager::EndUpdate(const CDNError& error) {
  CDNDownloadTaskManager::DestoryRequest();
  CDNDeviceUtil::PlatformDestroy();
  if (host) host->Object().DestroyNow();
  // Last, since whoever hears of the end may start the next update.
  CDNEventManager::Sink()->EndUpdate(E_CDNUpdateStage::UpdateEnd, error);
}

void CDNManager::ForceUpdateCheck(std::vector<CDNForceUrlData> urls) {
  CDNForceUpdateCheck::Manager().CheckUpdate(std::move(urls),
                                             [](bool force) { CDNEventManager::Sink()->ForceUpdate(force); });
}

bool CDNManager::InitManifest(E_CDNResType resType, std::string_view defaultVer) {
  CDNError error;
  std::optional<BundleManifest> manifest = CDNHelper::LoadLocalBundleManifest(resType, error, defaultVer);
  // On failure a manifest loaded earlier for this type stays in use.
  if (!manifest || error.Failed()) return false;
  size_t count = 0;
  // Counted before the manifest is moved away. A bundle that occurs in two blocks counts twice.
  for (const BundleVersionBlock& block : manifest->mVersionBlock) count += block.mResList.size();
  mInitResVer[resType] = std::move(*manifest);
  CDNLogManager::Log(fmt::format("CDN -> Bundle清单初始化成功  资源数量:{}", count));
  return true;
}

std::string CDNManager::GetBunldePath(std::string_view bundleName) {
  // The first type with a loaded manifest decides. With GameRes loaded, PrepareRes is reached only
  // through the fallback in the overload below.
  for (const E_CDNResType type : {GameRes, PrepareRes}) {
    if (mInitResVer.contains(type)) return GetBunldePath(type, bundleName);
  }
  return {};
}

std::string CDNManager::GetBunldePath(E_CDNResType resType, std::string_view bundleName) {
  const BundleManifest* manifest = FindValue(mInitResVer, resType);
  if (!manifest) {
    CDNLogManager::LogError(fmt::format("CDN -> 资源类型 {} 是空", LogWordOf(resType)));
    return {};
  }
  // A match ends the search even if it yields an empty path, so a game bundle marked as built in
  // hides a prepared one of the same name.
  if (const auto found = FindBundle(resType, bundleName)) return FileOf(resType, found->patch, found->bundle);

  // The prepare resources count as part of the game's last patch, which may carry its own copy.
  const auto prepared = resType == GameRes ? FindBundle(PrepareRes, bundleName) : std::nullopt;
  if (!prepared) return {};
  if (!manifest->mVersionBlock.empty()) {
    // Joins the game's last patch version with the prepared bundle's own hash, so only a copy with
    // the same content hash is looked for.
    std::string copy = FileOf(GameRes, manifest->mVersionBlock.back().PatchVersion, prepared->bundle);
    if (FileExists(copy)) return copy;
  }
  return FileOf(PrepareRes, prepared->patch, prepared->bundle);
}

std::string CDNManager::GetResVersion(E_CDNResType resType) {
  // Empty too while InitManifest has not loaded this type, whatever lies on the disk.
  const BundleManifest* manifest = FindValue(mInitResVer, resType);
  return manifest && !manifest->mVersionBlock.empty() ? manifest->mVersionBlock.back().PatchVersion.ToString()
                                                      : "";
}

}  // namespace qx
