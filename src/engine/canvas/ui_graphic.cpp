/*
 * Registers the fields that graphics share, finds or adds the rectangle each is drawn in, and
 * builds quads out of Polygon, so that a painter need not implement them itself.
 */
#include "engine/canvas/ui_graphic.h"

#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UiGraphic, Component) {
  type.Field("color", &UiGraphic::color).Field("hitTarget", &UiGraphic::hit_target);
  type.Field("material", &UiGraphic::material);
}

UiRect& UiGraphic::GetRect() const { return Object().GetOrAddComponent<UiRect>(); }

void UiPainter::Quad(const Rect& area, const Rect& uv, const Ref<Texture>& texture, const Color& color,
                     bool clamped) {
  // A fill of 0 or a picture's missing border arrives here as an empty area and draws nothing.
  if (area.width <= 0 || area.height <= 0) return;
  // In order around the edge, as a polygon needs, each corner with its matching uv.
  const Corner corners[] = {{area.Min(), uv.Min()},
                            {{area.x, area.Max().y}, {uv.x, uv.Max().y}},
                            {area.Max(), uv.Max()},
                            {{area.Max().x, area.y}, {uv.Max().x, uv.y}}};
  Polygon(corners, texture, color, clamped);
}

}  // namespace qx
