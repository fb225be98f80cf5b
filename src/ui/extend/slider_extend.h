#pragma once

#include "engine/canvas/ui_controls.h"

namespace qx {

// A slider that tells of the pointer's release, and has hooks for the start and end of a drag.
class SliderExtend : public UiSlider {
 public:
  void SetOnPointUpDelegate(Callback<void()> action) { OnPointUpDelegate = std::move(action); }

  void OnCreate() override { UiSlider::OnCreate(); }
  void OnDestroy() override;
  void OnPointerDown(PointerEvent& event) override { UiSlider::OnPointerDown(event); }
  void OnPointerUp(PointerEvent& event) override;
  void OnEndDrag(PointerEvent&) override {}
  void OnBeginDrag(PointerEvent&) override {}

  Callback<void()> OnPointUpDelegate;
};

// A slider that tells its value when a drag begins and when it ends.
class SliderCommonExtend : public UiSlider {
 public:
  using ValueCallBack = Callback<void(float)>;

  void Init(ValueCallBack begin_call_back, ValueCallBack end_call_back);
  void OnBeginDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  ValueCallBack OnSliderBeginDragCallBack, OnSliderEndDragCallBack;
};

}  // namespace qx
