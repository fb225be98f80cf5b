#pragma once

#include "engine/assets/asset.h"
#include "engine/base/files.h"

namespace qx {

class Texture;

// Reads uncompressed true-colour images of 24 or 32 bits, and throws on any other.
struct TGALoader {
  static Ref<Texture> LoadTGA(ByteView file);
  static Ref<Texture> LoadTGA(const Path& path) { return LoadTGA(ReadFile(path)); }
};

}  // namespace qx
