/*
 * Reads a bundle's file into memory, checks it, and then serves its entries. Load, Entries and
 * Read open it on first use under one mutex, so threads that share a bundle wait for a single
 * opening. One that fails leaves archive_ empty, and the next call tries again.
 */
#include "engine/assets/bundle.h"

#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"

namespace qx {

// The stamp is made from the members, since the parameters are moved from by then; this relies on
// the paths being declared before stamp_.
Bundle::Bundle(std::string name, Path built_in, Path downloaded, uint32_t crc)
    : name_(std::move(name)),
      built_in_(std::move(built_in)),
      downloaded_(std::move(downloaded)),
      stamp_(StampOf(built_in_, downloaded_)),
      crc_(crc) {}

std::shared_ptr<Bundle> Bundle::FromDownload(std::string name, Bytes file) {
  auto bundle = std::make_shared<Bundle>(std::move(name), Path(), Path());
  bundle->file_ = std::move(file);
  try {
    // Once archive_ is set, no later call reaches Open, which would find both paths empty.
    bundle->archive_ =
        std::make_unique<ZipReader>(VerifiedContent(bundle->name_, bundle->file_, PublisherKey()));
  } catch (const Error& error) {
    throw Error("the downloaded {} is refused: {}", bundle->name_, error.what());
  }
  return bundle;
}

std::string Bundle::StampOf(const Path& built_in, const Path& downloaded) {
  const Path& file = downloaded.empty() ? built_in : downloaded;
  std::error_code ignored;
  // A missing file does not throw here: the overloads with an error code return fixed values,
  // which go into the stamp.
  return fmt::format("{} {} {}", file.string(), std::filesystem::file_size(file, ignored),
                     std::filesystem::last_write_time(file, ignored).time_since_epoch().count());
}

void Bundle::CheckCrc() const {
  if (crc_ == 0) return;
  if (const uint32_t crc = Crc32(file_); crc != crc_)
    throw Error("its CRC-32 is {:08x}, and {:08x} was expected", crc, crc_);
}

// The caller holds mutex_, which one thread cannot lock twice, so this must not lock it.
void Bundle::Open() {
  if (!downloaded_.empty()) {
    try {
      file_ = ReadFile(downloaded_);
      CheckCrc();
      archive_ = std::make_unique<ZipReader>(VerifiedContent(name_, file_, PublisherKey()));
      return;
    } catch (const Error& error) {
      // Control then falls through to the built-in file, whose bytes replace those in file_.
      Log::Error("the downloaded {} is refused, and the built-in one is used: {}", name_, error.what());
    }
  }
  try {
    file_ = ReadFile(built_in_);
    CheckCrc();
    archive_ = std::make_unique<ZipReader>(TrustedContent(file_));
  } catch (const Error& error) {
    throw Error("{} cannot be opened: {}", name_, error.what());
  }
}

void Bundle::Load() {
  const std::lock_guard lock(mutex_);
  if (!archive_) Open();
}

std::vector<ZipReader::Entry> Bundle::Entries() {
  const std::lock_guard lock(mutex_);
  if (!archive_) Open();
  return archive_->Entries();
}

Bytes Bundle::Read(const std::string& entry) {
  const std::lock_guard lock(mutex_);
  if (!archive_) Open();
  return archive_->Read(entry);
}

}  // namespace qx
