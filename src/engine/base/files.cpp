#include "engine/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/error.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

[[noreturn]] void Fail(const char* action, const Path& path) {
  throw Error("cannot {} {}: {}", action, path.string(), std::strerror(errno));
}

template <class Buffer>
Buffer ReadAll(const Path& path) {
  const File file(std::fopen(path.c_str(), "rbe"), std::fclose);
  if (!file) Fail("read", path);
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) throw Error("cannot read {}: {}", path.string(), error.message());
  Buffer buffer(size, 0);
  if (size > 0 && std::fread(buffer.data(), 1, size, file.get()) != size) Fail("read", path);
  return buffer;
}

bool Write(const Path& path, const char* mode, ByteView bytes) {
  std::error_code ignored;  // Opening the file reports the reason.
  fs::create_directories(path.parent_path(), ignored);
  const File file(std::fopen(path.c_str(), mode), std::fclose);
  if (!file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  return std::fflush(file.get()) == 0;
}

}  // namespace

Bytes ReadFile(const Path& path) { return ReadAll<Bytes>(path); }
std::string ReadTextFile(const Path& path) { return ReadAll<std::string>(path); }

void WriteFile(const Path& path, ByteView bytes) {
  const Path draft = fmt::format("{}.{}.tmp", path.string(), gettid());
  if (Write(draft, "wbe", bytes) && std::rename(draft.c_str(), path.c_str()) == 0) return;
  const int reason = errno;
  std::remove(draft.c_str());
  errno = reason;
  Fail("write", path);
}

void WriteFile(const Path& path, std::string_view text) { WriteFile(path, AsBytes(text)); }

// Straight to the system, so that a log or record that grows line by line allocates nothing.
void AppendToFile(const Path& path, std::string_view text) {
  int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0 && errno == ENOENT) {
    std::error_code ignored;  // Opening the file reports the reason.
    fs::create_directories(path.parent_path(), ignored);
    file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (file < 0) Fail("write", path);
  for (size_t written = 0; written < text.size();) {
    const ssize_t part = write(file, text.data() + written, text.size() - written);
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) {
      const int reason = errno;
      close(file);
      errno = reason;
      Fail("write", path);
    }
    written += static_cast<size_t>(part);
  }
  if (close(file) != 0) Fail("write", path);
}

bool FileExists(const Path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

std::vector<std::string> ListFiles(const Path& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ignored)) {
    if (entry.is_regular_file(ignored))
      files.push_back(entry.path().lexically_relative(folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Path PathInside(const Path& folder, std::string_view name) {
  const Path relative = Path(name).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == ".." ||
      name.find('\0') != name.npos) {
    throw Error("\"{}\" leads outside its folder", name);
  }
  return folder / relative;
}

}  // namespace qx
