#pragma once

#include <vector>

#include "resources/cdn/cdn_types.h"
#include "resources/cdn/formats/cdn_version.h"

namespace qx {

// Where one resource type is fetched from.
struct CDNServerUrlData {
  // The folder of a patch, below a host.
  std::string PatchPath(const CDNResVersionNum& version, const CDNPatchVersionNum& patch) const {
    std::string path;
    AppendPatchPath(path, version, patch);
    return path;
  }
  // The same, added to `out`, which allocates nothing once it has the room.
  void AppendPatchPath(std::string& out, const CDNResVersionNum& version,
                       const CDNPatchVersionNum& patch) const {
    out.append(m_UrlPath).append(version.ToString()).append("/").append(patch.ToString()).append("/");
  }
  std::string ManifestPath(const CDNPatchVersionNum& patch) const {
    return PatchPath(CDNResVersionNum(patch), patch) + patch.ToShortString();
  }
  bool operator==(const CDNServerUrlData&) const = default;

  E_CDNResType m_ResType = E_CDNResType::Unknown;
  std::vector<CDNResVersionNum> m_UseVersion;  // Those that the game server uses.
  std::vector<std::string> m_DomainName;       // With the scheme, without a trailing "/".
  std::string m_UrlPath, m_ProfileName;
  bool m_IsMD5Verify = false;  // Check every installed file by its MD5, not only by its size.
};

struct CDNForceUrlData : CDNServerUrlData {
  CDNResVersionNum mCheckVersion;
};

}  // namespace qx
