/*
 * Fetches the list of published patches of a resource type, splits it into those needed now and
 * those announced ahead, and holds the latest result by type. WebRequestProfile has to succeed
 * before an update of that type starts, since the update only reads what GetProfile finds.
 */
#include "resources/cdn/transfer/cdn_profile_manager.h"

#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {
namespace {

constexpr int kRetryCount = 11;
constexpr int kTimeoutSeconds = 20;

}  // namespace

CDNProfileBase::CDNProfileBase(CDNServerUrlData url, std::vector<CDNPatchVersionNum> published)
    : m_Url(std::move(url)) {
  // `back` below needs at least one patch.
  if (published.empty()) return;
  std::ranges::sort(published);
  if (m_Url.m_ResType == E_CDNResType::PrepareRes) m_RequireProfileInfos = {published.back()};
  if (m_Url.m_ResType == E_CDNResType::GameRes) {
    // With 2 as the only version in use and patches of 1, 2 and 3 published, 1 is dropped, 2 is
    // required and 3 is prepared. With no version in use the inner loop does not run, so `front`
    // is not reached.
    for (const CDNPatchVersionNum& patch : published) {
      for (const CDNResVersionNum& used : m_Url.m_UseVersion) {
        if (CDNResVersionNum(patch) == used) {
          m_RequireProfileInfos.push_back(patch);
        } else if (CDNResVersionNum(patch) > m_Url.m_UseVersion.front()) {
          m_PrepareProfileInfos.push_back(patch);
        }
      }
    }
  }
  if (m_RequireProfileInfos.empty()) {
    CDNLogManager::LogWarning(
        fmt::format("CDN -> 未找到更新资源，服务器使用版本 {}", ListVersions(m_Url.m_UseVersion, ";")));
  }
  if (m_PrepareProfileInfos.empty()) CDNLogManager::Log("CDN -> 未找到预更新资源");
}

CDNProfileManager& CDNProfileManager::Manager() {
  // Never destroyed, so it can still be used while the program shuts down.
  static CDNProfileManager& manager = *new CDNProfileManager;
  return manager;
}

void CDNProfileManager::WebRequestProfile(const CDNServerUrlData& url,
                                          std::unique_ptr<CDNWebRequestTask>& request,
                                          Callback<void(const CDNError&)> onEnd,
                                          Callback<void(float)> onProgress) {
  // Here `onEnd` runs before this returns, and `request` is left untouched. A profile held for
  // another URL is fetched anew.
  if (const CDNProfileBase* held = GetProfile(url.m_ResType); held && held->m_Url == url) return onEnd({});
  // The answer comes later, so the URL and the callback are captured by value. A failed request or
  // an unreadable text leaves the profile held before in place, and `onEnd` gets the error.
  const auto take = [url, onEnd](std::string text, CDNError error) {
    if (auto published = error.Failed() ? std::nullopt : CDNHelper::ParseProfile(text, error))
      Manager().ProfileDatas.insert_or_assign(url.m_ResType, CDNProfileBase(url, std::move(*published)));
    onEnd(error);
  };
  request = std::make_unique<CDNWebRequestTask>(url.m_DomainName, url.m_UrlPath + url.m_ProfileName,
                                                kRetryCount, take, true);
  request->SetProgressCallback(std::move(onProgress));
  request->StartRequest(kTimeoutSeconds);
}

const CDNProfileBase* CDNProfileManager::GetProfile(E_CDNResType type) const {
  // The pointer leads into the map and ends with Forget; a later fetch overwrites what it points
  // at. Copy what must last.
  return FindValue(ProfileDatas, type);
}

}  // namespace qx
