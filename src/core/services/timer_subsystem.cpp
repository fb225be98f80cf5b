/*
 * Keeps a list of one-shot callbacks, due after a span of real time or from the next frame on.
 * Update fires those that are due and Clear fires all, both through Fire, which gathers ids and
 * then looks each one up again. A standard exception from a callback is logged, and the rest still
 * fire.
 */
#include "core/services/timer_subsystem.h"

#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"

namespace qx {

constexpr float kShortestCountdown = 0.01f;

float TimerSubsystem::TimerEntity::RemainingTime() const {
  return std::max(0.0f, mTotalTime - (GameManager::RealtimeSinceStartup() - mRegisterTime));
}

bool TimerSubsystem::TimerEntity::IsDue() const {
  // A negative register frame marks a timed entry. One registered in frame 10 is due from frame
  // 11.
  return mRegisterFrame < 0 ? RemainingTime() == 0 : Time::FrameCount() > mRegisterFrame;
}

void TimerSubsystem::RegisteTime(float seconds, Callback<void()> call) {
  if (seconds < kShortestCountdown) return call();
  RegisteTime(AUTO_ID++, seconds, std::move(call));
}

void TimerSubsystem::RegisteTime(int id, float seconds, Callback<void()> call) {
  // The countdown that holds the id runs on, and the new callback is dropped.
  if (Find(id)) return LogSubsystem::LogWarning("Registe ID : {} Has Exsit... {}", id, Time::FrameCount());
  mTimes.AddLast({.mID = id,
                  .mRegisterTime = GameManager::RealtimeSinceStartup(),
                  .mTotalTime = seconds,
                  .mCountDownFunc = std::move(call)});
}

void TimerSubsystem::RegisteFrame(Callback<void()> call) {
  mTimes.AddLast({.mID = AUTO_ID++, .mRegisterFrame = Time::FrameCount(), .mCountDownFunc = std::move(call)});
}

TimerSubsystem::Node* TimerSubsystem::Find(int id) const {
  Node* node = mTimes.First();
  while (node && node->Value.mID != id) node = node->Next();
  return node;
}

float TimerSubsystem::GetRemainTime(int id) const {
  const Node* node = Find(id);
  return node ? node->Value.RemainingTime() : 0;
}

void TimerSubsystem::Update() { Fire(false); }

void TimerSubsystem::Clear() {
  Fire(true);
  // Drops, unfired, what the callbacks registered while Fire was running.
  mTimes.Clear();
}

// By id, since a callback may add and remove countdowns.
void TimerSubsystem::Fire(bool all) {
  // The buffer is taken out so that a callback which reaches Fire again fills its own.
  std::vector<int> due = std::move(due_);
  due.clear();
  for (const TimerEntity& entity : mTimes) {
    if (all || entity.IsDue()) due.push_back(entity.mID);
  }
  for (const int id : due) {
    Node* node = Find(id);
    if (!node) continue;
    // Copied before the node goes, so the callback outlives its entry and can register the same id
    // again.
    const Callback<void()> call = node->Value.mCountDownFunc;
    mTimes.Remove(node);
    try {
      call();
    } catch (const std::exception& error) {
      LogSubsystem::WriteException("TimerSubsystem", error);
    }
  }
  due_ = std::move(due);
}

}  // namespace qx
