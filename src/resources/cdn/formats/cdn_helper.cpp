/*
 * Works out where the updater's files lie, cuts its text files into lines, and checks, hashes and
 * deletes files. The path functions draw on a record of folders that each thread keeps and
 * rebuilds when the data setting changes. Checking a file goes from its manifest row to a path and
 * then to its size or its MD5. Failures to hash or delete go to the log, and the caller gets at
 * most an empty result.
 */
#include "resources/cdn/formats/cdn_helper.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/crypto.h"
#include "engine/base/error.h"
#include "engine/base/numbers.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "resources/cdn/cdn_log_manager.h"

namespace qx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kFoldersPerPatch = 50;

void LogFileError(E_CDNErrorLogCode code, const char* action, const Path& path, const std::string& reason) {
  CDNLogManager::LogError(code, fmt::format("{} \t Path: {} \t Reason: {}", action, path.string(), reason));
}

// The folders that the updater uses in the data folder, so that a frame of the update builds none of them.
struct DataFolders {
  static constexpr E_CDNResType kTypes[] = {E_CDNResType::Unknown, E_CDNResType::PrepareRes,
                                            E_CDNResType::GameRes};

  // A relative data folder is made absolute from the working folder of the moment, and so is never kept.
  static const DataFolders& Now() {
    // One record per thread needs no lock, but each thread notices a changed setting only at its
    // own next call.
    thread_local DataFolders folders;
    const std::string_view data = Device::SettingView("data");
    if (!folders.kept || data != folders.data) {
      folders.data = data;
      const Path root = folders.data;
      folders.kept = root.is_absolute();
      folders.manifests = root / "tmp_file";
      for (size_t i = 0; i < std::size(kTypes); ++i) {
        folders.roots[i] = std::filesystem::absolute(root / NameOf(kTypes[i]));
        // Appended to the name rather than joined as a part, so the zips lie beside the root, as
        // in "GameRes_tmp" next to "GameRes", and not inside it.
        folders.zips[i] = Path(folders.roots[i]) += "_tmp";
      }
    }
    return folders;
  }
  // Has to match the order of kTypes, by which both arrays are filled: GameRes is kTypes[2], so it
  // gives 2.
  static size_t IndexOf(E_CDNResType type) {
    return type == E_CDNResType::PrepareRes ? 1 : type == E_CDNResType::GameRes ? 2 : 0;
  }

  bool kept = false;
  std::string data;  // The setting that they were made from.
  Path manifests;
  std::array<Path, std::size(kTypes)> roots, zips;
};

}  // namespace

const Path& CDNResourcePath::ResRootDirectory(E_CDNResType type) {
  return DataFolders::Now().roots[DataFolders::IndexOf(type)];
}

Path CDNResourcePath::LocalManifestDir(E_CDNResType type) {
  return ResRootDirectory(type) / DownloadManifestDirName;
}

// Version 1.2.3 of GameRes gives "GameRes/file/1.2.3.game" in the data folder. LocalVersions reads
// the version back from this name, so the two must change together.
Path CDNResourcePath::LocalManifestFile(E_CDNResType type, const CDNResVersionNum& version) {
  return LocalManifestDir(type) / (version.ToString() + ".game");
}

const Path& CDNResourcePath::DownloadZipDir(E_CDNResType type) {
  return DataFolders::Now().zips[DataFolders::IndexOf(type)];
}
const Path& CDNResourcePath::DownloadManifestDir() { return DataFolders::Now().manifests; }
void CDNResourcePath::Refresh() { DataFolders::Now(); }

Path CDNResourcePath::ResourceFile(E_CDNResType type, const CDNPatchVersionNum& patch,
                                   std::string_view hash) {
  // A hash beyond 32 bits counts as 0, which is where published packages put it.
  const int folder = ParseNumber<int32_t>(hash).value_or(0) % kFoldersPerPatch;
  return ResRootDirectory(type) / fmt::format("{}/{:02}/{}", patch.ToString(), folder, hash);
}

std::vector<std::string_view> CDNStringHelper::StringSplit(std::string_view text,
                                                           std::string_view separator) {
  std::vector<std::string_view> pieces = Split(text, separator);
  // Only one piece is dropped: "a|b|" gives "a" and "b", while "a||" gives "a" and an empty piece.
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::vector<std::string_view> CDNStringHelper::SplitLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return StringSplit(text, Contains(text, "\r") ? "\r\n" : "\n");
}

