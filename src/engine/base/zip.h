#pragma once

#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/files.h"
#include "engine/base/function_ref.h"

struct zip;

namespace qx {

// Reads a zip archive, for one thread at a time. Damage of any kind throws.
class ZipReader {
 public:
  struct Entry {
    std::string name;
    uint64_t size;
  };

  explicit ZipReader(const Path& file);
  // `bytes` must outlive the reader.
  explicit ZipReader(ByteView bytes);
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  std::vector<Entry> Entries() const;
  // The same, written over `entries`, whose names keep their room.
  void Entries(std::vector<Entry>& entries) const;
  bool Contains(const std::string& name) const;
  Bytes Read(const std::string& name) const;
  // Hands the entry over in pieces, so that memory does not grow with its size.
  void Stream(const std::string& name, FunctionRef<void(ByteView)> take) const;

 private:
  zip* archive_ = nullptr;
};

struct ZipInput {
  std::string name;
  Bytes content;
  bool compress = true;
};

// The same entries always give the same bytes.
Bytes MakeZip(const std::vector<ZipInput>& entries);

}  // namespace qx
