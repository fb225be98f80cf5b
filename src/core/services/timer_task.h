#pragma once

#include "core/containers/linked_list.h"
#include "engine/base/callback.h"
#include "engine/scene/component.h"

namespace qx {

// Called with the id of the timer that fires.
using TimerTaskOnExecuteEventDelegate = Callback<void(int timer_id)>;

// Interval timers, in seconds. A negative count is endless, and a count of 0 fires once. A timer with a start
// delay first fires at its start, and one without after its first interval. Callbacks may add and remove
// timers.
class TimerTask : public Component {
 public:
  using OnTimer = TimerTaskOnExecuteEventDelegate;

  // On scaled frame time. Each gives the timer's id.
  static int NewTimer(float interval, OnTimer on_timer);
  static int NewTimer(float interval, int count, OnTimer on_timer);
  static int NewTimer(float start_delay, float interval, int count, OnTimer on_timer);
  // On real time.
  static int NewBackgroundWorkTimer(float interval, OnTimer on_timer);
  static int NewBackgroundWorkTimer(float interval, int count, OnTimer on_timer);
  static int NewBackgroundWorkTimer(float start_delay, float interval, int count, OnTimer on_timer);
  // On real time, from a moment on the clock of Time::LocalMilliseconds.
  static int NewTimerByDateTime(int64_t local_milliseconds, OnTimer on_timer);
  static int NewTimerByDateTime(int64_t local_milliseconds, float interval, int count, OnTimer on_timer);

  // The timer ends with the object, and stands still while that is inactive unless told to reckon on.
  static void BindSceneObject(int timer_id, Handle<SceneObject> object);
  static void SetIsReckonOnHide(int timer_id, bool is_reckon_on_hide);
  // Harmless for an id that is not in use.
  static void RemoveTimer(int timer_id);
  static void Clear();

  void Update() override;

 private:
  struct TimerTaskExecutor {
    int TimerId = 0;
    double StartTime = 0;
    float Interval = 0;
    int TimerCount = 0;
    bool BackgroundIsWork = false;
    TimerTask::OnTimer OnTimer;
    int Counter = 0;
    float Timer = 0;
    bool IsComplated = false;
    bool mIsBindingSceneObj = false, IsReckonOnHide = false;
    Handle<SceneObject> BindingSceneObj;
    // How many callbacks of this pass lie between it and a timer that is older than the pass.
    int generation = 0;
  };

  static int Add(float start_delay, float interval, int count, bool real_time, OnTimer on_timer);
  static TimerTaskExecutor* Find(int timer_id);
  static void Advance(TimerTaskExecutor& timer, float elapsed);
  void RemoveCompleted();

  FLinkedList<TimerTaskExecutor> TaskExecutorList;
  double PreviousRealtimeSinceStartup = 0;
  const TimerTaskExecutor* running_ = nullptr;  // Null outside a pass.
};

}  // namespace qx
