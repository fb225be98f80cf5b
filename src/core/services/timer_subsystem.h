#pragma once

#include "core/containers/linked_list.h"
#include "core/subsystem.h"
#include "engine/base/callback.h"

namespace qx {

// Countdowns that fire once, on the game manager's real time.
class TimerSubsystem : public ISubsystem {
 public:
  // One of less than 0.01 s fires within the call.
  void RegisteTime(float seconds, Callback<void()> call);
  void RegisteTime(int id, float seconds, Callback<void()> call);
  // Fires in the next frame.
  void RegisteFrame(Callback<void()> call);
  void UnregisteTime(int id) { mTimes.Remove(Find(id)); }
  float GetRemainTime(int id) const;

  void Update() override;
  // Fires all that are pending.
  void Clear() override;

 private:
  struct TimerEntity {
    float RemainingTime() const;
    bool IsDue() const;

    int mID = -1;
    float mRegisterTime = -1;
    int mRegisterFrame = -1;
    float mTotalTime = -1;
    Callback<void()> mCountDownFunc;
  };
  using Node = FLinkedListNode<TimerEntity>;

  Node* Find(int id) const;
  void Fire(bool all);

  static inline int AUTO_ID = 1000000;
  FLinkedList<TimerEntity> mTimes;
  std::vector<int> due_;
};

}  // namespace qx
