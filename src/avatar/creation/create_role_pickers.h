#pragma once

#include "ui/color/color_disk_picker.h"
#include "ui/extend/slider_extend.h"

namespace qx {

class UiGroup;

// The creation screen's slider: tells the scripts when a press starts and ends, what the value was before it,
// and the value that it settled on; lights its handle and shows its fill while it is held or dragged.
class CreateRoleSlider : public SliderExtend {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  Callback<void(float, bool)> OnSaveDataDelegate;
  Callback<void(float)> SliderLocalizedDelegate;
  Callback<void(bool)> SliderPlayRoleActionStopCallBack;
  Handle<SceneObject> FillAreaObj;  // The child "Fill Area", shown only while dragged.
  Handle<UiGroup> DragLight;        // On the handle's child "Light".

 private:
  void SetLight(float alpha);
};

// A slider picker that hands every colour that it shows to the scripts.
class CreateRoleColorPickerWithSlider : public UIColorPickerWithSlider {
 public:
  void SetHairColorDelegateListener(Callback<void(Color)> aciton) { SetHairColorAction = std::move(aciton); }
  void SetResumeColorDelegateListener(Callback<void()> aciton) {
    ResumeColorPickerAction = std::move(aciton);
  }
  void SetRecordDelegateListener(Callback<void()> aciton) { OnRecordDelegate = std::move(aciton); }

  void UpdateImageShow() override;
  void OnDestroy() override;

  Callback<void(Color)> SetHairColorAction;
  // Kept for the scripts; the picker does not call these two.
  Callback<void()> ResumeColorPickerAction, OnRecordDelegate;
};

// A square picker that hands every colour that it shows to the scripts. Its press and release are the
// scripts' to forward, through PressPicker and ReleasePicker.
class CreateRoleColorPickerWithDrag : public UIColorPicker {
 public:
  Color UpdateImageShow() override;
  // Resumes the scripts' picking, and moves the handle to the pointer as a drag step would.
  void PressPicker(PointerEvent& event_data);
  void ReleasePicker(PointerEvent& event_data);
  void SetRecordDelegateListener(Callback<void()> aciton) { OnRecordDelegate = std::move(aciton); }
  void OnDestroy() override;

  Callback<void(Color)> SetHairColorAction;
  Callback<void()> ResumeColorPickerAction, OnRecordDelegate;
};

// A hue disk over a CreateRoleColorPickerWithSlider.
class CreateRoleDiskPickerWithSlider : public UIColorDiskPickerWithSlider {
 public:
  void AwakeColorDiskPicker() override;
  void SetRecordDelegateListener(Callback<void()> aciton) { OnRecordDelegate = std::move(aciton); }
  void OnDestroy() override;

  Handle<CreateRoleColorPickerWithSlider> mPickerWithSlider;
  Callback<void()> OnRecordDelegate;  // Kept for the scripts.
};

// A hue disk over a CreateRoleColorPickerWithDrag, which reports its colour as the disk turns, and once more
// when the turn ends, after which the disk records it.
class CreateRoleDiskPickerWithDrag : public UIColorDiskPicker {
 public:
  void AwakeColorDiskPicker() override;
  void SetRecordDelegateListener(Callback<void()> aciton) { OnRecordDelegate = std::move(aciton); }
  void OnDestroy() override;

  Handle<CreateRoleColorPickerWithDrag> mPickerWithDrag;
  Callback<void()> OnRecordDelegate;

 private:
  void OnDiskDragBegin();
  void OnDiskDragEnd();
};

}  // namespace qx
