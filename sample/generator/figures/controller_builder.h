#pragma once

#include "animation/state_machine/controller_const.h"

// Writes a character's state machines the way one thinks of them, and works out the flat records.
namespace qx::sample {

// A clip, or a blend of motions.
struct Motion {
  BlendTreeNodeConst node;
  std::vector<Motion> children;
};

Motion Leaf(int clip_index);
Motion Blend1D(int32_t param, const std::vector<std::pair<float, Motion>>& children);
// With the pair values and neighbours that the freeform types need.
Motion Blend2D(BlendType type, int32_t x, int32_t y, const std::vector<std::pair<Vector2, Motion>>& children);
Motion BlendDirect(const std::vector<std::pair<int32_t, Motion>>& children);

using Conditions = std::vector<ConditioncConst>;
ConditioncConst If(int32_t param);
ConditioncConst IfNot(int32_t param);
ConditioncConst Above(int32_t param, float value);
ConditioncConst Below(int32_t param, float value);
ConditioncConst Equals(int32_t param, int value);

// Both fade for `seconds`, and may be interrupted from any state and from the destination.
TransitionConst To(int destination, float seconds, Conditions conditions);
TransitionConst AtEnd(int destination, float seconds, float exit_time);

class MachineBuilder {
 public:
  explicit MachineBuilder(std::string layer);

  // Both give the destination that leads there. The first state is the default.
  int State(const std::string& name, const std::optional<Motion>& motion = {}, bool loops = false);
  int Selector(const std::vector<std::pair<int, Conditions>>& branches);
  StateConst& operator[](int state) { return machine.m_arStates.at(state); }
  // After those that each state has already.
  void Leave(std::initializer_list<int> states, const std::vector<TransitionConst>& transitions);

  StateMachineConst machine;

 private:
  std::string layer_;
};

}  // namespace qx::sample
