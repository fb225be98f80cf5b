#pragma once

#include <vector>

#include "engine/base/files.h"

namespace qx {

struct PackSources {
  // Laid over each other in order. Each top folder becomes a bundle.
  std::vector<Path> content;
  // Likewise; together they become the bundle "scripts", labelled "Lua".
  std::vector<Path> scripts;
};

// Writes signed bundles, the signed catalogue and the public key into `output`, and removes bundles that are
// left over from earlier runs. Throws, naming the file, on malformed JSON and on two files with one address
// and kind.
void Pack(const PackSources& sources, ByteView private_key, const Path& output);

// The private key in a file of hexadecimal text. If there is no such file, a new key is made and stored
// there.
Bytes LoadOrCreateKey(const Path& file);

// Where the catalogue lists the file at `path` within the content.
std::string AddressOf(std::string_view path);

}  // namespace qx
