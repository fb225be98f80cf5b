#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace qx {

// Channels run from 0 to 1, or beyond for light.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  Vector4 ToVector() const { return {r, g, b, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  Color operator+(const Color& other) const { return FromVector(ToVector() + other.ToVector()); }
  Color operator*(const Color& other) const { return FromVector(ToVector() * other.ToVector()); }
  Color operator*(float factor) const { return FromVector(ToVector() * factor); }
  bool operator==(const Color&) const = default;
};

constexpr Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kClear{0, 0, 0, 0};

inline Color Lerp(const Color& from, const Color& to, float t) {
  return Color::FromVector(Lerp(from.ToVector(), to.ToVector(), t));
}

// One byte a channel, as in images.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  static Color32 From(const Color& c) {
    const auto byte = [](float channel) { return RoundToInt<uint8_t>(channel * 255); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  Color ToColor() const { return Color::FromVector(Vector4(r, g, b, a) / 255.0f); }
  bool operator==(const Color32&) const = default;
};

// HTML colour text: "#" and three, four, six or eight hexadecimal digits (the last ones alpha), or one of the
// common colour names. Case does not matter; nothing else is read.
std::optional<Color> ParseHtmlColor(std::string_view text);
// Upper-case digits without "#": six, or eight with alpha. Channels are clamped to 0..1 first.
std::string HtmlColorText(const Color& color, bool with_alpha);

}  // namespace qx
