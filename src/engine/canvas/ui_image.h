#pragma once

#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_graphic.h"

namespace qx {

enum class ImageFill { None, Horizontal, Vertical, Radial };

// A sprite, or plain colour without one. A sprite with a border is sliced in nine, unless it is filled.
class UiImage : public UiGraphic {
 public:
  // One unit for each pixel of the sprite.
  void SetNativeSize();
  void LateUpdate() override;
  void Paint(UiPainter& painter, const Rect& rect) override;

  Ref<Sprite> sprite;
  bool keep_aspect = false;
  float border_scale = 1;  // Units for each pixel of the border.

  ImageFill fill = ImageFill::None;
  float fill_amount = 1;
  // Fills run rightwards, upwards or clockwise unless reversed.
  bool fill_reversed = false;
  float fill_start_angle = 0;  // Of a radial fill, in degrees clockwise from the top.
};

// Any texture as it is, such as the one that a camera draws into.
class UiRawImage : public UiGraphic {
 public:
  void Paint(UiPainter& painter, const Rect& rect) override;

  Ref<Texture> texture;
  Rect uv{0, 0, 1, 1};
};

}  // namespace qx
