/*
 * Turns the angle of a colour disk into a colour blended from two neighbouring disk colours, and
 * keeps the preview image and the attached picker in step. A drag or ApplyColorPicker leads
 * through SetColorImage to PickColor, which stores the angle and hands the segment's padding to
 * the subclass. The two subclasses differ in the kind of picker they pass this on to. Update
 * writes the colours and radii to the material separately.
 */
#include "ui/color/color_disk_picker.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(ColorDiskBase, UIDragBase) {
  type.Field("ImageShow", &ColorDiskBase::ImageShow)
      .Field("ColorCount", &ColorDiskBase::ColorCount)
      .Field("MinRadius", &ColorDiskBase::MinRadius)
      .Field("MaxRadius", &ColorDiskBase::MaxRadius)
      .Field("CurrentAngle", &ColorDiskBase::CurrentAngle)
      .Field("CurrentDiskColors", &ColorDiskBase::CurrentDiskColors);
}
QX_TYPE(UIColorDiskPicker, ColorDiskBase) {}
QX_TYPE(UIColorDiskPickerWithSlider, ColorDiskBase) {}

// Empties the paddings but keeps the colours, so it has to run before the paddings are added.
void ColorDiskBase::InitColorDiskPicker(int color_count) {
  ColorCount = color_count;
  ColorPickerPaddingList.clear();
}

void ColorDiskBase::AddColorDiskColor(int index, const Color& color) {
  // The disk's colours are the shader's, six of them: one more cannot be added, and one that is not there
  // is not worth stopping the scripts' set-up for.
  if (!HasIndex(CurrentDiskColors, index)) return Log::Warning("the colour disk has no colour {}", index);
  CurrentDiskColors[static_cast<size_t>(index)] = color;
}

// The order of calls matters: the first padding belongs to segment 0, the second to segment 1.
void ColorDiskBase::AddColorPickerPadding(float x, float y, float z, float w) {
  ColorPickerPaddingList.emplace_back(x, y, z, w);
}

Color ColorDiskBase::GetNextColor(int index) const {
  return HasIndex(CurrentDiskColors, index) ? CurrentDiskColors[static_cast<size_t>(index)] : kWhite;
}

// With six colours a segment is 60 degrees. An angle of 400 becomes 40, two thirds of the way from
// colour 0 to colour 1; 330 lies halfway between colour 5 and colour 0, where the disk closes.
Color ColorDiskBase::PickColor(float angle) {
  // Any turn counts, however often the disk went round.
  angle = Repeat(angle, 360);
  CurrentAngle = angle;
  const int count = Clamp(ColorCount, 1, 6);
  // The integer division loses nothing, since 360 divides evenly by each count from 1 to 6.
  const float segment = static_cast<float>(360 / count);
  // The upper bound keeps an angle that rounds up to the full turn in the last segment.
  const int i = std::min(TruncateToInt(std::floor(angle / segment)), count - 1);
  const int j = i + 1 == count ? 0 : i + 1;
  if (HasIndex(ColorPickerPaddingList, i)) UsePadding(ColorPickerPaddingList[static_cast<size_t>(i)]);
  return Lerp(GetNextColor(i), GetNextColor(j), std::fmod(angle, segment) / segment);
}

void ColorDiskBase::SetColorImage() {
  // Undoes the 180 that ApplyColorPicker takes off. If the drag transform is on this object, 90 is
  // set as -90 and comes back as 90, whole turns aside.
  const float angle = Object().EulerAngles().z + 180;
  if (ImageShow) ImageShow->color = PickColor(angle);
}

void ColorDiskBase::ApplyColorPicker(float angle) {
  // Stored here as well, because without an ImageShow the PickColor that would set it does not
  // run.
  CurrentAngle = angle;
  if (m_DragTransfrom) {
    Vector3 euler = m_DragTransfrom->Object().EulerAngles();
    euler.z = angle - 180;
    m_DragTransfrom->Object().SetEulerAngles(euler);
  }
  SetColorImage();
}

void ColorDiskBase::OnDrag(PointerEvent& event_data) {
  UIDragBase::OnDrag(event_data);
  // The colours are those of the turn before this step.
  SetColorImage();
  RefreshPicker();
  if (!m_DragTransfrom || !m_Container) return;
  const Vector2 center = m_Container->LocalToScreen({0, 0});
  // Both vectors are negated alike, which leaves the angle between them unchanged. With the centre
  // at (100, 100), the pointer at (200, 100) and a delta of (0, 10), they are (-100, 0) and (-100,
  // -10), a turn of about 5.7 degrees.
  const Vector2 from = center - event_data.position, to = from - event_data.delta;
  SceneObject& disk = m_DragTransfrom->Object();
  disk.SetRotation(disk.Rotation() * FromToRotation({from, 0}, {to, 0}));
}

