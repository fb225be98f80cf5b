#pragma once

#include "engine/base/bytes.h"
#include "engine/base/text.h"

namespace qx {

// An empty text has no pieces.
struct StringHelper {
  // Without the empty pieces.
  static std::vector<std::string> StringSplit(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (const std::string_view piece : Split(text, separator)) {
      if (!piece.empty()) pieces.emplace_back(piece);
    }
    return pieces;
  }
  // With them, in a shared list that lasts until the next call. Its texts are copies, so `text` may be a
  // temporary or one of the list's own pieces, and they reuse their memory from call to call.
  static const std::vector<std::string>& StringSplitLitter(std::string_view text, char separator) {
    static std::vector<std::string> EmptyStrList, SStrList;
    static std::string whole;
    if (text.empty()) return EmptyStrList;
    // The pieces are written, and the list may grow, while the text is still being read.
    text = whole.assign(text);
    size_t count = 0;
    for (size_t start = 0, end = 0; end != text.npos; start = end + 1, ++count) {
      end = text.find(separator, start);
      if (count == SStrList.size()) SStrList.emplace_back();
      SStrList[count].assign(text.substr(start, end - start));
    }
    SStrList.resize(count);
    return SStrList;
  }
};

struct TextEncoder {
  // Malformed sequences become U+FFFD.
  static std::string UTF8Decode(ByteView bytes) {
    std::string text;
    for (std::string_view rest = AsText(bytes); !rest.empty();) AppendCodePoint(text, TakeCodePoint(rest));
    return text;
  }
  static Bytes UTF8Encode(std::string_view text) { return ToBytes(text); }
};

}  // namespace qx
