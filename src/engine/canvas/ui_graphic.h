#pragma once

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

class Material;
class Texture;
class UiRect;

// Takes the shapes of one graphic, in its object's own space.
class UiPainter {
 public:
  struct Corner {
    Vector2 position, uv;
  };

  virtual ~UiPainter() = default;
  // Three or four corners. Without a texture it is plain colour. A clamped texture is sampled clamped at its
  // edges in this shape alone, whatever its own wrap.
  virtual void Polygon(std::span<const Corner> corners, const Ref<Texture>& texture, const Color& color,
                       bool clamped) = 0;
  // Of the canvas. An object's own scale is left out, so that a growing text needs no new glyphs.
  virtual float PixelsPerUnit() const = 0;
  // The nearest point that lies on the corner of a screen pixel.
  virtual Vector2 Snap(const Vector2& point) const = 0;

  void Quad(const Rect& area, const Rect& uv, const Ref<Texture>& texture, const Color& color,
            bool clamped = false);
};

// Something that a canvas draws within its object's rectangle, and that the pointer can hit.
class UiGraphic : public Component {
 public:
  // Added if the object has none.
  UiRect& GetRect() const;
  virtual void Paint(UiPainter& painter, const Rect& rect) = 0;
  void OnCreate() override { GetRect(); }

  Color color = kWhite;
  // Multiplies the colour. A control shows its state through it.
  Color tint = kWhite;
  bool hit_target = true;
  // Draws it in place of the canvas's own shader, which interface.glsl starts.
  Ref<Material> material;
};

}  // namespace qx
