#pragma once

#include <atomic>
#include <span>

#include "engine/base/files.h"
#include "engine/base/function_ref.h"
#include "resources/cdn/cdn_types.h"
#include "resources/cdn/formats/manifests.h"

namespace qx {

// Where the updater's files lie in the data folder.
struct CDNResourcePath {
  static constexpr std::string_view DownloadManifestDirName = "file";

  // These three are made again only when the data folder changes, and are this thread's own: a reference
  // holds until then.
  static const Path& ResRootDirectory(E_CDNResType type);
  static Path LocalManifestDir(E_CDNResType type);
  static Path LocalManifestFile(E_CDNResType type, const CDNResVersionNum& version);
  static const Path& DownloadZipDir(E_CDNResType type);
  static const Path& DownloadManifestDir();
  // Makes those three again if the data folder has changed since; an update does so as it starts.
  static void Refresh();
  // "<root>/<patch>/<hash modulo 50>/<hash>"
  static Path ResourceFile(E_CDNResType type, const CDNPatchVersionNum& patch, std::string_view hash);
};

struct CDNStringHelper {
  // Keeps empty pieces, except the one after a final separator. An empty text has none.
  static std::vector<std::string_view> StringSplit(std::string_view text, std::string_view separator);
  // Parted by "\r\n" if the text has a "\r", and otherwise by "\n".
  static std::vector<std::string_view> SplitLines(std::string_view text);
};

// Entries that were written before a failure stay. None is written outside `folder`.
struct CDNZipHelper {
  // Gives up between two entries once `stop` is set.
  static CDNError Decompress(const Path& archive, const Path& folder, const std::atomic<bool>& stop);
  static CDNError Decompress(ByteView archive, const Path& folder);

  // Archives for tools; the updater only reads them. Files whose names end in ".meta" are left out of a
  // folder's archive, whose entries are named by their paths below it. A failure is logged and gives false.
  static bool CreateZip(const Path& source, const Path& archive, bool includeSubFolders, bool compress = true,
                        const std::string& entryName = {});
  // Each file's entry is named by its file name.
  static bool CreateZipFiles(std::span<const Path> files, const Path& archive, bool compress = true);
  // Named by `entryName`, or else by its file name.
  static bool ZipSingleFile(const Path& file, const Path& archive, const std::string& entryName = {},
                            bool compress = true);
};

// The updater's file formats, all plain text (docs/content.md), and its small file services. Nothing here
// throws.
class CDNHelper {
 public:
  // The server manifest.
  static std::optional<ResManifest> LoadCDNSvrResManifestList(const Path& file, CDNError& error);
  static std::optional<std::vector<CDNPatchVersionNum>> ParseProfile(std::string_view text, CDNError& error);
  static std::optional<std::vector<CDNForceManifestModel>> LoadSvrForceManifestList(std::string_view text,
                                                                                    CDNError& error);
  static std::optional<PackageResManifest> LoadPackageResManifest(const Path& file);

  // The local manifest's writer and reader; no cipher is involved. Only rows that are in place are written,
  // and a damaged file is read as far as it goes.
  static CDNError AesEncrypt(const ResManifest& manifest, E_CDNResType type);
  static std::optional<ResManifest> DesDecryptFile(const Path& file, ManifestInfoOp defaultOp);
  // The installed patch of a resource version.
  static std::optional<CDNPatchVersionNum> GetManifesFirstLine(E_CDNResType type,
                                                               const CDNResVersionNum& version);
  // The resource versions that have a local manifest, in ascending order.
  static std::vector<CDNResVersionNum> LocalVersions(E_CDNResType type);
  // That of the newest local manifest, without the bundles that are not installed. Main thread only.
  static std::optional<BundleManifest> LoadLocalBundleManifest(E_CDNResType type, CDNError& error,
                                                               std::string_view defaultVer);

  static Path GetManifestFilePathEx(E_CDNResType type, const CDNResManifestModel& row);
  // By its size, or by its MD5 if asked to or if its priority is 1.
  static bool IsFileInPlace(E_CDNResType type, const CDNResManifestModel& row, bool byMD5);
  // In upper case; empty if the file cannot be read.
  static std::string GetMd5Hash(const Path& file);
  static void DeleteFile(const Path& file);
  static void DeleteDirectory(const Path& folder);
  static std::string HumanReadableFilesizeStr(double bytes);

  // The player has agreed to download over mobile data.
  static inline bool mIsAgree4GNetwork = false;

 private:
  // Hands over each line that is not empty until `take` gives false. Throws if the file cannot be read.
  static void ReadLines(const Path& file, FunctionRef<bool(std::string_view)> take);
  static BundleManifest ParesLoaclBundleManifest(const Path& file, CDNError& error);
  // A hash becomes a file's name, so nothing but a number will do.
  static bool IsHashName(std::string_view text);
};

}  // namespace qx
