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
  const TypeInfo& type = TypeInfo::Of(typeid(*this));
  if (!type.share) throw Error("the state behaviour {} is not a declared type", type.name);
  void* copy = type.create();
  const AnyRef owner{copy, &type, type.share(copy)};
  CopyFields(type, copy, dynamic_cast<void*>(this), [](const AnyRef& same) { return same; });
  return owner.Share<QXStateMachineBehaviour>();
}

void QXStateMachineBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
  FillParam(state);
  QXOnStateEnter(animator, layer);
}

void QXStateMachineBehaviour::OnStateUpdate(Animator& animator, const StateInfo& state, int layer) {
  FillParam(state);
  QXOnStateUpdate(animator, layer);
}

void QXStateMachineBehaviour::OnStateExit(Animator& animator, const StateInfo& state, int layer) {
  FillParam(state);
  QXOnStateExit(animator, layer);
}

}  // namespace qx
