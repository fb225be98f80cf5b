#pragma once

#include <map>

#include "resources/cdn/formats/cdn_url_data.h"
#include "resources/cdn/transfer/cdn_web_request.h"

namespace qx {

// The patches that the CDN publishes of one resource type, in ascending order.
struct CDNProfileBase {
  CDNProfileBase(CDNServerUrlData url, std::vector<CDNPatchVersionNum> published);

  CDNServerUrlData m_Url;
  std::vector<CDNPatchVersionNum> m_RequireProfileInfos;  // Needed now.
  std::vector<CDNPatchVersionNum> m_PrepareProfileInfos;  // Published ahead of their use.
};

class CDNProfileManager {
 public:
  static CDNProfileManager& Manager();

  // Answers at once if it holds that very profile. Otherwise `request` is where the caller keeps the fetch.
  void WebRequestProfile(const CDNServerUrlData& url, std::unique_ptr<CDNWebRequestTask>& request,
                         Callback<void(const CDNError&)> onEnd, Callback<void(float)> onProgress = {});
  // The last one that was fetched; null if there is none.
  const CDNProfileBase* GetProfile(E_CDNResType type) const;
  // After a failed update, since the CDN may be mended by another patch.
  void Forget(E_CDNResType type) { ProfileDatas.erase(type); }

 private:
  std::map<E_CDNResType, CDNProfileBase> ProfileDatas;
};

}  // namespace qx
