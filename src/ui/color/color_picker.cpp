/*
 * Turns a handle's place on a square, or the values of two sliders, into a shade of the hue held
 * by the picker's own image. Both pickers blend white with that hue first, then blend the result
 * towards black, and write it to an attached preview image. The square learns of drags through the
 * callbacks set in AwakeColorPicker, so the pointer changes no colour until that has run.
 */
#include "ui/color/color_picker.h"

#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UIColorPicker, UIDragBase) {
  type.Field("m_HandleImage", &UIColorPicker::m_HandleImage)
      .Field("ColorPickerPadding", &UIColorPicker::ColorPickerPadding)
      .Field("XPickerValue", &UIColorPicker::XPickerValue)
      .Field("YPickerValue", &UIColorPicker::YPickerValue);
}

QX_TYPE(UIColorPickerWithSlider, Component) {
  type.Field("XSlider", &UIColorPickerWithSlider::XSlider)
      .Field("YSlider", &UIColorPickerWithSlider::YSlider)
      .Field("ColorPickerPadding", &UIColorPickerWithSlider::ColorPickerPadding);
}

namespace {

constexpr PropertyId kColorPadding = "_ColorPadding";
// Of the slider picker's whitening, which its X slider does not change.
constexpr float kSliderWhitening = 0.616f;

}  // namespace

void UIColorPicker::AwakeColorPicker() {
  InitDragBase(false);
  ColorPickerImage = Object().GetComponent<UiImage>();
  ColorPickerRectTransform = Object().GetComponent<UiRect>();
  // A begin callback set before this call is dropped. The two others hold a handle and test it, so
  // one that runs after the picker is gone does nothing.
  DragBeginCallBack = nullptr;
  DragEventCallBack = [self = Handle<UIColorPicker>(this)](Vector2 pos) {
    if (self) self->OnDragEvent(pos);
  };
  DragEndEventCallBack = [self = Handle<UIColorPicker>(this)](Vector2 pos) {
    if (self) self->OnEndDragEvent(pos);
  };
}

void UIColorPicker::OnStart() {
  UIGraphic = Object().GetComponent<UiGraphic>();
  if (UIGraphic) ColorPickerPaddingId = kColorPadding;
}

// SetCurrentPickerPadding merely stores the vector, so this per-frame write is what carries a
// change to the material.
void UIColorPicker::Update() {
  if (Material* material = OwnMaterial(UIGraphic, own_material_))
    material->SetVector(ColorPickerPaddingId, ColorPickerPadding);
}

// In a pointer drag the base class has already placed the handle; the move here serves
// SetDefaultColorPicker, which has no pointer. The committed values stay as they were.
void UIColorPicker::OnDragEvent(Vector2 pos) {
  if (m_DragTransfrom) m_DragTransfrom->Object().SetLocalPosition({pos, 0});
  UpdateImageShow();
}

// Commits the point as fractions of the area: with a half width of 100, x = 50 gives (50 + 100) /
// 200 = 0.75. The colour is still read from where the handle stands, not from `pos`.
void UIColorPicker::OnEndDragEvent(Vector2 pos) {
  pos = ClampToArea(pos);
  const float width = static_cast<float>(HalfDragAreaWidth), height = static_cast<float>(HalfDragAreaHeight);
  // An area without extent commits the middle.
  XPickerValue = width > 0 ? (pos.x + width) / (2 * width) : 0.5f;
  YPickerValue = height > 0 ? (pos.y + height) / (2 * height) : 0.5f;
  UpdateImageShow();
}

// Without a handle the colour is taken at (0, 0), the middle of the square.
Color UIColorPicker::UpdateImageShow() {
  const Vector2 handle = m_DragTransfrom ? Vector2(m_DragTransfrom->Object().LocalPosition()) : Vector2();
  const Color color = PickColor(handle, false);
  UpdateHandle(color);
  if (ImageShow) ImageShow->color = color;
  return color;
}

// Example: size 200 by 100, padding 0, 1, 0, 1 and position (50, -25) give the corner offset (150,
// -75), so both fractions are 0.75. A red hue becomes (1, 0.25, 0.25) and, darkened, (0.25,
// 0.0625, 0.0625). Alpha is the hue's own.
Color UIColorPicker::PickColor(Vector2 position, bool is_world_position) const {
  if (!ColorPickerImage || !ColorPickerRectTransform) return kWhite;
  const Vector2 size = ColorPickerRectTransform->Size();
  if (size.x <= 0 || size.y <= 0) return kWhite;
  if (is_world_position)
    position = Vector2(ColorPickerRectTransform->Object().InverseTransformPoint({position, 0}));
  // From the top left corner, with the pivot in the middle.
  const Vector2 from_corner = position + Vector2(size.x / 2, -size.y / 2);
  const float across = Clamp(from_corner.x, 0, size.x), down = std::min(std::abs(from_corner.y), size.y);
  const Vector4& pad = ColorPickerPadding;
  const Color hue = ColorPickerImage->color;
  // The padding narrows the blend: with 0.2 to 0.8, a quarter of the way across gives 0.2 + 0.25 *
  // 0.6 = 0.35.
  const Color base = Lerp(kWhite, hue, pad.x + across / size.x * (pad.y - pad.x));
  return Lerp(base, kBlack, pad.z + down / size.y * (pad.w - pad.z)).WithAlpha(hue.a);
}

