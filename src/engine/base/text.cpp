/*
 * Handles UTF-8 text as plain bytes where only ASCII or whole substrings matter, and by code point
 * for UTF-16. TakeCodePoint eats one character off the front of a view and AppendCodePoint writes
 * one; the two conversions are loops around them. Malformed input becomes U+FFFD instead of an
 * error. Trim and Split return views into the caller's text, which must outlive them.
 */
#include "engine/base/text.h"

#include <fmt/format.h>

#include <cmath>

namespace qx {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string ShiftLetters(std::string_view text, char first, char target) {
  std::string result(text);
  for (char& c : result) {
    // Bytes of multi-byte characters are 0x80 or above, outside both letter ranges, so they pass
    // unchanged.
    if (c >= first && c < first + 26) c = static_cast<char>(c - first + target);
  }
  return result;
}

template <class Real>
std::string RealText(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Upper case is for the exponent: 1e+20 becomes "1E+20".
  return ToUpper(fmt::format("{}", value));
}

}  // namespace

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // Inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba". An empty
  // `from` would match forever, so it leaves the text as it is.
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos;
       text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {text};
  std::vector<std::string_view> pieces;
  for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + separator.size())) {
    pieces.push_back(text.substr(0, at));
  }
  pieces.push_back(text);
  return pieces;
}

std::string FloatText(float value) { return RealText(value); }
std::string FloatText(double value) { return RealText(value); }

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and
  // leads above 0xF4 lie beyond U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;

  const int followers = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // Keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 followers. E2 82 AC starts as 2, then
  // becomes 0x82 and 0x20AC.
  char32_t c = lead & (0x3F >> followers);
  for (int i = 0; i < followers; ++i, text.remove_prefix(1)) {
    // The offending byte stays in `text`, so the next call starts with it and a valid character
    // after a broken one survives.
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    c = c << 6 | (text.front() & 0x3F);
  }
  // The smallest value that needs each number of followers; anything below is an overlong form,
  // such as E0 80 80 for 0.
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  return c < kSmallest[followers] || c > 0x10FFFF || IsSurrogate(c) ? kReplacement : c;
}

void AppendCodePoint(std::string& text, char32_t c) {
  const int followers = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr uint8_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
  text += static_cast<char>(kLead[followers] | c >> (6 * followers));
  for (int i = followers - 1; i >= 0; --i) text += static_cast<char>(0x80 | (c >> (6 * i) & 0x3F));
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string result;
  while (!text.empty()) {
    const char32_t c = TakeCodePoint(text);
    if (c < 0x10000) {
      result += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00. The low half needs no
      // subtraction, as 0x10000 has its low ten bits clear.
      result += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      result += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return result;
}

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high half directly followed by a low one makes a pair; a surrogate left alone is
    // replaced below.
    if ((c & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
      c = 0x10000 + ((c & 0x3FF) << 10) + (text[++i] & 0x3FF);
    }
    AppendCodePoint(result, IsSurrogate(c) ? kReplacement : c);
  }
  return result;
}

}  // namespace qx
