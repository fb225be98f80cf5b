#include "engine/base/zip.h"

#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/base/error.h"

namespace qx {
namespace {

constexpr size_t kPieceSize = 64 * 1024;
// Packing runs at every build of the content, where speed counts for more than the last few percent.
constexpr int kCompressionLevel = 1;
constexpr uint16_t kFixedDosDate = (20 << 9) | (1 << 5) | 1;  // 1 January 2000.

// The library converts times with localtime, which rereads the time zone and frees its old name at every call
// while TZ is unset: a race between threads. Naming the zone that an unset TZ means, once at start-up, makes
// those calls read only.
const bool kTimeZoneNamed = [] {
  setenv("TZ", ":/etc/localtime", 0);
  tzset();
  return true;
}();

// Takes the source over.
zip_t* Open(zip_source_t* source, int flags, zip_error_t& error) {
  // The library sets up a table in its first call, without a lock of its own.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  if (zip_t* archive = source ? zip_open_from_source(source, flags, &error) : nullptr) return archive;
  zip_source_free(source);
  const Error failure("cannot open the archive: {}", zip_error_strerror(&error));
  zip_error_fini(&error);
  throw failure;
}

}  // namespace

ZipReader::ZipReader(const Path& file) {
  zip_error_t error{};
  archive_ = Open(zip_source_file_create(file.c_str(), 0, -1, &error), ZIP_RDONLY, error);
}

ZipReader::ZipReader(ByteView bytes) {
  zip_error_t error{};
  archive_ = Open(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error), ZIP_RDONLY, error);
}

ZipReader::~ZipReader() { zip_discard(archive_); }

std::vector<ZipReader::Entry> ZipReader::Entries() const {
  std::vector<Entry> entries;
  Entries(entries);
  return entries;
}

void ZipReader::Entries(std::vector<Entry>& entries) const {
  size_t count = 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive_, 0); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive_, i, 0, &stat) != 0)
      throw Error("damaged archive: {}", zip_strerror(archive_));
    if (count == entries.size()) entries.emplace_back();
    entries[count].name.assign(stat.name);
    entries[count++].size = stat.size;
  }
  entries.resize(count);
}

bool ZipReader::Contains(const std::string& name) const {
  return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

Bytes ZipReader::Read(const std::string& name) const {
  Bytes content;
  Stream(name, [&](ByteView piece) { content.insert(content.end(), piece.begin(), piece.end()); });
  return content;
}

void ZipReader::Stream(const std::string& name, FunctionRef<void(ByteView)> take) const {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive_, name.c_str(), 0),
                                                                zip_fclose);
  if (!file) throw Error("cannot read {}: {}", name, zip_strerror(archive_));
  uint8_t piece[kPieceSize];
  while (const zip_int64_t size = zip_fread(file.get(), piece, sizeof piece)) {
    if (size < 0) throw Error("cannot read {}: {}", name, zip_file_strerror(file.get()));
    take({piece, static_cast<size_t>(size)});
  }
}

Bytes MakeZip(const std::vector<ZipInput>& entries) {
  zip_error_t error{};
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> output(
      zip_source_buffer_create(nullptr, 0, 0, &error), zip_source_free);
  zip_source_keep(output.get());
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(Open(output.get(), ZIP_TRUNCATE, error),
                                                         zip_discard);

  for (const auto& [name, content, compress] : entries) {
    zip_source_t* source = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw Error("cannot add {} to an archive: {}", name, zip_strerror(archive.get()));
    }
    zip_set_file_compression(archive.get(), index, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                             kCompressionLevel);
    zip_file_set_dostime(archive.get(), index, 0, kFixedDosDate, 0);
  }
  if (zip_close(archive.get()) != 0) throw Error("cannot write an archive: {}", zip_strerror(archive.get()));
  archive.release();  // Closing has freed it.

  zip_stat_t stat;
  if (zip_source_stat(output.get(), &stat) != 0 || zip_source_open(output.get()) != 0) return {};
  Bytes bytes(stat.size);
  zip_source_read(output.get(), bytes.data(), bytes.size());
  zip_source_close(output.get());
  return bytes;
}

}  // namespace qx
