/*
 * Sets up a controller with the player it drives, and answers questions about layers and states
 * from the controller's own data, so no copy is held here. Memory decides whether a state machine
 * exists. The state lookups and the times build on it and turn a missing machine into null or -1.
 */
#include "animation/state_machine/animator_simulater.h"

#include "engine/base/numbers.h"

namespace qx {

void QXAnimatorSimulater::Init(const Ref<QXAnimatorControllerResource>& resource,
                               const Ref<QXAnimationSet>& set, PlayableGraphHandler& graph) {
  // The player comes first because the controller is handed it below. A null resource gives an
  // empty mask list instead of being read.
  m_rAnimPlayablePlayer.InitWithOuterGraphHandler(
      graph, resource ? resource->LayerMasks : std::span<Ref<BoneMask>>());
  m_rQXAnimatorController.Init(resource, set, m_rAnimPlayablePlayer);
}

void QXAnimatorSimulater::SetLayerWeight(int layer, float weight) {
  ByLayer<float>& weights = m_rQXAnimatorController.Runtime().m_afLayerWeights;
  if (HasIndex(weights, layer)) weights[layer] = weight;
}

float QXAnimatorSimulater::GetLayerWeight(int layer) const {
  const ByLayer<float>& weights = m_rQXAnimatorController.Runtime().m_afLayerWeights;
  return HasIndex(weights, layer) ? weights[layer] : 0;
}

const StateMachineMemory* QXAnimatorSimulater::Memory(int layer) const {
  const auto& machines = m_rQXAnimatorController.Runtime().machines;
  return HasIndex(machines, layer) ? &machines[layer].memory : nullptr;
}

const StateConst* QXAnimatorSimulater::GetStateConst(int layer, int state) const {
  // The constant record is read only once the machine is known to exist. The state number has its
  // own check below.
  if (!Memory(layer)) return nullptr;
  const std::vector<StateConst>& states =
      m_rQXAnimatorController.Constant()->m_arStateMachines[layer].m_arStates;
  return HasIndex(states, state) ? &states[state] : nullptr;
}

const StateConst* QXAnimatorSimulater::GetCurrentStateConst(int layer) const {
  // An index in memory that names no state also ends as null, through the check in GetStateConst.
  return Memory(layer) ? GetStateConst(layer, Memory(layer)->current.m_uiStateIndex) : nullptr;
}

const StateConst* QXAnimatorSimulater::GetNextStateConst(int layer) const {
  return Memory(layer) ? GetStateConst(layer, Memory(layer)->next.m_uiStateIndex) : nullptr;
}

float QXAnimatorSimulater::GetCurrentStateNormalizeTime(int layer) const {
  return Memory(layer) ? Memory(layer)->current.m_fPreviousTime : -1;
}

float QXAnimatorSimulater::GetNextStateNormalizeTime(int layer) const {
  return Memory(layer) ? Memory(layer)->next.m_fPreviousTime : -1;
}

}  // namespace qx
