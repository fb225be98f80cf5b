/*
 * Turns a string into lines of letters and paints them as textured quads from the font's glyph
 * pages. Paint runs PaintLetters once for a visible shadow and once for the text itself. Both
 * passes take their lines from LayoutFor, which redoes the layout only when the text, the options
 * or the font have changed.
 */
#include "engine/canvas/ui_text.h"

#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"

namespace qx {

#define QX_ALIGNMENT(Name) \
  { #Name, TextAlignment::Name }
QX_ENUM(TextAlignment, QX_ALIGNMENT(TopLeft), QX_ALIGNMENT(Top), QX_ALIGNMENT(TopRight), QX_ALIGNMENT(Left),
        QX_ALIGNMENT(Center), QX_ALIGNMENT(Right), QX_ALIGNMENT(BottomLeft), QX_ALIGNMENT(Bottom),
        QX_ALIGNMENT(BottomRight));

QX_TYPE(UiText, UiGraphic) {
  type.Field("text", &UiText::text).Field("font", &UiText::font).Field("fontSize", &UiText::font_size);
  type.Field("bold", &UiText::bold).Field("richText", &UiText::rich_text).Field("wrap", &UiText::wrap);
  type.Field("lineSpacing", &UiText::line_spacing).Field("alignment", &UiText::alignment);
  type.Field("shadowColor", &UiText::shadow_color).Field("shadowOffset", &UiText::shadow_offset);
}

namespace {

// Larger letters are magnified, so that a few of them cannot fill a page of glyphs.
constexpr int kLargestPixelSize = 192;
// Sideways shift for each unit of height above the baseline: a corner 10 units up moves 2 to the
// right, one below the baseline moves left.
constexpr float kItalicSlant = 0.2f;

// The glyph that the font would give, as the letter keeps it: a text that does not change is painted in
// every frame, and finding each of its letters among the font's glyphs anew would read the font's table once
// a letter.
const Font::Glyph& GlyphFor(Font& font, TextLayout::Letter& letter, int pixel_size) {
  const uint32_t version = font.GlyphsVersion();
  // The version is checked before the kept pointer is followed; a version of 0 always leads to a
  // new lookup.
  if (letter.glyph && version != 0 && letter.glyph_version == version &&
      letter.glyph_pixel_size == pixel_size)
    return *letter.glyph;
  const Font::Glyph& glyph = font.GlyphOf(letter.character, pixel_size, letter.style.bold);
  letter.glyph = &glyph;
  letter.glyph_pixel_size = pixel_size;
  // Read again after GlyphOf, so that the stamp covers any change that the lookup itself made.
  letter.glyph_version = font.GlyphsVersion();
  return glyph;
}

void PaintLetter(UiPainter& painter, Font& font, TextLayout::Letter& letter, const Vector2& pen,
                 const Color& color) {
  // Size 24 at 2 pixels per unit asks for 48 pixels, and a texel spans half a unit, which is one
  // pixel. Size 192 asks for 384 but gets a glyph of 192, whose texels each span one unit, or two
  // pixels.
  const float wanted = letter.style.size * painter.PixelsPerUnit();
  const int pixel_size = Clamp(RoundToInt(wanted), 1, kLargestPixelSize);
  const Font::Glyph& glyph = GlyphFor(font, letter, pixel_size);
  if (!glyph.page) return;

  // One texel to a pixel, on the pixel grid, keeps small text sharp.
  const float unit = std::max(wanted / kLargestPixelSize, 1.0f) / painter.PixelsPerUnit();
  const Vector2 origin = painter.Snap(pen);
  const auto corner = [&](const Vector2& share) {
    Vector2 offset = (glyph.box.Min() + glyph.box.Size() * share) * unit;
    if (letter.style.italic) offset.x += offset.y * kItalicSlant;
    return UiPainter::Corner{origin + offset, glyph.uv.Min() + glyph.uv.Size() * share};
  };
  const UiPainter::Corner corners[] = {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
  painter.Polygon(corners, glyph.page, color, false);
}

}  // namespace

TextOptions UiText::OptionsFor(float width) const {
  // Without wrapping the width plays no part, so resizing the rectangle causes no new layout.
  return {{.size = font_size, .bold = bold}, rich_text, wrap ? width : kInfinity, line_spacing};
}

TextLayout& UiText::LayoutFor(float width) {
  const TextOptions options = OptionsFor(width);
  if (text != laid_out_text_ || options != laid_out_options_ || FontInUse() != laid_out_font_) {
    laid_out_text_ = text;
    laid_out_options_ = options;
    laid_out_font_ = FontInUse();
    if (laid_out_font_) {
      LayOutText(text, *laid_out_font_, options, layout_);
    } else {
      // Without a font the old lines must go, or PreferredHeight would keep reporting their
      // height.
      layout_.letters.clear(), layout_.lines.clear(), layout_.size = {};
    }
  }
  return layout_;
}

float UiText::PreferredWidth() const {
  // Laid out apart from layout_, so that asking for the width does not discard the wrapped layout
  // kept for painting.
  return FontInUse() ? LayOutText(text, *FontInUse(), OptionsFor(kInfinity)).size.x : 0;
}

float UiText::PreferredHeight() { return LayoutFor(GetRect().Size().x).size.y; }

void UiText::Paint(UiPainter& painter, const Rect& rect) {
  // The negated test turns NaN away as well as zero; PaintLetter divides by this value.
  if (!FontInUse() || !(painter.PixelsPerUnit() > 0)) return;
  // The whole shadow comes first, so that no letter's shadow covers its neighbour.
  if (shadow_color.a > 0) PaintLetters(painter, rect, true);
  PaintLetters(painter, rect, false);
}

void UiText::PaintLetters(UiPainter& painter, const Rect& rect, bool as_shadow) {
  TextLayout& layout = LayoutFor(rect.width);
  // Relies on the enum's order in rows of three: Center is 4 and gives (0.5, 0.5), so the spare
  // room is split evenly; BottomRight is 8 and gives (1, 1).
  const Vector2 lean = Vector2(static_cast<int>(alignment) % 3, static_cast<int>(alignment) / 3) / 2.0f;
  const float top = rect.Max().y - (rect.height - layout.size.y) * lean.y;
  for (const TextLayout::Line& line : layout.lines) {
    Vector2 start(rect.x + (rect.width - line.width) * lean.x, top + line.baseline);
    if (as_shadow) start += shadow_offset;
    for (size_t i = line.begin; i < line.end; ++i) {
      TextLayout::Letter& letter = layout.letters[i];
      if (letter.character <= ' ') continue;
      // The shadow and letters with a colour of their own fade with the graphic: alpha 0.5 under
      // 0.5 paints at 0.25. Other letters take the graphic's colour as it is.
      const std::optional<Color> own = as_shadow ? shadow_color : letter.style.color;
      PaintLetter(painter, *laid_out_font_, letter, start + Vector2(letter.x, 0),
                  own ? own->WithAlpha(own->a * color.a) : color);
    }
  }
}

}  // namespace qx
