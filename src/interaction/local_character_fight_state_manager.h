#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/callback.h"

namespace qx {

// One reason for the local player to be in a fight: a timed one, or a buff's.
class LocalCharacterFightStateInstance
    : public std::enable_shared_from_this<LocalCharacterFightStateInstance> {
 public:
  using OnExitHandler = Callback<void(LocalCharacterFightStateInstance&)>;

  // Forgets everything, and stops the timer if it runs.
  void Reset();
  // Starts afresh with a timer that calls the handler once, after `duration` seconds.
  void EnableTimer(float duration, OnExitHandler onExitEventHandler, int key);
  void OnExit();

  int Key = -1;  // The buff's id; -1 for a timed reason.
  float Duration = 0;
  int TimerID = -1;  // -1 while no timer runs.
  OnExitHandler FightStateOnExitEventHandler;
};

// Whether the local player counts as being in a fight: he does while any reason holds. Timed reasons end by
// themselves; a buff's holds until the scripts let it go and its exit time has passed. Each change is told to
// the scripts.
class LocalCharacterFightStateManager {
 public:
  using Instance = std::shared_ptr<LocalCharacterFightStateInstance>;

  // Ends every reason, so that no timer fires afterwards.
  static void Clear();
  static void AutoExitFightState(float exitDuration);
  // Holds until ExitBuffFightState, and stops an exit that was under way.
  static void EnterBuffFightState(int buffID);
  // Lets the buff's reason end after the time, counted from now. Nothing if the buff has none.
  static void ExitBuffFightState(int buffID, float exitDuration);

  static bool GetFightState() { return IsFightState; }
  // Tells the scripts every time, changed or not.
  static void RefreshFightState();

  // Records are kept for reuse, never dropped.
  static Instance GetInstance();
  static void CahceInstance(const Instance& instance);

  static void AutoFightStateOnExit(LocalCharacterFightStateInstance& instance);
  static void BuffFightStateOnExit(LocalCharacterFightStateInstance& instance);

 private:
  static inline std::vector<Instance> StateInstanceCahce;  // The last one in is the first out.
  static inline std::vector<Instance> AutoExitStateInstanceList;
  static inline std::map<int, Instance> BuffStateList;
  static inline bool IsFightState = false;
};

}  // namespace qx
