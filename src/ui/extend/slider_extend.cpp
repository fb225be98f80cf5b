/*
 * Adds callbacks to the engine's slider: one class reports the release of the pointer, the other
 * hands out the slider's value at both ends of a drag.
 */
#include "ui/extend/slider_extend.h"

#include "engine/base/log.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(SliderExtend, UiSlider) {}
QX_TYPE(SliderCommonExtend, UiSlider) {}

void SliderExtend::OnDestroy() {
  UiSlider::OnDestroy();
  // A release that arrives after this finds no callback and is not reported.
  OnPointUpDelegate = nullptr;
}

void SliderExtend::OnPointerUp(PointerEvent& event) {
  // The base slider goes first, so the callback runs on the state it leaves.
  UiSlider::OnPointerUp(event);
  if (OnPointUpDelegate) OnPointUpDelegate();
}

void SliderCommonExtend::Init(ValueCallBack begin_call_back, ValueCallBack end_call_back) {
  OnSliderBeginDragCallBack = std::move(begin_call_back);
  OnSliderEndDragCallBack = std::move(end_call_back);
}

void SliderCommonExtend::OnBeginDrag(PointerEvent&) {
  Log::Info("SliderCommonExtend OnBeginDrag");
  if (OnSliderBeginDragCallBack) OnSliderBeginDragCallBack(Value());
}

void SliderCommonExtend::OnEndDrag(PointerEvent&) {
  Log::Info("SliderCommonExtend OnEndDrag");
  if (OnSliderEndDragCallBack) OnSliderEndDragCallBack(Value());
}

}  // namespace qx
