#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/property_block.h"
#include "engine/math/color.h"
#include "ui/color/ui_drag_base.h"
#include "ui/ui_material.h"

namespace qx {

class Material;
class UiGraphic;
class UiImage;
class UiSlider;

// A square that whitens its base hue across and darkens it downwards; the handle picks the colour.
class UIColorPicker : public UIDragBase, public PressHandler {
 public:
  // The scripts, the disk or a derived picker call it once the widget exists.
  void AwakeColorPicker();

  virtual Color UpdateImageShow();
  Color PickColor(Vector2 position, bool is_world_position) const;
  void SetDefaultColorPicker(float x_picker_value, float y_picker_value);
  // Moves the handle there and gives its colour, without committing it.
  Color GetColorByValue(float x_picker_value, float y_picker_value);
  void OnDragEvent(Vector2 pos);
  void OnEndDragEvent(Vector2 pos);
  void UpdateHandle(const Color& color);
  void SetPickerImageShow(Handle<UiImage> image);
  void SetCurrentPickerPadding(const Vector4& padding) { ColorPickerPadding = padding; }

  void OnPointerDown(PointerEvent&) override {}
  void OnPointerUp(PointerEvent&) override {}

  void OnStart() override;
  void Update() override;

  Handle<UiImage> m_HandleImage;
  Handle<UiImage> ImageShow;
  Handle<UiImage> ColorPickerImage;
  Handle<UiRect> ColorPickerRectTransform;
  Vector4 ColorPickerPadding{0, 1, 0, 1};  // Whitening from x to y across, darkening from z to w down.
  PropertyId ColorPickerPaddingId;
  Handle<UiGraphic> UIGraphic;
  float XPickerValue = 0, YPickerValue = 0;  // Committed; 0 is left or bottom.

 private:
  Vector2 HandlePosition(float x_picker_value, float y_picker_value) const;

  Ref<Material> own_material_;
};

// The square picker's colour from two sliders: darkening by the Y slider, the whitening fixed.
class UIColorPickerWithSlider : public Component {
 public:
  void AwakeColorPicker();
  void UpdateSliderArea(const Vector4& area);
  void UpdateSliderValue(float x, float y);
  void SetDefaultColorPicker(float x_picker_value, float y_picker_value);
  Color PickColor(float x, float y) const;
  virtual void UpdateImageShow();
  void SetCurrentPickerPadding(const Vector4& padding) { ColorPickerPadding = padding; }
  void SetPickerImageShow(Handle<UiImage> image);

  void Update() override;

  Handle<UiSlider> XSlider, YSlider;
  Handle<UiImage> ColorPickerImage;
  Vector4 ColorPickerPadding{0, 1, 0, 1};
  PropertyId ColorPickerPaddingId;
  Handle<UiGraphic> UIGraphic;

 protected:
  Handle<UiImage> ImageShow;

 private:
  Ref<Material> own_material_;
};

// Gives a graphic a copy of its material, kept in `own`, so that what one widget sets does not reach the
// others. Null without a graphic or a material.
Material* OwnMaterial(const Handle<UiGraphic>& graphic, Ref<Material>& own);

}  // namespace qx
