#include "core/services/timer_task.h"

#include <cmath>

#include "core/util/float_compare.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

constexpr int kTimerIdLimit = 2147483646;
// Later generations wait for the next pass, or a short timer that re-arms itself would never let one end.
constexpr int kLastGenerationInPass = 1;
// Firings of one timer in one pass. A tiny interval would otherwise fire hundreds of thousands of times in
// a long frame; fewer would drop firings of ordinary timers in a hitch of a few seconds.
constexpr int kMostFiringsInPass = 100;

Handle<TimerTask> host;
int last_timer_id = 0;

}  // namespace

int TimerTask::NewTimer(float interval, OnTimer on_timer) {
  return NewTimer(interval, 1, std::move(on_timer));
}
int TimerTask::NewTimer(float interval, int count, OnTimer on_timer) {
  return NewTimer(0, interval, count, std::move(on_timer));
}
int TimerTask::NewTimer(float start_delay, float interval, int count, OnTimer on_timer) {
  return Add(start_delay, interval, count, false, std::move(on_timer));
}

int TimerTask::NewBackgroundWorkTimer(float interval, OnTimer on_timer) {
  return NewBackgroundWorkTimer(interval, 1, std::move(on_timer));
}
int TimerTask::NewBackgroundWorkTimer(float interval, int count, OnTimer on_timer) {
  return NewBackgroundWorkTimer(0, interval, count, std::move(on_timer));
}
int TimerTask::NewBackgroundWorkTimer(float start_delay, float interval, int count, OnTimer on_timer) {
  return Add(start_delay, interval, count, true, std::move(on_timer));
}

int TimerTask::NewTimerByDateTime(int64_t local_milliseconds, OnTimer on_timer) {
  return NewTimerByDateTime(local_milliseconds, 0, 1, std::move(on_timer));
}
int TimerTask::NewTimerByDateTime(int64_t local_milliseconds, float interval, int count, OnTimer on_timer) {
  const float delay = static_cast<float>(local_milliseconds - Time::LocalMilliseconds()) / 1000;
  return NewBackgroundWorkTimer(delay, interval, count, std::move(on_timer));
}

int TimerTask::Add(float start_delay, float interval, int count, bool real_time, OnTimer on_timer) {
  if (!host) {
    host = CreatePersistent<TimerTask>("TimerTask");
    host->PreviousRealtimeSinceStartup = Time::Real();
  }
  last_timer_id = (last_timer_id + 1) % kTimerIdLimit;
  host->TaskExecutorList.AddLast({.TimerId = last_timer_id,
                                  .StartTime = Time::Real() + static_cast<double>(start_delay),
                                  .Interval = interval,
                                  .TimerCount = count,
                                  .BackgroundIsWork = real_time,
                                  .OnTimer = std::move(on_timer),
                                  .Timer = FloatCompareExtend::GT(start_delay, 0) ? interval : 0,
                                  .generation = host->running_ ? host->running_->generation + 1 : 0});
  return last_timer_id;
}

TimerTask::TimerTaskExecutor* TimerTask::Find(int timer_id) {
  if (!host) return nullptr;
  for (TimerTaskExecutor& timer : host->TaskExecutorList) {
    if (timer.TimerId == timer_id && !timer.IsComplated) return &timer;
  }
  return nullptr;
}

void TimerTask::BindSceneObject(int timer_id, Handle<SceneObject> object) {
  if (TimerTaskExecutor* timer = Find(timer_id)) {
    timer->mIsBindingSceneObj = true;
    timer->BindingSceneObj = object;
  }
}

void TimerTask::SetIsReckonOnHide(int timer_id, bool is_reckon_on_hide) {
  if (TimerTaskExecutor* timer = Find(timer_id)) timer->IsReckonOnHide = is_reckon_on_hide;
}

// Timers are only marked here and unlinked at the end of a pass, so no callback can break one.
void TimerTask::RemoveTimer(int timer_id) {
  if (TimerTaskExecutor* timer = Find(timer_id)) {
    timer->IsComplated = true;
    timer->OnTimer = nullptr;
  }
}

void TimerTask::Clear() {
  if (!host) return;
  for (TimerTaskExecutor& timer : host->TaskExecutorList) timer.IsComplated = true;
}

void TimerTask::Update() {
  const double now = Time::Real();
  const auto real_delta = static_cast<float>(now - std::exchange(PreviousRealtimeSinceStartup, now));
  for (TimerTaskExecutor& timer : TaskExecutorList) {
    if (timer.generation > kLastGenerationInPass) continue;
    if (timer.mIsBindingSceneObj) {
      if (!timer.BindingSceneObj) timer.IsComplated = true;
      if (timer.IsComplated || !(timer.IsReckonOnHide || timer.BindingSceneObj->IsActiveInHierarchy()))
        continue;
    }
    running_ = &timer;
    Advance(timer, timer.BackgroundIsWork ? real_delta : Time::Delta());
  }
  running_ = nullptr;
  RemoveCompleted();
}

void TimerTask::Advance(TimerTaskExecutor& timer, float elapsed) {
  if (Time::Real() < timer.StartTime) return;
  timer.Timer += elapsed;
  for (int firings = 0; !timer.IsComplated && timer.Timer >= timer.Interval; ++firings) {
    if (firings == kMostFiringsInPass) {
      // An endless timer forgets what it is behind by; a counted one catches up in the passes that follow.
      if (timer.TimerCount < 0) timer.Timer = std::fmod(timer.Timer, timer.Interval);
      return;
    }
    const float before = std::exchange(timer.Timer, timer.Timer - timer.Interval);
    Guarded([&] { timer.OnTimer(timer.TimerId); });
    if (!timer.OnTimer) {
      // Its target or its script state has gone, and an endless one would stay for good.
      timer.IsComplated = true;
    } else if (timer.TimerCount >= 0) {
      if (++timer.Counter >= timer.TimerCount) timer.IsComplated = true;
    } else if (timer.Timer >= before) {
      // An interval that takes nothing off would fire for ever.
      timer.Timer = 0;
      return;
    }
  }
}

void TimerTask::RemoveCompleted() {
  for (auto* node = TaskExecutorList.First(); node;) {
    auto* visited = std::exchange(node, node->Next());
    visited->Value.generation = 0;
    if (visited->Value.IsComplated) TaskExecutorList.Remove(visited);
  }
}

}  // namespace qx
