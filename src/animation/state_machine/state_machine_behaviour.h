#pragma once

#include "engine/animation/state_behaviour.h"

namespace qx {

struct StateMachineBehaviourParam {
  int32_t FullPathHash = 0, ShortNameHash = 0;
  float NormalizedTime = 1;  // In loops, and never wrapped.
  float Length = 0;          // Seconds for one loop at the state's speed.
  float Speed = 1, SpeedMultiplier = 1;
  int32_t TagHas = 0;
  bool Loop = false;
};

// The game's state behaviours, which work on a character's state machine and on a plain animator alike. One
// instance serves all who share the controller; `Param` describes the state of whoever is calling.
class QXStateMachineBehaviour : public StateBehaviour {
 public:
  const StateMachineBehaviourParam& Param() const { return m_rParam; }
  void FillParam(const StateInfo& state);
  // Another of its class with the same stored fields.
  Ref<QXStateMachineBehaviour> Copy();

  virtual void QXOnStateEnter(Animator& animator, int layer) = 0;
  virtual void QXOnStateExit(Animator& animator, int layer) = 0;
  virtual void QXOnStateUpdate(Animator& animator, int layer) = 0;

  void OnStateEnter(Animator& animator, const StateInfo& state, int layer) final;
  void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) final;
  void OnStateExit(Animator& animator, const StateInfo& state, int layer) final;

 private:
  StateMachineBehaviourParam m_rParam;
};

}  // namespace qx
