/*
 * Converts between colours and HTML colour text. Reading gathers both names and digits into one
 * 32-bit number with red in the top byte and alpha in the lowest, which FromRgba splits into
 * channels. Writing goes straight from the channels to digits.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/text.h"

namespace qx {
namespace {

// Gives -1 for anything that is not a hexadecimal digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names must be in lower case, since the text is lowered before it is compared. The array's size
// is written out and has to follow the list.
constexpr std::array<std::pair<std::string_view, uint32_t>, 23> kNamedColors{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
}};

Color FromRgba(uint32_t rgba) {
  // The casts keep the low eight bits of each shift, so 0xFFA500FF gives 255, 165, 0 and 255.
  return Color32{static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                 static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)}
      .ToColor();
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.starts_with('#')) {
    const std::string name = ToLower(text);
    for (const auto& [known, rgba] : kNamedColors)
      if (known == name) return FromRgba(rgba);
    return std::nullopt;
  }
  text.remove_prefix(1);
  const size_t count = text.size();
  // Checked before the loop, so at most eight digits are shifted in and they just fill the 32
  // bits.
  if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
  uint32_t rgba = 0;
  for (const char c : text) {
    const int value = HexValue(c);
    if (value < 0) return std::nullopt;
    rgba = rgba << 4 | static_cast<uint32_t>(value);
    if (count <= 4) rgba = rgba << 4 | static_cast<uint32_t>(value);  // A short digit stands for two.
  }
  // No alpha was given, so it becomes opaque: "#F80" has grown to 0xFF8800 and ends as 0xFF8800FF.
  if (count == 3 || count == 6) rgba = rgba << 8 | 0xFF;
  return FromRgba(rgba);
}

std::string HtmlColorText(const Color& color, bool with_alpha) {
  // Clamping comes first because a channel may exceed 1, and its product with 255 would not fit a
  // byte. For example, 0.2 gives 51, written "33".
  const auto byte = [](float channel) { return RoundToInt<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255); };
  const uint8_t channels[] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < (with_alpha ? 4u : 3u); ++i) {
    text += kDigits[channels[i] >> 4];
    text += kDigits[channels[i] & 15];
  }
  return text;
}

}  // namespace qx
