#pragma once

#include "engine/base/text.h"

namespace qx {

// Names asset paths in tile scenes, and assets in instance data. Stored files depend on every bit of it.
inline int32_t StringHash(std::string_view text) {
  uint32_t halves[] = {5381, 5381};
  const std::u16string units = ToUtf16(text);
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) halves[i % 2] = halves[i % 2] * 33 ^ units[i];
  return static_cast<int32_t>(halves[0] + halves[1] * 1566083941);
}

}  // namespace qx
