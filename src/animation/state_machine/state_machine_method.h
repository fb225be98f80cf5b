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

  // Tells the mixers that the transition of the tick before has ended.
  static void EndTransition(StateMachineOutput& output, StateMachineMemory& memory);
  // The inputs of a side's blend tree that carry weight; 0 where the motion set has none.
  static int GetActiveChildCount(const StateMachineOutput& output, const StateMachineMemory& memory,
                                 int motion_set, bool current);
  static bool HasActiveChildren(const StateMachineOutput& output, const StateMachineMemory& memory,
                                int motion_set, bool current) {
    return GetActiveChildCount(output, memory, motion_set, current) > 0;
  }
  static int32_t FilteredMessageId(int32_t message, int32_t filter) { return message & filter; }
  static bool IsDisabled(const StateMachineInput&) { return false; }
  // Hands a message to the weighted nodes of one side. The tick does not send any: no node acts on them.
  static void PropagateStateMachineMessageOnPlayable(int32_t message, const StateMachineMemory& memory,
                                                     const StateMachineOutput& output, bool current);

  static inline bool s_bUseStateMachineLog = false;
};

}  // namespace qx