// The inverse of the sum in OnEndDragEvent: 0.75 with a half width of 100 gives 50. Values outside
// 0 to 1 stop at the edge.
Vector2 UIColorPicker::HandlePosition(float x_picker_value, float y_picker_value) const {
  const float width = static_cast<float>(HalfDragAreaWidth), height = static_cast<float>(HalfDragAreaHeight);
  return {Clamp((2 * x_picker_value - 1) * width, -width, width),
          Clamp((2 * y_picker_value - 1) * height, -height, height)};
}

void UIColorPicker::SetDefaultColorPicker(float x_picker_value, float y_picker_value) {
  XPickerValue = x_picker_value;
  YPickerValue = y_picker_value;
  OnDragEvent(HandlePosition(x_picker_value, y_picker_value));
}

// The preview image and the handle's tint keep their colour until the next UpdateImageShow.
Color UIColorPicker::GetColorByValue(float x_picker_value, float y_picker_value) {
  const Vector2 position = HandlePosition(x_picker_value, y_picker_value);
  if (m_DragTransfrom) m_DragTransfrom->Object().SetLocalPosition({position, 0});
  return PickColor(m_DragTransfrom ? Vector2(m_DragTransfrom->Object().LocalPosition()) : position, false);
}

void UIColorPicker::UpdateHandle(const Color& color) {
  if (m_HandleImage) m_HandleImage->color = color;
}

void UIColorPicker::SetPickerImageShow(Handle<UiImage> image) {
  if (image) ImageShow = image;
}

// Assign the sliders first and call this once, since each call adds the listener to them again.
void UIColorPickerWithSlider::AwakeColorPicker() {
  const auto changed = [self = Handle<UIColorPickerWithSlider>(this)](float) {
    if (self) self->UpdateImageShow();
  };
  if (XSlider) XSlider->on_value_changed.Add(changed);
  if (YSlider) YSlider->on_value_changed.Add(changed);
  ColorPickerImage = Object().GetComponent<UiImage>();
  UIGraphic = Object().GetComponent<UiGraphic>();
  if (UIGraphic) ColorPickerPaddingId = kColorPadding;
}

void UIColorPickerWithSlider::UpdateSliderArea(const Vector4& area) {
  if (XSlider) XSlider->min_value = area.x, XSlider->max_value = area.y;
  if (YSlider) YSlider->min_value = area.z, YSlider->max_value = area.w;
}

void UIColorPickerWithSlider::UpdateSliderValue(float x, float y) {
  if (XSlider) XSlider->SetValue(x);
  if (YSlider) YSlider->SetValue(y);
}

// The preview is refreshed explicitly, so it is right whether or not the sliders report the
// change.
void UIColorPickerWithSlider::SetDefaultColorPicker(float x_picker_value, float y_picker_value) {
  UpdateSliderValue(x_picker_value, y_picker_value);
  UpdateImageShow();
}

Color UIColorPickerWithSlider::PickColor(float, float y) const {
  const Color hue = ColorPickerImage ? ColorPickerImage->color : kWhite;
  const float low = YSlider ? YSlider->min_value : 0, high = YSlider ? YSlider->max_value : 1;
  const Color base = Lerp(kWhite, hue, kSliderWhitening);
  // The Y value is mirrored within its limits, so a higher slider is brighter: with limits 0.2 and
  // 0.8, a value of 0.3 darkens by 0.7, and 0.8 by 0.2.
  return Lerp(base, kBlack, high - y + low).WithAlpha(hue.a);
}

void UIColorPickerWithSlider::UpdateImageShow() {
  const Color color = PickColor(XSlider ? XSlider->Value() : 0, YSlider ? YSlider->Value() : 0);
  if (ImageShow) ImageShow->color = color;
}

void UIColorPickerWithSlider::SetPickerImageShow(Handle<UiImage> image) {
  if (image) ImageShow = image;
}

void UIColorPickerWithSlider::Update() {
  if (Material* material = OwnMaterial(UIGraphic, own_material_))
    material->SetVector(ColorPickerPaddingId, ColorPickerPadding);
}

}  // namespace qx
