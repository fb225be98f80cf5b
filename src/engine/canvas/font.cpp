#include "engine/canvas/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Font, Asset) {}

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Rows of glyphs on pages of white pixels, whose alpha is the coverage.
class GlyphPages {
 public:
  // Small, since a page goes to the driver whole whenever it gains a glyph.
  static constexpr int kSide = 512;

  int PageCount() const { return page_count_; }

  Font::Glyph Add(const FT_GlyphSlotRec& slot) {
    // With a blank border, so that filtering does not reach the neighbours.
    const Vector2Int ink(slot.bitmap.width, slot.bitmap.rows), size = ink + 2;
    if (ink.x == 0 || ink.y == 0 || size.x > kSide || size.y > kSide) return {};
    const Vector2Int corner = Reserve(size);
    for (int y = 0; y < ink.y; ++y) {
      const uint8_t* row = slot.bitmap.buffer + y * slot.bitmap.pitch;
      for (int x = 0; x < ink.x; ++x) page_->Pixels().At(corner.x + 1 + x, corner.y + ink.y - y).a = row[x];
    }
    page_->Apply();

    const auto rect = [](const Vector2& min, const Vector2& extent) {
      return Rect{min.x, min.y, extent.x, extent.y};
    };
    return {page_, rect(Vector2(corner) / float{kSide}, Vector2(size) / float{kSide}),
            rect(Vector2(slot.bitmap_left - 1, slot.bitmap_top - ink.y - 1), Vector2(size))};
  }

 private:
  Vector2Int Reserve(const Vector2Int& size) {
    if (cursor_.x + size.x > kSide) cursor_ = {0, row_top_};
    if (!page_ || cursor_.y + size.y > kSide) {
      page_ = MakeAsset<Texture>(kSide, kSide, Color32{255, 255, 255, 0});
      ++page_count_;
      cursor_ = {0, row_top_ = 0};
    }
    row_top_ = std::max(row_top_, cursor_.y + size.y);
    return std::exchange(cursor_, cursor_ + Vector2Int(size.x, 0));
  }

  Ref<Texture> page_;
  Vector2Int cursor_;
  int row_top_ = 0, page_count_ = 0;
};

}  // namespace

// Each has a library object of its own, since fonts are made on any thread.
struct Font::Face {
  ~Face() { FT_Done_FreeType(library); }
  float InEms(FT_Long units) const {
    return static_cast<float>(units) / static_cast<float>(face->units_per_EM);
  }

  Glyph Rasterise(char32_t character, int pixel_size, bool bold) {
    if (FT_Set_Pixel_Sizes(face, 0, pixel_size) ||
        FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT))
      return {};
    // A thirty-second of an em, in 64ths of a pixel.
    if (bold) FT_Outline_EmboldenXY(&face->glyph->outline, pixel_size * 2, pixel_size);
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) ? Glyph() : pages.Add(*face->glyph);
  }

  Bytes file;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unordered_map<char32_t, float> advances;
  // Glyphs are never erased but all at once, and a map's entries stay where they are as it grows, so a
  // reference to one lasts until the next clearing.
  std::unordered_map<uint64_t, Glyph> glyphs;
  GlyphPages pages;
  uint32_t clearings = 0;
};

namespace {

// Starting afresh is safe at any moment: whatever is being drawn holds on to its pages.
constexpr int kMostPages = 24;

}  // namespace

Font::Font(Bytes file) : face_(std::make_unique<Face>()) {
  Face& f = *face_;
  f.file = std::move(file);
  if (FT_Init_FreeType(&f.library) ||
      FT_New_Memory_Face(f.library, f.file.data(), std::ssize(f.file), 0, &f.face) ||
      !FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0)
    throw Error("not an outline font");
}

Font::~Font() = default;

const Ref<Font>& Font::Default() {
  static const auto& font = *new Ref<Font>([]() -> Ref<Font> {
    const std::string path = Device::Setting("font", kSystemFont);
    try {
      return MakeAsset<Font>(ReadFile(path));
    } catch (const Error& error) {
      Log::Error("texts stay blank without the font {}: {}", path, error.what());
      return nullptr;
    }
  }());
  return font;
}

float Font::Ascent() const { return face_->InEms(face_->face->ascender); }
float Font::LineHeight() const { return face_->InEms(face_->face->ascender - face_->face->descender); }

float Font::Advance(char32_t character) {
  const auto [entry, is_new] = face_->advances.try_emplace(character);
  FT_Fixed units = 0;
  if (is_new &&
      !FT_Get_Advance(face_->face, FT_Get_Char_Index(face_->face, character), FT_LOAD_NO_SCALE, &units))
    entry->second = face_->InEms(units);
  return entry->second;
}

const Font::Glyph& Font::GlyphOf(char32_t character, int pixel_size, bool bold) {
  if (face_->pages.PageCount() > kMostPages) {
    face_->pages = {};
    face_->glyphs.clear();
    ++face_->clearings;
  }
  const uint64_t key = uint64_t{character} << 32 | static_cast<uint32_t>(pixel_size) << 1 | bold;
  const auto [entry, is_new] = face_->glyphs.try_emplace(key);
  if (is_new) entry->second = face_->Rasterise(character, pixel_size, bold);
  return entry->second;
}

uint32_t Font::GlyphsVersion() const {
  return face_->pages.PageCount() > kMostPages ? 0 : face_->clearings + 1;
}

}  // namespace qx
