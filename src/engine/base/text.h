#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 everywhere. Case and white space are those of ASCII.
namespace qx {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string_view Trim(std::string_view text);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Keeps empty pieces, so there is always one more piece than separators. The separator is not empty.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
  return Split(text, std::string_view(&separator, 1));
}

// The shortest text that reads back as the same number; also "NaN", "Infinity" and "-Infinity".
std::string FloatText(float value);
std::string FloatText(double value);
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// The whole text as a number. White space around it and a leading "+" are allowed.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes the first character off a text that is not empty. Malformed bytes read as U+FFFD.
char32_t TakeCodePoint(std::string_view& text);
void AppendCodePoint(std::string& text, char32_t code_point);
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// The one 32-bit hash of names (CRC-32): animator parameters and states, bones, sound events.
constexpr int32_t NameHash(std::string_view name) {
  uint32_t crc = ~0u;
  for (const char c : name) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320u : 0);
  }
  return static_cast<int32_t>(~crc);
}

}  // namespace qx
