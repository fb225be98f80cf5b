/*
 * Connects the creation screen's sliders and colour pickers to script callbacks. Each override
 * adds its callback or visual effect to the base class's work, and the place of the base call
 * decides whether a callback sees the state before or after the input. The disk pickers find their
 * partner picker on the object of ImageShow and install it as the base's own, so turning the disk
 * drives the partner's colour callback. Callbacks are optional and are dropped on destruction.
 */
#include "avatar/creation/create_role_pickers.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(CreateRoleSlider, SliderExtend) {}
QX_TYPE(CreateRoleColorPickerWithSlider, UIColorPickerWithSlider) {}
QX_TYPE(CreateRoleColorPickerWithDrag, UIColorPicker) {}
QX_TYPE(CreateRoleDiskPickerWithSlider, UIColorDiskPickerWithSlider) {}
QX_TYPE(CreateRoleDiskPickerWithDrag, UIColorDiskPicker) {}

void CreateRoleSlider::OnCreate() {
  SliderExtend::OnCreate();
  if (handle) {
    if (const Handle<SceneObject> light = handle->Object().Find("Light"))
      DragLight = light->GetComponent<UiGroup>();
  }
  FillAreaObj = Object().Find("Fill Area");
  if (FillAreaObj) FillAreaObj->SetActive(false);
}

void CreateRoleSlider::OnDestroy() {
  SliderExtend::OnDestroy();
  OnSaveDataDelegate = nullptr;
  SliderLocalizedDelegate = nullptr;
  SliderPlayRoleActionStopCallBack = nullptr;
}

void CreateRoleSlider::SetLight(float alpha) {
  if (DragLight) DragLight->alpha = alpha;
}

void CreateRoleSlider::OnPointerDown(PointerEvent& event) {
  if (SliderPlayRoleActionStopCallBack) SliderPlayRoleActionStopCallBack(true);
  // The value from before the press, which may move it to the pointer.
  if (OnSaveDataDelegate) OnSaveDataDelegate(Value(), true);
  SliderExtend::OnPointerDown(event);
  SetLight(1);
}

// The base handles the release first, so the value reported is the one that stands after it.
void CreateRoleSlider::OnPointerUp(PointerEvent& event) {
  if (SliderPlayRoleActionStopCallBack) SliderPlayRoleActionStopCallBack(false);
  SliderExtend::OnPointerUp(event);
  if (SliderLocalizedDelegate) SliderLocalizedDelegate(Value());
  SetLight(0);
}

// The fill appears here and not in OnPointerDown: a press without a drag lights the handle but
// leaves the fill hidden.
void CreateRoleSlider::OnBeginDrag(PointerEvent& event) {
  SliderExtend::OnBeginDrag(event);
  if (FillAreaObj) FillAreaObj->SetActive(true);
  SetLight(1);
}

void CreateRoleSlider::OnEndDrag(PointerEvent& event) {
  SliderExtend::OnEndDrag(event);
  if (FillAreaObj) FillAreaObj->SetActive(false);
  SetLight(0);
  // A drag that ends in a release can pass through OnPointerUp as well, so the listener must bear
  // hearing the same value twice.
  if (SliderLocalizedDelegate) SliderLocalizedDelegate(Value());
}

// A missing slider counts as 0. Without an ImageShow the colour goes nowhere, not even to the
// callback.
void CreateRoleColorPickerWithSlider::UpdateImageShow() {
  const Color color = PickColor(XSlider ? XSlider->Value() : 0, YSlider ? YSlider->Value() : 0);
  if (!ImageShow) return;
  ImageShow->color = color;
  if (SetHairColorAction) SetHairColorAction(color);
}

void CreateRoleColorPickerWithSlider::OnDestroy() {
  UIColorPickerWithSlider::OnDestroy();
  SetHairColorAction = nullptr;
  ResumeColorPickerAction = nullptr;
  OnRecordDelegate = nullptr;
}

Color CreateRoleColorPickerWithDrag::UpdateImageShow() {
  const Color color = UIColorPicker::UpdateImageShow();
  if (SetHairColorAction) SetHairColorAction(color);
  return color;
}

// The resume callback runs before the handle moves, so the scripts are ready when the new colour
// arrives. The qualified call runs the drag step of UIDragBase itself, whatever a class in between
// overrides.
void CreateRoleColorPickerWithDrag::PressPicker(PointerEvent& event_data) {
  if (ResumeColorPickerAction) ResumeColorPickerAction();
  UIDragBase::OnDrag(event_data);
}

void CreateRoleColorPickerWithDrag::ReleasePicker(PointerEvent&) {
  if (OnRecordDelegate) OnRecordDelegate();
}

void CreateRoleColorPickerWithDrag::OnDestroy() {
  UIColorPicker::OnDestroy();
  SetHairColorAction = nullptr;
  ResumeColorPickerAction = nullptr;
  OnRecordDelegate = nullptr;
}

// If ImageShow or the special picker on it is missing, the base's choice of picker stays in place.
void CreateRoleDiskPickerWithSlider::AwakeColorDiskPicker() {
  UIColorDiskPickerWithSlider::AwakeColorDiskPicker();
  if (!ImageShow) return;
  mPickerWithSlider = ImageShow->Object().GetComponent<CreateRoleColorPickerWithSlider>();
  if (!mPickerWithSlider) return;
  m_ColorPicker = mPickerWithSlider;
  mPickerWithSlider->AwakeColorPicker();
}

void CreateRoleDiskPickerWithSlider::OnDestroy() {
  UIColorDiskPickerWithSlider::OnDestroy();
  OnRecordDelegate = nullptr;
}

void CreateRoleDiskPickerWithDrag::AwakeColorDiskPicker() {
  UIColorDiskPicker::AwakeColorDiskPicker();
  // The lambdas hold a handle, not a bare pointer, and test it on each call, so one that outlives
  // this component does nothing.
  DragBeginCallBack = [self = Handle<CreateRoleDiskPickerWithDrag>(this)](Vector2) {
    if (self) self->OnDiskDragBegin();
  };
  DragEndEventCallBack = [self = Handle<CreateRoleDiskPickerWithDrag>(this)](Vector2) {
    if (self) self->OnDiskDragEnd();
  };
  if (!ImageShow) return;
  mPickerWithDrag = ImageShow->Object().GetComponent<CreateRoleColorPickerWithDrag>();
  if (!mPickerWithDrag) return;
  // The base woke whatever square picker it found there, which is this one.
  const bool woken = mColorPicker == Handle<UIColorPicker>(mPickerWithDrag);
  // Must follow the comparison above, which would otherwise hold every time and leave the picker
  // unwoken.
  mColorPicker = mPickerWithDrag;
  if (!woken) mPickerWithDrag->AwakeColorPicker();
}

void CreateRoleDiskPickerWithDrag::OnDiskDragBegin() {
  if (mPickerWithDrag && mPickerWithDrag->ResumeColorPickerAction) mPickerWithDrag->ResumeColorPickerAction();
}

// The final colour reaches the scripts before the record callback runs. That callback is the
// disk's own; the square picker's is called from ReleasePicker, so a listener for both needs
// setting on both.
void CreateRoleDiskPickerWithDrag::OnDiskDragEnd() {
  if (mPickerWithDrag) mPickerWithDrag->UpdateImageShow();
  if (OnRecordDelegate) OnRecordDelegate();
}

void CreateRoleDiskPickerWithDrag::OnDestroy() {
  UIColorDiskPicker::OnDestroy();
  OnRecordDelegate = nullptr;
}

}  // namespace qx
