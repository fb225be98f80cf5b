#pragma once

#include <mutex>

#include "engine/base/zip.h"

namespace qx {

// One bundle of the catalogue. It is read and checked on first use, from any thread, and then kept in memory,
// so that what was verified is what is used.
class Bundle {
 public:
  // A `downloaded` file that is not empty takes the built-in one's place, if the publisher signed it.
  Bundle(std::string name, Path built_in, Path downloaded);

  Bytes Read(const std::string& entry);
  std::vector<ZipReader::Entry> Entries();
  // Whether it would still read the same bytes if it were made from these files now.
  bool IsCurrent(const Path& built_in, const Path& downloaded) const {
    return stamp_ == StampOf(built_in, downloaded);
  }

 private:
  static std::string StampOf(const Path& built_in, const Path& downloaded);
  void Open();

  const std::string name_;
  const Path built_in_, downloaded_;
  const std::string stamp_;
  std::mutex mutex_;
  Bytes file_;
  std::unique_ptr<ZipReader> archive_;
};

}  // namespace qx
