/*
 * Small helpers through which scripts animate a group's alpha, an image's fill, a number in a text
 * and a typed-out text. The first three work alike: a slow setter stores the current value, target
 * and speed and clears a flag, and Update closes a share of the remaining gap in each frame until
 * the flag is set again. With speed 5 and a frame of 0.02 seconds the share is 0.1, so 0 to 1 runs
 * 0.1, 0.19, 0.271. The typed text is left to a tween.
 */
#include "ui/extend/lua_extends.h"

#include <cmath>

#include "engine/base/numbers.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace qx {

QX_TYPE(UICanvasGroupExtend, Component) {
  type.Field("AlphaCurve", &UICanvasGroupExtend::AlphaCurve)
      .Field("AlphaSpeed", &UICanvasGroupExtend::AlphaSpeed);
}
QX_TYPE(UIImageLuaExtend, Component) {
  type.Field("FillCurve", &UIImageLuaExtend::FillCurve).Field("Speed", &UIImageLuaExtend::Speed);
}
QX_TYPE(UITextLuaExtend, Component) { type.Field("Speed", &UITextLuaExtend::Speed); }
QX_TYPE(TextTypeWriter, Component) {
  type.Field("m_endText", &TextTypeWriter::m_endText).Field("m_duration", &TextTypeWriter::m_duration);
}

namespace {

// An animation is over once it is this close to its target.
constexpr float kArrived = 0.001f;

}  // namespace

bool UICanvasGroupExtend::FindGroup() {
  if (!CurrentCanvasGroup) CurrentCanvasGroup = Object().GetComponent<UiGroup>();
  return static_cast<bool>(CurrentCanvasGroup);
}

// With a curve the input goes in unclamped, unlike in GetConvertFill; without one, 1.5 becomes 1.
float UICanvasGroupExtend::GetConvertAlpha(float alpha_value) const {
  return AlphaCurve ? AlphaCurve->Evaluate(alpha_value) : Clamp01(alpha_value);
}

// The flag ends a running fade, whose next Update would otherwise overwrite this alpha.
void UICanvasGroupExtend::SetAlpha(float target_alpha) {
  CurrentAlphaIsTarget = true;
  if (FindGroup()) CurrentCanvasGroup->alpha = GetConvertAlpha(target_alpha);
}

// Starts from the alpha now shown, so a call in the middle of a fade goes on without a jump. The
// curve shapes only the target, not the way there.
void UICanvasGroupExtend::SetAlphaSlow(float target_alpha, float speed) {
  if (!FindGroup()) return;
  CurrentAlpha = CurrentCanvasGroup->alpha;
  TargetAlpha = GetConvertAlpha(target_alpha);
  AlphaSpeed = speed;
  CurrentAlphaIsTarget = false;
}

void UICanvasGroupExtend::Update() {
  if (CurrentAlphaIsTarget || !CurrentCanvasGroup) return;
  CurrentAlpha = Lerp(CurrentAlpha, TargetAlpha, AlphaSpeed * Time::Delta());
  CurrentCanvasGroup->alpha = CurrentAlpha;
  if (std::abs(CurrentAlpha - TargetAlpha) < kArrived) CurrentAlphaIsTarget = true;
}

bool UIImageLuaExtend::FindImage() {
  if (!CurrentImage) CurrentImage = Object().GetComponent<UiImage>();
  return static_cast<bool>(CurrentImage);
}

float UIImageLuaExtend::GetConvertFill(float fill_value) const {
  return FillCurve ? FillCurve->Evaluate(Clamp01(fill_value)) : Clamp01(fill_value);
}

void UIImageLuaExtend::SetFillAmount(float target_fill) {
  CurrentIsTarget = true;
  if (FindImage()) CurrentImage->fill_amount = GetConvertFill(target_fill);
}

void UIImageLuaExtend::SetFillAmountSlow(float target_fill, float speed) {
  if (!FindImage()) return;
  CurrentFill = CurrentImage->fill_amount;
  TargetFill = GetConvertFill(target_fill);
  Speed = speed;
  CurrentIsTarget = false;
}

// The start is written to the image first because SetFillAmountSlow reads it back from there. It
// skips the curve, which the target goes through.
void UIImageLuaExtend::SetFillAmountSlowByStart(float start_fill, float target_fill, float speed) {
  if (!FindImage()) return;
  CurrentImage->fill_amount = start_fill;
  SetFillAmountSlow(target_fill, speed);
}

void UIImageLuaExtend::Update() {
  if (CurrentIsTarget || !CurrentImage) return;
  CurrentFill = Lerp(CurrentFill, TargetFill, Speed * Time::Delta());
  CurrentImage->fill_amount = CurrentFill;
  if (std::abs(CurrentFill - TargetFill) < kArrived) CurrentIsTarget = true;
}

// Text that is no number counts as 0. A new call replaces the callback of a run still under way,
// which is then not called.
void UITextLuaExtend::LerpSetTargetValue(int target_value, float speed, Callback<void()> call_back) {
  if (!CurrentText) CurrentText = Object().GetComponent<UiText>();
  if (!CurrentText) return;
  CurrentValue = ParseNumber<float>(CurrentText->text).value_or(0);
  OnArriveTargetCallBack = std::move(call_back);
  TargetValue = target_value;
  Speed = speed;
  CurrentIsTarget = false;
}

void UITextLuaExtend::Update() {
  if (CurrentIsTarget || !CurrentText) return;
  CurrentValue = Lerp(CurrentValue, static_cast<float>(TargetValue), Speed * Time::Delta());
  // Rounded away from where it started, so that it reaches the target from either side.
  const bool falling = CurrentValue > static_cast<float>(TargetValue);
  // Rising to 10, a value of 9.2 already shows 10; falling to 10, so does 10.8. Plain truncation
  // would hold a rising count at 9.
  const int shown = TruncateToInt(falling ? std::floor(CurrentValue) : std::ceil(CurrentValue));
  CurrentText->text = std::to_string(shown);
  if (shown != TargetValue) return;
  CurrentIsTarget = true;
  // The member is emptied and the flag set before the call, so the callback can start a new run
  // with its own callback and neither is undone afterwards.
  if (const Callback<void()> arrived = std::exchange(OnArriveTargetCallBack, {})) arrived();
}

// An empty string keeps the text set earlier and changes only the duration.
void TextTypeWriter::SetStrAndTime(const std::string& end_str, float duration) {
  if (!end_str.empty()) m_endText = end_str;
  m_duration = duration;
  Init();
}

void TextTypeWriter::Init() {
  if (m_endText.empty()) return;
  const Handle<UiText> text = Object().GetComponent<UiText>();
  if (!text) return;
  Tween::Text(*text, m_endText, m_duration, true);
}

}  // namespace qx
