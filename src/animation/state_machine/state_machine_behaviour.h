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

// What a caller that tells one behaviour of the same animator's state again and again keeps for it between
// calls, so that the behaviour need not look up its own record of that animator each time. The caller clears
// it whenever the behaviour or the animator is another, and the behaviour keeps there only what stays valid
// for as long as both live.
struct BehaviourMemo {
  const void* behaviour = nullptr;
  uint64_t animator = 0;  // Its lifeline's serial.
  void* record = nullptr;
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

  // Makes one of the three calls above with a memo, which must be this behaviour's for that animator.
  void Tell(void (StateBehaviour::*notice)(Animator&, const StateInfo&, int), Animator& animator,
            const StateInfo& state, int layer, BehaviourMemo& memo);

 protected:
  // The caller's memo, during a call that comes with one; null otherwise.
  BehaviourMemo* Memo() const { return memo_; }

 private:
  void Run(void (QXStateMachineBehaviour::*call)(Animator&, int), Animator& animator, const StateInfo& state,
           int layer);

  StateMachineBehaviourParam m_rParam;
  BehaviourMemo* memo_ = nullptr;
  BehaviourMemo* pending_memo_ = nullptr;  // For the call that Tell is making.
};

}  // namespace qx
