#pragma once

#include <mutex>

#include "engine/base/zip.h"

namespace qx {

// One bundle of the catalogue. It is read and checked on first use, from any thread, and then kept in memory,
// so that what was verified is what is used.
class Bundle {
 public:
  // A `downloaded` file that is not empty takes the built-in one's place, if the publisher signed it. A `crc`
  // other than 0 is the CRC-32 that the file must have; one that differs is refused like a bad signature.
  Bundle(std::string name, Path built_in, Path downloaded, uint32_t crc = 0);
  // A download held in memory, checked at once. Throws unless the publisher signed it under `name`.
  static std::shared_ptr<Bundle> FromDownload(std::string name, Bytes file);

  // Reads and checks it now, if that is not done yet. Throws, naming the bundle, if it cannot be opened.
  void Load();
  Bytes Read(const std::string& entry);
  std::vector<ZipReader::Entry> Entries();
  const std::string& Name() const { return name_; }
  // Whether it would still read the same bytes if it were made from these files now.
  bool IsCurrent(const Path& built_in, const Path& downloaded) const {
    return stamp_ == StampOf(built_in, downloaded);
  }

 private:
  static std::string StampOf(const Path& built_in, const Path& downloaded);
  void Open();
  void CheckCrc() const;

  const std::string name_;
  const Path built_in_, downloaded_;
  const std::string stamp_;
  const uint32_t crc_;
  std::mutex mutex_;
  Bytes file_;
  std::unique_ptr<ZipReader> archive_;
};

}  // namespace qx
