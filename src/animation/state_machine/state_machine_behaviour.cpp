/*
 * Turns the engine's three state notices into calls that carry only the animator and the layer.
 * Each notice goes through Run, which stores the state's values for Param to read and then makes
 * the virtual call. A caller with a memo goes through Tell, which parks it in a field until Run
 * takes it up.
 */
#include "animation/state_machine/state_machine_behaviour.h"

#include "engine/reflection/declare.h"
#include "engine/reflection/stored_fields.h"

namespace qx {

QX_TYPE(QXStateMachineBehaviour, StateBehaviour) {}

void QXStateMachineBehaviour::FillParam(const StateInfo& state) {
  m_rParam = {state.full_path_hash, state.name_hash,        state.normalized_time, state.length,
              state.speed,          state.speed_multiplier, state.tag_hash,        state.loops};
}

Ref<QXStateMachineBehaviour> QXStateMachineBehaviour::Copy() {
  // typeid of the object gives its most derived class, so a call through the base still creates
  // the derived behaviour.
  const TypeInfo& type = TypeInfo::Of(typeid(*this));
  if (!type.share) throw Error("the state behaviour {} is not a declared type", type.name);
  void* copy = type.create();
  // The new object has an owner before its fields are copied, so a throw from CopyFields does not
  // leak it.
  const AnyRef owner{copy, &type, type.share(copy)};
  // References are handed over as they are: the copy points to the same objects as the source.
  CopyFields(type, copy, dynamic_cast<void*>(this), [](const AnyRef& same) { return same; });
  return owner.Share<QXStateMachineBehaviour>();
}

void QXStateMachineBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
  Run(&QXStateMachineBehaviour::QXOnStateEnter, animator, state, layer);
}

void QXStateMachineBehaviour::OnStateUpdate(Animator& animator, const StateInfo& state, int layer) {
  Run(&QXStateMachineBehaviour::QXOnStateUpdate, animator, state, layer);
}

void QXStateMachineBehaviour::OnStateExit(Animator& animator, const StateInfo& state, int layer) {
  Run(&QXStateMachineBehaviour::QXOnStateExit, animator, state, layer);
}

void QXStateMachineBehaviour::Tell(void (StateBehaviour::*notice)(Animator&, const StateInfo&, int),
                                   Animator& animator, const StateInfo& state, int layer,
                                   BehaviourMemo& memo) {
  // The notice has no parameter for a memo, so it waits here until Run moves it to memo_.
  pending_memo_ = &memo;
  (this->*notice)(animator, state, layer);
}

void QXStateMachineBehaviour::Run(void (QXStateMachineBehaviour::*call)(Animator&, int), Animator& animator,
                                  const StateInfo& state, int layer) {
  FillParam(state);
  // The memo is for this call alone: one that it leads to, of this behaviour for another animator, comes
  // without one, and the outer call has its own back afterwards.
  struct Restore {
    BehaviourMemo*& memo;
    BehaviourMemo* outer;
    ~Restore() { memo = outer; }
  } restore{memo_, std::exchange(memo_, std::exchange(pending_memo_, nullptr))};
  (this->*call)(animator, layer);
}

}  // namespace qx
