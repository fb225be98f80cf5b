#pragma once

#include "engine/canvas/font.h"
#include "engine/math/color.h"

namespace qx {

struct TextStyle {
  float size = 24;             // Of an em, in units.
  std::optional<Color> color;  // In place of the text's own.
  bool bold = false, italic = false;

  bool operator==(const TextStyle&) const = default;
};

// A text broken into lines. It starts at the origin and runs down.
struct TextLayout {
  struct Letter {
    char32_t character;
    TextStyle style;
    float x = 0, advance = 0;
    // Left empty by laying out, for whoever paints the layout to keep the glyph that it found last, with the
    // pixel size and the font's GlyphsVersion that it was found for.
    const Font::Glyph* glyph = nullptr;
    int glyph_pixel_size = 0;
    uint32_t glyph_version = 0;
  };
  struct Line {
    size_t begin, end;
    float width, baseline;
  };

  std::vector<Letter> letters;
  std::vector<Line> lines;
  Vector2 size;
};

struct TextOptions {
  TextStyle style;
  // Obeys <b>, <i>, <size=N> and <color=#RRGGBB[AA] or a name>. Anything else is shown as it is.
  bool rich = true;
  // Lines break after spaces and around ideographs, and within a word that is too long by itself.
  float max_width = kInfinity;
  float line_spacing = 1;

  bool operator==(const TextOptions&) const = default;
};

TextLayout LayOutText(std::string_view text, Font& font, const TextOptions& options);
// The same into a layout of the caller's, whose lists keep their room: laying a text out again allocates
// nothing once they have grown.
void LayOutText(std::string_view text, Font& font, const TextOptions& options, TextLayout& into);

}  // namespace qx
