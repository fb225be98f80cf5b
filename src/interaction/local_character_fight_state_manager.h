#pragma once

namespace qx {

// Whether the local player counts as being in a fight.
// TODO(interaction): the fight-state instances that raise the flag, and their timers.
class LocalCharacterFightStateManager {
 public:
  static bool GetFightState() { return FightState; }

 private:
  static inline bool FightState = false;
};

}  // namespace qx
