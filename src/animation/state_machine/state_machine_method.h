#pragma once

#include "animation/state_machine/runtime_records.h"

namespace qx {

class StateMachineMethod {
 public:
  // Shows the default state. No behaviour is called.
  static void SetStateMachineInInitialState(const StateMachineContext& context);
  // One tick: the current state, then the transition pass, then the cross-fade to the destination.
  static void EvaluateStateMachine(const StateMachineContext& context);
  // Marks the clips of these two states as in use, in place of those marked before. Either may be kNoIndex.
  static void ReferenceClips(const StateMachineConst& machine, QXAnimationSet& set,
                             StateMachineMemory& memory, std::array<int, 2> states);

  static inline bool s_bUseStateMachineLog = false;
};

}  // namespace qx