void ColorDiskBase::OnStart() {
  UIGraphic = Object().GetComponent<UiGraphic>();
  if (!UIGraphic) return;
  ColorCountId = "_ColorCount";
  MinRadiusId = "_MinRadius";
  MaxRadiusId = "_MaxRadius";
  // The shader's names count from 1, so colour 0 goes to "_Color1".
  for (size_t i = 0; i < ColorIds.size(); ++i) ColorIds[i] = fmt::format("_Color{}", i + 1);
}

void ColorDiskBase::Update() {
  Material* material = OwnMaterial(UIGraphic, own_material_);
  if (!material) return;
  material->SetFloat(ColorCountId, static_cast<float>(ColorCount));
  // All the shader's colours are written, and those the disk lacks become white.
  for (size_t i = 0; i < ColorIds.size(); ++i)
    material->SetColor(ColorIds[i], GetNextColor(static_cast<int>(i)));
  material->SetFloat(MinRadiusId, MinRadius);
  material->SetFloat(MaxRadiusId, MaxRadius);
}

// This is the only place that looks up the picker, so it must run with ImageShow set before the
// other methods; without a picker they skip it and GetColorByParam returns white.
void UIColorDiskPicker::AwakeColorDiskPicker() {
  InitDragBase(true);
  if (!ImageShow) return;
  mColorPicker = ImageShow->Object().GetComponent<UIColorPicker>();
  if (mColorPicker) mColorPicker->AwakeColorPicker();
}

void UIColorDiskPicker::UsePadding(const Vector4& padding) {
  if (mColorPicker) mColorPicker->ColorPickerPadding = padding;
}

void UIColorDiskPicker::RefreshPicker() {
  if (mColorPicker) mColorPicker->UpdateImageShow();
}

void UIColorDiskPicker::SetDefaultColorPicker(float angle, float x_picker_value, float y_picker_value) {
  // Comes first because it hands over the segment's padding before the picker gets its values.
  ApplyColorPicker(angle);
  if (!mColorPicker) return;
  mColorPicker->SetDefaultColorPicker(x_picker_value, y_picker_value);
  mColorPicker->UpdateImageShow();
}

// Not a mere query: it turns the disk and recolours the image on the way.
Color UIColorDiskPicker::GetColorByParam(float angle, float x_picker_value, float y_picker_value) {
  ApplyColorPicker(angle);
  return mColorPicker ? mColorPicker->GetColorByValue(x_picker_value, y_picker_value) : kWhite;
}

Vector3 UIColorDiskPicker::GetColorPickerValue() const {
  return {CurrentAngle, mColorPicker ? mColorPicker->XPickerValue : 0,
          mColorPicker ? mColorPicker->YPickerValue : 0};
}

// Looks the picker up on first use and tries again on later calls until it is found, so no awake
// call is needed for it.
Handle<UIColorPickerWithSlider> UIColorDiskPickerWithSlider::GetUIColorPicker() {
  if (!m_ColorPicker && ImageShow)
    m_ColorPicker = ImageShow->Object().GetComponent<UIColorPickerWithSlider>();
  return m_ColorPicker;
}

void UIColorDiskPickerWithSlider::UsePadding(const Vector4& padding) {
  if (const auto picker = GetUIColorPicker()) picker->ColorPickerPadding = padding;
}

void UIColorDiskPickerWithSlider::RefreshPicker() {
  if (const auto picker = GetUIColorPicker()) picker->UpdateImageShow();
}

void UIColorDiskPickerWithSlider::AddColorPickerPadding(float x, float y, float z, float w) {
  ColorDiskBase::AddColorPickerPadding(x, y, z, w);
  if (const auto picker = GetUIColorPicker()) picker->UpdateSliderArea({x, y, z, w});
}

void UIColorDiskPickerWithSlider::SetDefaultColorPicker(float angle, float x_picker_value,
                                                        float y_picker_value) {
  ApplyColorPicker(angle);
  const auto picker = GetUIColorPicker();
  if (!picker) return;
  picker->SetDefaultColorPicker(x_picker_value, y_picker_value);
  picker->UpdateImageShow();
}

// Asking for a colour also turns the disk and passes both values to the picker's sliders.
Color UIColorDiskPickerWithSlider::GetColorByParam(float angle, float x_picker_value, float y_picker_value) {
  ApplyColorPicker(angle);
  const auto picker = GetUIColorPicker();
  if (!picker) return kWhite;
  picker->UpdateSliderValue(x_picker_value, y_picker_value);
  return picker->PickColor(x_picker_value, y_picker_value);
}

// Reads the sliders themselves; each missing one counts as 0 while the other is still read.
Vector3 UIColorDiskPickerWithSlider::GetColorPickerValue() {
  const auto picker = GetUIColorPicker();
  return {CurrentAngle, picker && picker->XSlider ? picker->XSlider->Value() : 0,
          picker && picker->YSlider ? picker->YSlider->Value() : 0};
}

}  // namespace qx
