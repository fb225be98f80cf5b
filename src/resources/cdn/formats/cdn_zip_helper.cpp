#include <sys/stat.h>

#include <functional>
#include <span>

#include "engine/base/error.h"
#include "engine/base/thread_pool.h"
#include "engine/base/zip.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {
namespace {

[[noreturn]] void FailToWrite(const Path& path, int reason) {
  const bool is_full = reason == ENOSPC || reason == EDQUOT;
  throw Error("{}: {}", is_full ? CDNLogManager::DecompressDiskFullMsg : std::strerror(reason),
              path.string());
}

void ExtractFile(const ZipReader& archive, const std::string& name, const Path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wbe"), std::fclose);
  if (!file) FailToWrite(path, errno);
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // The pieces are large already.
  archive.Stream(name, [&](ByteView piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) FailToWrite(path, errno);
  });
}

// A name of plain parts, none empty, "." or "..", which stays as it is when normalised.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.starts_with('/') || name.find('\0') != name.npos) return false;
  for (size_t start = 0; start < name.size();) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// `PathInside` and the folder that holds it, built in `path` and `parent`, which keep their room for the next
// entry.
void JoinInside(const Path& folder, std::string_view name, Path& path, Path& parent) {
  if (!IsPlainName(name)) {
    path = PathInside(folder, name);
    parent = path.parent_path();
    return;
  }
  path = folder;
  path /= name;
  parent = folder;
  if (const size_t slash = name.rfind('/'); slash != name.npos) parent /= name.substr(0, slash);
}

// Folders are made one level at a time where they can be, so that the usual case builds no path; anything
// else, and every failure, goes through the library, which tells its own error.
void MakeFolder(const Path& folder, std::error_code& error) {
  struct stat status;
  if (::mkdir(folder.c_str(), 0777) == 0 ||
      (errno == EEXIST && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
    return;
  create_directories(folder, error);
}

// The entries, the present entry's place and its folder, kept by each thread for its next archive.
struct Extraction {
  std::vector<ZipReader::Entry> entries;
  Path path, parent, made;
};

template <class Source>
CDNError Extract(const Source& source, const Path& folder, const std::atomic<bool>& stop,
                 E_CDNErrorLogCode code) {
  thread_local Extraction kept;
  try {
    const ZipReader archive(source);
    auto& [entries, path, parent, made] = kept;
    archive.Entries(entries);
    made.clear();
    for (const auto& [name, size] : entries) {
      if (stop || ThreadPool::IsStopping()) return CDNError(code);
      if (name.empty()) continue;
      JoinInside(folder, name, path, parent);
      std::error_code error;
      // Entries of one folder come together; a folder that is met again is made again, which changes nothing.
      if (made.empty() || parent != made) {
        MakeFolder(parent, error);
        made = parent;
      }
      if (error) FailToWrite(path, error.value());
      if (!name.ends_with('/')) ExtractFile(archive, name, path);
    }
    return {};
  } catch (const std::exception& error) {
    return {code, error.what()};
  }
}

}  // namespace

CDNError CDNZipHelper::Decompress(const Path& archive, const Path& folder, const std::atomic<bool>& stop) {
  return Extract(archive, folder, stop, E_CDNErrorLogCode::DecompressFail);
}

CDNError CDNZipHelper::Decompress(ByteView archive, const Path& folder) {
  return Extract(archive, folder, false, E_CDNErrorLogCode::DecompressByteFail);
}

namespace {

bool WriteZip(const Path& archive, const std::function<std::vector<ZipInput>()>& entries) {
  try {
    WriteFile(archive, MakeZip(entries()));
    return true;
  } catch (const std::exception& error) {
    CDNLogManager::LogError(fmt::format("CDN -> 压缩失败 {} \t Reason: {}", archive.string(), error.what()));
    return false;
  }
}

}  // namespace

bool CDNZipHelper::CreateZip(const Path& source, const Path& archive, bool includeSubFolders, bool compress,
                             const std::string& entryName) {
  if (!is_directory(source)) return ZipSingleFile(source, archive, entryName, compress);
  return WriteZip(archive, [&] {
    std::vector<ZipInput> entries;
    for (const std::string& name : ListFiles(source)) {
      if (name.ends_with(".meta") || (!includeSubFolders && name.find('/') != std::string::npos)) continue;
      entries.push_back({name, ReadFile(source / name), compress});
    }
    return entries;
  });
}

bool CDNZipHelper::CreateZipFiles(std::span<const Path> files, const Path& archive, bool compress) {
  return WriteZip(archive, [&] {
    std::vector<ZipInput> entries;
    for (const Path& file : files) entries.push_back({file.filename().string(), ReadFile(file), compress});
    return entries;
  });
}

bool CDNZipHelper::ZipSingleFile(const Path& file, const Path& archive, const std::string& entryName,
                                 bool compress) {
  return WriteZip(archive, [&] {
    return std::vector<ZipInput>{
        {entryName.empty() ? file.filename().string() : entryName, ReadFile(file), compress}};
  });
}

}  // namespace qx
