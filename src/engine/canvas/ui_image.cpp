#include "engine/canvas/ui_image.h"

#include "engine/canvas/ui_rect.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(ImageFill, {"None", ImageFill::None}, {"Horizontal", ImageFill::Horizontal},
        {"Vertical", ImageFill::Vertical}, {"Radial", ImageFill::Radial});

QX_TYPE(UiImage, UiGraphic) {
  type.Field("sprite", &UiImage::sprite).Field("keepAspect", &UiImage::keep_aspect);
  type.Field("borderScale", &UiImage::border_scale);
  type.Field("fill", &UiImage::fill).Field("fillAmount", &UiImage::fill_amount);
  type.Field("fillReversed", &UiImage::fill_reversed).Field("fillStartAngle", &UiImage::fill_start_angle);
}

QX_TYPE(UiRawImage, UiGraphic) { type.Field("texture", &UiRawImage::texture).Field("uv", &UiRawImage::uv); }

namespace {

// A texture stretched over an area. Parts of it are given as shares of the area and of the picture.
struct Picture {
  UiPainter& painter;
  Rect area;
  Rect uv{0, 0, 1, 1};
  Ref<Texture> texture;
  Color color;
  bool clamped = false;

  static Rect Part(const Rect& whole, const Vector2& min, const Vector2& max) {
    const Vector2 corner = whole.Min() + whole.Size() * min, size = whole.Size() * (max - min);
    return {corner.x, corner.y, size.x, size.y};
  }

  void PaintPart(const Vector2& min, const Vector2& max) const {
    painter.Quad(Part(area, min, max), Part(uv, min, max), texture, color, clamped);
  }

  void PaintSliced(const Vector4& border, const Vector2& pixels, float border_scale) const {
    const Vector2 low(border.x, border.y), high(border.z, border.w);
    // Borders shrink evenly where they would meet, which keeps round corners round.
    const Vector2 room = area.Size() / glm::max(low + high, Vector2(kTinyLength));
    const Vector2 share = std::min({border_scale, room.x, room.y}) / area.Size();
    const Vector2 cuts[] = {Vector2(0), low * share, 1.0f - high * share, Vector2(1)};
    const Vector2 uv_cuts[] = {Vector2(0), low / pixels, 1.0f - high / pixels, Vector2(1)};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const auto cell = [&](const Rect& whole, const Vector2* at) {
          return Part(whole, {at[column].x, at[row].y}, {at[column + 1].x, at[row + 1].y});
        };
        painter.Quad(cell(area, cuts), cell(uv, uv_cuts), texture, color, clamped);
      }
    }
  }

  // Clockwise between two angles from the top, as one triangle for each edge that the sweep touches.
  void PaintSector(float from, float to) const {
    const auto corner = [&](const Vector2& share) {
      return UiPainter::Corner{area.Min() + area.Size() * share, uv.Min() + uv.Size() * share};
    };
    const auto on_edge = [&](float degrees) {
      const Vector2 ray(std::sin(degrees * kDegreesToRadians), std::cos(degrees * kDegreesToRadians));
      return corner(0.5f + ray / (2 * std::max(std::abs(ray.x), std::abs(ray.y))));
    };
    for (float next_corner = std::floor((from - 45) / 90) * 90 + 135; from < to; next_corner += 90) {
      const float end = std::min(next_corner, to);
      const UiPainter::Corner triangle[] = {corner(Vector2(0.5f)), on_edge(from), on_edge(end)};
      painter.Polygon(triangle, texture, color, clamped);
      from = end;
    }
  }
};

Rect FittedInto(const Rect& area, const Vector2& shape) {
  const Vector2 size = shape * std::min(area.width / shape.x, area.height / shape.y);
  return {area.Center().x - size.x / 2, area.Center().y - size.y / 2, size.x, size.y};
}

}  // namespace

// Not while painting: the answer may load things and change the scene.
void UiImage::LateUpdate() {
  if (sprite) sprite->Resolve();
}

void UiImage::SetNativeSize() {
  if (!sprite) return;
  sprite->Resolve();
  GetRect().SetSize(sprite->Area().Size());
}

void UiImage::Paint(UiPainter& painter, const Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  Picture picture{.painter = painter, .area = rect, .color = color};
  if (sprite && sprite->texture) {
    const Rect pixels = sprite->Area();
    const Vector2 whole(sprite->texture->Width(), sprite->texture->Height());
    // A sprite is drawn once over its area. Were its texture to repeat, the texels along each edge would be
    // blended with those of the opposite edge: a line wherever two pictures meet, such as a map's tiles. The
    // clamp is for these shapes alone, as others may tile the same texture.
    picture.texture = sprite->texture;
    picture.clamped = true;
    picture.uv = Picture::Part(picture.uv, pixels.Min() / whole, pixels.Max() / whole);
    if (keep_aspect) picture.area = FittedInto(rect, pixels.Size());
    if (fill == ImageFill::None && sprite->border != Vector4(0))
      return picture.PaintSliced(sprite->border, pixels.Size(), border_scale);
  }

  const float amount = fill == ImageFill::None ? 1 : Clamp01(fill_amount);
  if (fill == ImageFill::Radial) {
    const float start = Repeat(fill_start_angle, 360) - (fill_reversed ? amount * 360 : 0);
    return picture.PaintSector(start, start + amount * 360);
  }
  const Vector2 span = fill == ImageFill::Vertical ? Vector2(1, amount) : Vector2(amount, 1);
  fill_reversed ? picture.PaintPart(1.0f - span, Vector2(1)) : picture.PaintPart(Vector2(0), span);
}

void UiRawImage::Paint(UiPainter& painter, const Rect& rect) { painter.Quad(rect, uv, texture, color); }

}  // namespace qx
