#pragma once

#include <string>

namespace qx {

struct TypeInfo;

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

  // The file of a bundle that holds one asset: its path, with an extension for its type.
  static std::string GetBundleName(std::string_view assetPath, const TypeInfo& type);
  static std::string GetBundlePath(std::string_view assetPath, const TypeInfo& type) {
    return GetResourceCacheRootPath() + GetBundleName(assetPath, type);
  }
  static std::string GetStreamingFilePath(std::string_view assetPath, const TypeInfo& type) {
    return GetStreamingAssetsPath() + GetBundleName(assetPath, type);
  }
  static std::string_view GetObjectPostfix(const TypeInfo& type);

  static std::string GetPlatformName() { return "android"; }
  static std::string CheckPathEndSeparator(std::string path) {
    return path.ends_with('/') ? path : path + "/";
  }
};

}  // namespace qx
