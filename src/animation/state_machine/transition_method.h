#pragma once

#include "animation/state_machine/runtime_records.h"

namespace qx {

class TransitionMethod {
 public:
  // The transition pass, after the current state has advanced from `previous_time`. True if a transition
  // started. `last` is the verdict on the last transition that was tested.
  static bool EvaluatePass(const StateMachineContext& context, float previous_time, TransitionOutput& last);
  // Has `watcher` watch every parameter that a condition of the machine's transitions tests.
  static void WatchParams(const StateMachineConst& machine, QXParamMgr& params, int watcher);

  // The running transition; null if there is none, or if it is a jump.
  static const TransitionConst* GetTransition(const StateMachineContext& context);
  static TransitionOutput EvaluateTransition(const TransitionConst& transition, const TransitionInput& input,
                                             const QXParamMgr& params);
  // False for a parameter that is not registered, and for a test that its type does not have.
  static bool EvaluateCondition(const QXParamMgr& params, const ConditioncConst& condition);
  static bool IsTransitionHasConditionWithParamID(const TransitionConst& transition, int32_t id);
  // The state at the end of a chain of selectors: state 0 if no branch holds, or if the chain is a ring.
  static int EvaluateSelectors(const StateMachineContext& context, int destination);
  static void DropTransition(StateMachineMemory& memory);

  static inline bool s_bUseTransitionLog = false;

 private:
  // `fired` is set if a transition fired, even if a four-state group then took it over.
  static bool EvaluateTransitions(const StateMachineContext& context, std::span<const TransitionConst> list,
                                  int source_state, const TransitionInput& input, TransitionOutput& last,
                                  bool& fired);
  static void Start(const StateMachineContext& context, const TransitionConst& transition,
                    const TransitionInput& input, float overshoot);
  // True if the four-state group has turned the new transition into a switch, or cancelled it.
  static bool EvaluateGroup(const StateMachineContext& context);
};

}  // namespace qx
