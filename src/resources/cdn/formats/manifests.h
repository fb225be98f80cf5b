#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/base/ordered_map.h"
#include "resources/cdn/formats/cdn_version.h"

namespace qx {

// What the update does with a file. `Ignore` is one that is in place, and `Ignore_Apk` one that is built in.
enum class ManifestInfoOp { Update, Del, Ignore, Ignore_Apk, Succeed };
enum class DownloadManifestInfoOp { Download, DownloadFail, DownloadSuccess, UnzipSuccess, UnzipFail };

// One resource file.
struct CDNResManifestModel {
  int64_t ResSizeValue() const;
  // An update fails for want of it. Other files are just tried again next time.
  bool IsEssential() const;

  std::string HashValueStr;  // Its name on disk: a decimal number.
  std::string MD5, ResSize, Priority;
  bool IsRestart = false, IsUseApkRes = false;
  std::string FullZipName, VerZipName;
  CDNPatchVersionNum PatchVersion;
  ManifestInfoOp Op = ManifestInfoOp::Update;
};

// One package: a zip archive that is named by its MD5.
struct CDNDownloadManifestModel {
  static constexpr int MaxRetryCount = 5;
  bool IsEssential() const;

  std::string ZipName;
  int64_t ZipSizeValue = 0, UnZipSizeValue = 0;
  DownloadManifestInfoOp Op = DownloadManifestInfoOp::Download;

  // Filled in by the stages.
  CDNResVersionNum ResVersionAttribute;
  CDNPatchVersionNum PatchVersionAttribute;
  std::vector<CDNResManifestModel*> IncludeRes;  // Rows of its own manifest.
  int DownloadCount = 0;
};
using PackageMap = OrderedMap<std::string, CDNDownloadManifestModel>;
using PackageList = std::vector<CDNDownloadManifestModel*>;

// The files of one patch.
struct VersionBlock {
  CDNPatchVersionNum PatchVersion;
  OrderedMap<std::string, CDNResManifestModel> mResList;  // By hash.
  PackageMap mVerResZipList;
};

struct FullResBlock {
  CDNPatchVersionNum PatchVersion;
  PackageMap mFullResZipList;
};

// The files of one resource version, as the CDN publishes them or as they are installed.
struct ResManifest {
  CDNDownloadManifestModel* GetFullResPackage(std::string_view zipName);
  CDNDownloadManifestModel* GetVerResPackage(const CDNPatchVersionNum& patch, std::string_view zipName);
  const VersionBlock* FindBlock(const CDNPatchVersionNum& patch) const;
  size_t RowCount() const;

  CDNResVersionNum ResVersion;
  std::string BundleManifestName;  // The hash of the file that holds the bundle manifest.
  std::vector<VersionBlock> mVersionBlock;
  std::optional<FullResBlock> mFullResData;
};

// Every row of the manifests, in order.
std::vector<CDNResManifestModel*> RowsOf(std::span<ResManifest> manifests);

struct CDNBundleModel {
  std::string HashValueStr, Priority;
  bool IsUseApkRes = false;
};

struct BundleVersionBlock {
  CDNPatchVersionNum PatchVersion;
  OrderedMap<std::string, CDNBundleModel> mResList;  // By the bundle's name.
};

struct BundleManifest {
  CDNResVersionNum ResVersion;
  std::vector<BundleVersionBlock> mVersionBlock;
};

// The MD5 of each file that is built into the application.
using PackageResManifest = std::unordered_set<std::string>;

struct CDNForceManifestModel {
  std::optional<CDNPatchVersionNum> PatchVersion;
  bool Force = false;
  int64_t ForceTime = 0;  // Seconds since 1970, until which it forces.
};

}  // namespace qx
