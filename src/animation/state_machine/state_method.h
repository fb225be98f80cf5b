#pragma once

#include "animation/state_machine/runtime_records.h"

namespace qx {

class StateMethod {
 public:
  // Runs the blend trees of one side's state, advances its time and hands that time to the player's clips.
  static void EvaluateState(const StateMachineContext& context, bool current, bool jump_started = false);

 private:
  // Gives the state's duration at speed 1. It evaluates them again even where ReusedDuration would do.
  static float DoBlendTreeEvaluation(const StateMachineContext& context, bool current);
  // What the evaluation before gave, if this one would only repeat it.
  static std::optional<float> ReusedDuration(const StateMachineContext& context, bool current);
  static void RememberEvaluation(const StateMachineContext& context, bool current, float duration);
  static void AssignClips(const StateMachineContext& context, bool current, const BlendTreeOutput& output);
  static float ComputeStateSpeed(const StateMachineContext& context, bool current);
  static void SetClipTimes(const StateMachineContext& context, bool current, int motion_set, float speed);
};

}  // namespace qx