// Each line loses its own "\r", so a file may mix both line endings. The views point into the
// local text and end with this call, so `take` must copy what it keeps.
void CDNHelper::ReadLines(const Path& file, FunctionRef<bool(std::string_view)> take) {
  const std::string whole = ReadTextFile(file);
  std::string_view text = whole;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (std::string_view line : Split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && !take(line)) return;
  }
}

// One leading minus is allowed, but "-" alone is not a name. The range is not checked, as
// ResourceFile has a folder for numbers that are too large.
bool CDNHelper::IsHashName(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == text.npos;
}

Path CDNHelper::GetManifestFilePathEx(E_CDNResType type, const CDNResManifestModel& row) {
  return CDNResourcePath::ResourceFile(type, row.PatchVersion, row.HashValueStr);
}

bool CDNHelper::IsFileInPlace(E_CDNResType type, const CDNResManifestModel& row, bool byMD5) {
  const Path file = GetManifestFilePathEx(type, row);
  if (!FileExists(file)) return false;
  // The hash comes in upper case, so the row's MD5 is raised to match. Priority 1 costs a read of
  // the whole file even when only the size was asked for.
  if (byMD5 || row.Priority == "1") return GetMd5Hash(file) == ToUpper(row.MD5);
  std::error_code ignored;
  // If the size cannot be read, file_size gives the largest unsigned value, which becomes -1 here
  // and matches no real size.
  return static_cast<int64_t>(std::filesystem::file_size(file, ignored)) == row.ResSizeValue();
}

std::string CDNHelper::GetMd5Hash(const Path& file) {
  if (!FileExists(file)) return {};
  return GuardedOr(
      std::string(), [&] { return ToUpper(ToHex(Digest(Digest::Kind::Md5).AddFile(file).Finish())); },
      [&](const std::exception& error) {
        LogFileError(E_CDNErrorLogCode::GetResMD5Error, "获取资源MD5错误", file, error.what());
      });
}

void CDNHelper::DeleteFile(const Path& file) {
  std::error_code error;
  // A file that is already gone is no error for the library, so nothing is logged for it.
  std::filesystem::remove(file, error);
  if (error) LogFileError(E_CDNErrorLogCode::DelRes, "删除文件", file, error.message());
}

namespace {

// A folder that holds only files, as the updater's own mostly do, is emptied entry by entry without building
// a path. False if anything is left, which the library then removes, and which tells its own error.
bool RemoveFolderOfFiles(const Path& folder) {
  // O_NOFOLLOW refuses a link in the folder's place, so the files it points to are not emptied;
  // remove_all then removes just the link.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A folder that does not exist counts as removed.
  if (descriptor < 0) return errno == ENOENT;
  DIR* listing = ::fdopendir(descriptor);
  // The descriptor is still owned here if fdopendir fails; once it succeeds, closedir closes the
  // descriptor too.
  if (!listing) {
    ::close(descriptor);
    return false;
  }
  bool emptied = true;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A folder inside is not unlinked.
    if (::unlinkat(descriptor, entry->d_name, 0) != 0) {
      // The entries unlinked so far stay gone, and DeleteDirectory has remove_all clear the rest.
      emptied = false;
      break;
    }
  }
  ::closedir(listing);
  // rmdir takes only an empty folder, so a file added during the listing also gives false and
  // leads to remove_all.
  return emptied && ::rmdir(folder.c_str()) == 0;
}

}  // namespace

void CDNHelper::DeleteDirectory(const Path& folder) {
  if (RemoveFolderOfFiles(folder)) return;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) LogFileError(E_CDNErrorLogCode::DelResDirectory, "删除文件夹", folder, error.message());
}

std::string CDNHelper::HumanReadableFilesizeStr(double bytes) {
  constexpr std::string_view units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  size_t unit = 0;
  // Stops at PB, so larger sizes stay a large number of PB.
  for (; bytes >= 1024 && unit + 1 < std::size(units); ++unit) bytes /= 1024;
  // One decimal for megabytes, and one more for each larger unit.
  const double scale = std::pow(10.0, std::max<double>(static_cast<double>(unit) - 1, 0));
  // 1572864 bytes are 1.5 MB and keep their decimal, while 1536 bytes are 1.5 KB and round to the
  // even 2. Rounding comes after the unit is chosen, so 1048575 bytes show as 1024 KB, not 1 MB.
  return FloatText(RoundHalfToEven(bytes * scale) / scale).append(units[unit]);
}

}  // namespace qx
