#pragma once

#include <optional>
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
  // Bundle files carry no suffix after their extension.
  static std::string_view GetBundleSuffix() { return ""; }
  // The name under which the built-in content lists a bundle.
  static std::string GetStreamingPath(std::string_view assetPath, const TypeInfo& type);
  static std::string GetBundlePath(std::string_view assetPath, const TypeInfo& type) {
    return GetResourceCacheRootPath() + GetBundleName(assetPath, type);
  }
  static std::string GetStreamingFilePath(std::string_view assetPath, const TypeInfo& type) {
    return GetStreamingAssetsPath() + GetBundleName(assetPath, type);
  }
  static std::string_view GetObjectPostfix(const TypeInfo& type);

  // The client always takes the part of the phone, whatever it runs on.
  static constexpr int kAndroid = 11;
  static int GetRuntimePlatform() { return kAndroid; }
  // The folder of a platform's bundles, by its platform number; none for a platform without bundles.
  static std::optional<std::string_view> GetPlatformForAssetBundles(int platform);
  static std::string GetPlatformName() {
    return std::string(*GetPlatformForAssetBundles(GetRuntimePlatform()));
  }
  // Whether either text ends with the other; false when `a` is empty.
  static bool StringEndsWith(std::string_view a, std::string_view b);
  static std::string CheckPathEndSeparator(std::string path) {
    return path.ends_with('/') ? path : path + "/";
  }
};

}  // namespace qx
