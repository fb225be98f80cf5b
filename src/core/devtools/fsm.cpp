#include "core/devtools/fsm.h"

#include <algorithm>

#include "core/devtools/actor.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"

namespace qx {

std::string_view StateName(StateEnum state) {
  static constexpr std::string_view kNames[] = {"idle",     "move",   "attack", "jump",
                                                "moveJump", "grovel", "squat"};
  const auto index = static_cast<size_t>(state);
  return index < std::size(kNames) ? kNames[index] : "?";
}

FSM::FSM() {
  for (const LayerEnum layer : {LayerEnum::BaseLayer, LayerEnum::UpperLayer, LayerEnum::AttackLayer})
    AllStatesDic[layer];
}

void FSM::AddState(LayerEnum layer, std::shared_ptr<IState> state) {
  const auto states = AllStatesDic.find(layer);
  if (!state || states == AllStatesDic.end()) return;
  if (GetState(layer, state->GetState())) {
    Log::Warning("FSMSystem(容错)：该状态【{}】已经被添加！", StateName(state->GetState()));
    return;
  }
  states->second.push_back(std::move(state));
}

IState* FSM::GetState(LayerEnum layer, StateEnum id) const {
  const auto states = AllStatesDic.find(layer);
  if (states == AllStatesDic.end()) return nullptr;
  for (const auto& state : states->second) {
    if (state->GetState() == id) return state.get();
  }
  return nullptr;
}

void FSM::RemoveState(LayerEnum layer, StateEnum id) {
  IState* state = GetState(layer, id);
  if (!state) {
    Log::Warning("FSMSystem(容错)：该状态【{}】已经被移除！", StateName(id));
    return;
  }
  state->OnExit();
  // A current state that is removed stays current, so the list gives up its share rather than the object.
  auto& states = AllStatesDic[layer];
  const auto found = std::ranges::find_if(states, [&](const auto& held) { return held.get() == state; });
  if (m_CurrentState.contains(layer) && m_CurrentState[layer] == state) removed_.push_back(*found);
  states.erase(found);
}

IState* FSM::GetCurrentState(LayerEnum layer) const {
  const auto current = m_CurrentState.find(layer);
  return current == m_CurrentState.end() ? nullptr : current->second;
}

void FSM::ChangeState(LayerEnum layer, StateEnum id) {
  IState* next = GetState(layer, id);
  if (!next) {
    Log::Warning("FSMSystem(容错)：该状态【{}】不存在于状态机中！", StateName(id));
    return;
  }
  if (IState* current = GetCurrentState(layer)) current->OnExit();
  m_CurrentState[layer] = next;
  next->OnEnter();
}

void FSM::Update() {
  for (const auto& [layer, state] : m_CurrentState) state->OnUpdate();
}

void FSM::RemoveAllState() {
  for (const auto& [layer, state] : m_CurrentState) state->OnExit();
  m_CurrentState.clear();
  AllStatesDic.clear();
  removed_.clear();
}

void FlagState::SetFlag(bool on) const {
  if (!flag_) return;
  Actor* actor = MainActorController::Instance().GetActor();
  if (Animator* animator = actor ? actor->GetAnimator() : nullptr) animator->SetBool(flag_, on);
}

MainActorController& MainActorController::Instance() {
  static auto& instance = *new MainActorController;
  return instance;
}

void MainActorController::SetMainActor(Actor& actor) { MainActor = actor; }
Actor* MainActorController::GetActor() const { return MainActor.Get(); }

}  // namespace qx
