/*
 * Shows the time of day on the map: clock text, a sun or moon icon moving round a point, and the
 * opacity of the map's canvas group. Update reads the sky's hour and derives all of these from it,
 * while Init sets the icons' first state without a fade. IsSun holds the icon now meant to show;
 * it is flipped before ChangeTimeType, which fades the old icon out and lets a timer bring in the
 * new one. A separate day or night area is reported through a callback when it changes.
 */
#include "map/map_time_controller.h"

#include <cmath>

#include "core/services/timer_task.h"
#include "engine/base/numbers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/sky.h"
#include "engine/math/scalar.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace qx {

QX_TYPE(MapTimeController, Component) {
  type.Field("AroundPoint", &MapTimeController::AroundPoint);
  type.Field("MapCanvasGroup", &MapTimeController::MapCanvasGroup);
  type.Field("AroundRadius", &MapTimeController::AroundRadius);
  type.Field("TweenDurtime", &MapTimeController::TweenDurtime);
  type.Field("MapAlphaAnimationCurve", &MapTimeController::MapAlphaAnimationCurve);
}

namespace {

void SetAlpha(UiImage* image, float alpha) {
  if (image) image->color.a = alpha;
}

void Fade(UiImage* image, float to, float seconds) {
  if (!image) return;
  Color target = image->color;
  target.a = to;
  Tween::Colour(*image, target, seconds)->SetEase(Ease::Linear);
}

}  // namespace

float MapTimeController::TimeOfDay() {
  const Handle<Sky> sky = Sky::Current();
  return sky ? sky->time_of_day : 0;
}

float MapTimeController::SunAngle() {
  // The sky has no offset of its own: the sun rises at 6 and sets at 18.
  return Sky::Current() ? TimeOfDay() * 15 - 90 : 0;
}

bool MapTimeController::GetTimeIsSun() {
  const float angle = SunAngle();
  return angle >= 0 && angle <= 180;
}

void MapTimeController::Init(Handle<UiText> hourText, Handle<UiText> minuteText, Handle<SceneObject> obj,
                             Handle<SceneObject> obj1) {
  HourText = hourText;
  MinuteText = minuteText;
  SunTimeObj = obj;
  MoonTimeObj = obj1;
  SunTimeTween = obj ? obj->GetComponent<UiImage>() : Handle<UiImage>();
  MoonTimeTween = obj1 ? obj1->GetComponent<UiImage>() : Handle<UiImage>();
  IsSun = GetTimeIsSun();
  SetAlpha(SunTimeTween.Get(), IsSun ? 1 : 0);
  SetAlpha(MoonTimeTween.Get(), IsSun ? 0 : 1);
}

// Holds one callback, replacing the previous one, and calls it at once so that the listener starts
// with the current area.
void MapTimeController::AddTimeTypeChangeCallBack(Callback<void(int)> onTimeTypeChangeCB) {
  OnTimeTypeChangeCB = std::move(onTimeTypeChangeCB);
  AreaTime = GetAreaTime();
  if (OnTimeTypeChangeCB) OnTimeTypeChangeCB(static_cast<int>(AreaTime));
}

void MapTimeController::SetAreaStartAndEndTime(float startDayTime, float endDayTime, float startNightTime,
                                               float endNightTime) {
  dayAreaTimeStart = startDayTime;
  dayAreaTimeEnd = endDayTime;
  nightAreaTimeStart = startNightTime;
  nightAreaTimeEnd = endNightTime;
}

E_AreaTime MapTimeController::GetAreaTime() const {
  const float t = TimeOfDay();
  if (dayAreaTimeStart <= t && t <= dayAreaTimeEnd) return E_AreaTime::AreaDay;
  // The night runs over midnight, hence the "or": from 20 to 5, both 22 and 3 are night. The start
  // must therefore be later than the end. Day is tested first and wins where they overlap.
  if (t >= nightAreaTimeStart || t <= nightAreaTimeEnd) return E_AreaTime::AreaNight;
  return E_AreaTime::AreaEmpty;
}

void MapTimeController::ChangeTimeTest() {
  // Update compares IsSun with the sky and turns it back on its next call if they differ.
  IsSun = !IsSun;
  ChangeTimeType();
}

void MapTimeController::ChangeTimeType() {
  UiImage* ending = (IsSun ? MoonTimeTween : SunTimeTween).Get();
  if (!ending) return;
  Fade(ending, 0, TweenDurtime);
  // A quick second change must not leave the earlier timer running beside the new one.
  TimerTask::RemoveTimer(fade_timer_);
  // The new icon starts at four fifths of the fade: with 2 seconds, after 1.6, so the two overlap
  // for 0.4.
  fade_timer_ = TimerTask::NewTimer(TweenDurtime - TweenDurtime / 5,
                                    {Handle<MapTimeController>(this), &MapTimeController::FadeInCurrent});
}

void MapTimeController::FadeInCurrent(int) {
  fade_timer_ = 0;
  // IsSun is read when the timer fires, so the icon that is current then fades in.
  Fade((IsSun ? SunTimeTween : MoonTimeTween).Get(), 1, TweenDurtime);
}

void MapTimeController::Update() {
  const float t = TimeOfDay();
  // An hour of 13.75 gives 13 and 45. The texts are rebuilt on a change of value, not on each
  // frame.
  const int h = FloorToInt(t), m = FloorToInt((t - static_cast<float>(h)) * 60);
  if (HourText && h != HourValue) {
    HourValue = h;
    HourText->text = HourTextNoGcStringCompent.ToString(h, 2);
  }
  if (MinuteText && m != MinuveValue) {
    MinuveValue = m;
    MinuteText->text = MinuteTextNoGcStringCompent.ToString(m, 2);
  }
  if (GetTimeIsSun() != IsSun) {
    IsSun = !IsSun;
    ChangeTimeType();
  }
  if (SunTimeObj && MoonTimeObj && AroundPoint) {
    // One turn takes 12 hours, like a clock's hour hand: 0 and 12 are at the top, 3 is at the
    // right. Both icons share the spot, and their alpha decides which is seen.
    const float angle = t / 12 * 360 * kDegreesToRadians;
    const Vector3 at = AroundPoint->Position() + Vector3(std::sin(angle), std::cos(angle), 0) * AroundRadius;
    SunTimeObj->SetPosition(at);
    MoonTimeObj->SetPosition(at);
  }
  if (MapCanvasGroup) MapCanvasGroup->alpha = MapAlphaAnimationCurve.Evaluate(t / 24);
  const E_AreaTime area = GetAreaTime();
  if (area == AreaTime) return;
  AreaTime = area;
  if (OnTimeTypeChangeCB) OnTimeTypeChangeCB(static_cast<int>(area));
}

}  // namespace qx
