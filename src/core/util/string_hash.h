#pragma once

#include "engine/base/text.h"

namespace qx {

// Names asset paths in tile scenes, and assets in instance data. Stored files depend on every bit of it: it
// runs over the text's UTF-16 units, up to the first zero, two running hashes taking turns. The units are
// made one by one, since a crossing into new ground hashes every path of its tiles.
inline int32_t StringHash(std::string_view text) {
  uint32_t halves[] = {5381, 5381};
  size_t i = 0;
  const auto add = [&](char32_t unit) {
    halves[i % 2] = halves[i % 2] * 33 ^ static_cast<char16_t>(unit);
    ++i;
  };
  while (!text.empty()) {
    const char32_t c = TakeCodePoint(text);
    if (c == 0) break;
    if (c < 0x10000) {
      add(c);
    } else {
      add(0xD800 + ((c - 0x10000) >> 10));
      add(0xDC00 + (c & 0x3FF));
    }
  }
  return static_cast<int32_t>(halves[0] + halves[1] * 1566083941);
}

}  // namespace qx
