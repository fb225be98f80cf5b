/*
 * Converts bytes to lowercase hexadecimal text and back, two digits to a byte.
 */
#include "engine/base/bytes.h"

#include <charconv>

#include "engine/base/error.h"

namespace qx {

std::string ToHex(ByteView bytes) { return fmt::format("{:02x}", fmt::join(bytes, "")); }

Bytes FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) throw Error("hexadecimal text has an odd length");
  Bytes bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* pair = hex.data() + 2 * i;
    // Parsing stops at the first character that is no digit, so "1g" ends one short and throws.
    if (std::from_chars(pair, pair + 2, bytes[i], 16).ptr != pair + 2)
      throw Error("the text is not hexadecimal");
  }
  return bytes;
}

}  // namespace qx
