#pragma once

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"

namespace qx {

class Texture;

// An outline font. Measures are in ems, so that a layout is the same at every resolution.
class Font : public Asset {
 public:
  struct Glyph {
    Ref<Texture> page;  // Missing for a blank.
    Rect uv;
    Rect box;  // In pixels from the pen, on the baseline.
  };

  // Throws if the bytes are no font.
  explicit Font(Bytes file);
  ~Font() override;

  // The file that the "font" setting names. Missing, with one error in the log, if it cannot be read.
  static const Ref<Font>& Default();

  float Ascent() const;
  float LineHeight() const;
  float Advance(char32_t character);
  // Rasterised on first use. The reference lasts until the next call, or for as long as GlyphsVersion gives
  // the same number.
  const Glyph& GlyphOf(char32_t character, int pixel_size, bool bold);
  // While it gives the same number, other than 0, GlyphOf gives the same reference for the same arguments as
  // it gave before. It changes when the glyphs are made afresh, and is 0 while that is due at the next call.
  uint32_t GlyphsVersion() const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace qx
