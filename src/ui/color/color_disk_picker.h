#pragma once

#include "ui/color/color_picker.h"

namespace qx {

// What the two hue disks share: a ring of hue segments that turns with the pointer, and the hue read back
// from its rotation, which becomes the attached picker's base hue.
class ColorDiskBase : public UIDragBase {
 public:
  void InitColorDiskPicker(int color_count);
  void AddColorDiskColor(int index, const Color& color);
  // The n-th call gives the range of segment n - 1.
  virtual void AddColorPickerPadding(float x, float y, float z, float w);

  void ApplyColorPicker(float angle);
  void SetColorImage();
  Color PickColor(float angle);
  Color GetNextColor(int index) const;

  void OnDrag(PointerEvent& event_data) override;
  void OnStart() override;
  void Update() override;

  Handle<UiImage> ImageShow;  // The attached picker's own image.
  int ColorCount = 6;         // Segments, 1 to 6.
  float MinRadius = 0.44f, MaxRadius = 0.48f;
  float CurrentAngle = 0;  // Degrees.
  std::vector<Color> CurrentDiskColors{{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1},
                                       {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
  std::vector<Vector4> ColorPickerPaddingList;
  Handle<UiGraphic> UIGraphic;
  PropertyId ColorCountId, MinRadiusId, MaxRadiusId;
  std::array<PropertyId, 6> ColorIds;

 protected:
  // The segment's range goes to the attached picker.
  virtual void UsePadding(const Vector4& padding) = 0;
  virtual void RefreshPicker() = 0;

 private:
  Ref<Material> own_material_;
};

// A hue disk that feeds a square picker on `ImageShow`'s object.
class UIColorDiskPicker : public ColorDiskBase {
 public:
  Handle<UIColorPicker> GetColorPicker() const { return mColorPicker; }
  void SetColorPicker(Handle<UIColorPicker> picker) { mColorPicker = picker; }

  virtual void AwakeColorDiskPicker();
  void SetDefaultColorPicker(float angle, float x_picker_value, float y_picker_value);
  Color GetColorByParam(float angle, float x_picker_value, float y_picker_value);
  // What SetDefaultColorPicker takes back: the angle and the committed handle.
  Vector3 GetColorPickerValue() const;
  void SetDragBeginCallBack(PointCallBack action) { DragBeginCallBack = std::move(action); }
  void SetDragEndEventCallBack(PointCallBack action) { DragEndEventCallBack = std::move(action); }

  Handle<UIColorPicker> mColorPicker;

 protected:
  void UsePadding(const Vector4& padding) override;
  void RefreshPicker() override;
};

// A hue disk that feeds a slider picker on `ImageShow`'s object.
class UIColorDiskPickerWithSlider : public ColorDiskBase {
 public:
  // The one that was set, else the one on `ImageShow`'s object, remembered from then on.
  Handle<UIColorPickerWithSlider> GetUIColorPicker();
  void SetColorPicker(Handle<UIColorPickerWithSlider> picker) { m_ColorPicker = picker; }

  virtual void AwakeColorDiskPicker() { InitDragBase(true); }
  virtual void SetDefaultColorPicker(float angle, float x_picker_value, float y_picker_value);
  virtual Color GetColorByParam(float angle, float x_picker_value, float y_picker_value);
  // The last range added sets the sliders' limits too.
  void AddColorPickerPadding(float x, float y, float z, float w) override;
  Vector3 GetColorPickerValue();

  Handle<UIColorPickerWithSlider> m_ColorPicker;

 protected:
  void UsePadding(const Vector4& padding) override;
  void RefreshPicker() override;
};

}  // namespace qx
