#pragma once

#include <string>

namespace qx {

// The folders of the resource layer, with forward slashes and a trailing one.
class ResourcesPathHelper {
 public:
  static std::string PersistentDataPath();
  static std::string ApplicationDataPath();
  static std::string StreamingAssetsPath();
  static std::string GetPersistentPath() { return PersistentDataPath(); }
  static std::string GetStreamingAssetsPath() { return StreamingAssetsPath() + GetPlatformName() + "/"; }
  static std::string GetCDNBundleCachePath() { return GetPersistentPath() + "Resources/"; }
  static std::string GetResourceCacheRootPath() { return GetCDNBundleCachePath(); }
  static std::string GetPlatformName() { return "android"; }
  static std::string CheckPathEndSeparator(std::string path) {
    return path.ends_with('/') ? path : path + "/";
  }
};

}  // namespace qx
