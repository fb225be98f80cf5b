#include <functional>
#include <set>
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

template <class Source>
CDNError Extract(const Source& source, const Path& folder, const std::atomic<bool>& stop,
                 E_CDNErrorLogCode code) {
  try {
    const ZipReader archive(source);
    std::set<Path> made_folders;
    for (const auto& [name, size] : archive.Entries()) {
      if (stop || ThreadPool::IsStopping()) return CDNError(code);
      if (name.empty()) continue;
      const Path path = PathInside(folder, name);
      std::error_code error;
      if (made_folders.insert(path.parent_path()).second) create_directories(path.parent_path(), error);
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
