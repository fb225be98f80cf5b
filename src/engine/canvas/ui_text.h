#pragma once

#include "engine/canvas/font.h"
#include "engine/canvas/text_layout.h"
#include "engine/canvas/ui_graphic.h"

namespace qx {

// clang-format off
enum class TextAlignment {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};
// clang-format on

class UiText : public UiGraphic {
 public:
  // On unbroken lines.
  float PreferredWidth() const;
  // At its present width.
  float PreferredHeight();
  void Paint(UiPainter& painter, const Rect& rect) override;

  std::string text;
  Ref<Font> font;  // The default font if missing.
  float font_size = 24;
  bool bold = false;
  bool rich_text = true;
  bool wrap = true;
  float line_spacing = 1;
  TextAlignment alignment = TextAlignment::Center;
  Color shadow_color = kClear;
  Vector2 shadow_offset{0, -2};

 private:
  const Ref<Font>& FontInUse() const { return font ? font : Font::Default(); }
  TextOptions OptionsFor(float width) const;
  TextLayout& LayoutFor(float width);
  void PaintLetters(UiPainter& painter, const Rect& rect, bool as_shadow);

  // The layout, and what it was made from.
  TextLayout layout_;
  std::string laid_out_text_;
  TextOptions laid_out_options_;
  Ref<Font> laid_out_font_;
};

}  // namespace qx
