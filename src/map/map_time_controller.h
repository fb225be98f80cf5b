#pragma once

#include "core/util/no_gc_string.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiGroup;
class UiImage;
class UiText;

enum class E_AreaTime { AreaEmpty, AreaDay, AreaNight };

// The world's time of day on the map: the hour and minute, a sun or moon icon that circles a dial like a
// clock hand (twice a day) and cross-fades at sunrise and sunset, and the map's opacity over the day. It
// tells the scripts when the day and night windows that they set begin and end.
class MapTimeController : public Component {
 public:
  void Init(Handle<UiText> hourText, Handle<UiText> minuteText, Handle<SceneObject> obj,
            Handle<SceneObject> obj1);
  // The sun stands between sunrise (0°) and sunset (180°).
  static bool GetTimeIsSun();
  void AddTimeTypeChangeCallBack(Callback<void(int)> onTimeTypeChangeCB);
  void SetAreaStartAndEndTime(float startDayTime, float endDayTime, float startNightTime, float endNightTime);
  E_AreaTime GetAreaTime() const;
  // Swaps the icons by hand; the next frame swaps them back to the sky's.
  void ChangeTimeTest();

  // Hours from 0 to 24, and the sun's angle from sunrise; both 0 without a sky.
  static float TimeOfDay();
  static float SunAngle();

  void Update() override;
  void OnDestroy() override { OnTimeTypeChangeCB = nullptr; }

  Handle<SceneObject> AroundPoint;  // The middle of the dial.
  Handle<UiGroup> MapCanvasGroup;
  float AroundRadius = 0;
  float TweenDurtime = 3;  // Seconds of one fade.
  Handle<UiText> HourText, MinuteText;
  Handle<SceneObject> SunTimeObj, MoonTimeObj;
  bool IsSun = false;
  NoGCString HourTextNoGcStringCompent, MinuteTextNoGcStringCompent;
  Handle<UiImage> SunTimeTween, MoonTimeTween;
  Curve MapAlphaAnimationCurve;  // The map's opacity over the share of the day.
  Callback<void(int)> OnTimeTypeChangeCB;
  E_AreaTime AreaTime = E_AreaTime::AreaEmpty;
  float dayAreaTimeStart = 0, dayAreaTimeEnd = 0;
  float nightAreaTimeStart = 0, nightAreaTimeEnd = 0;  // May wrap past midnight.
  int HourValue = -1, MinuveValue = -1;

 private:
  void ChangeTimeType();
  void FadeInCurrent(int timer_id);
  int fade_timer_ = 0;
};

}  // namespace qx
