/*
 * Drives one unit's animator: it forwards parameters and layer weights, and on each update works
 * out the move speed and the weight of the lower mix layer from the owner's properties. It also
 * keeps a table of clip event handlers beside the event bus, so that Reset can take them off
 * again. Init supplies the visual and the animator that the rest depends on; without an animator,
 * writes do nothing and reads give 0.
 */
#include "animation/char_anim_control.h"

#include "core/util/float_compare.h"
#include "engine/animation/animator.h"
#include "engine/scene/event_bus.h"
#include "units/state/actor_property.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

// Both arguments are stored even when this returns false. With an animator alone, parameter calls
// still reach it, while Update needs both.
bool CharAnimControl::Init(UnitVisualBase* visual, Handle<Animator> animator) {
  m_rVisual = visual;
  m_rAnimAtor = animator;
  if (!visual || !animator) return false;
  // A whole-body model that no camera sees does not move on at all.
  animator->culling = Animator::Culling::CullCompletely;
  locks_usual_states_ = true;
  return true;
}

void CharAnimControl::Reset() {
  // Must come first: taking handlers off the bus needs the visual's main object.
  ClearEvents();
  m_rAnimAtor = nullptr;
  m_rVisual = nullptr;
  LockMixLowerWeightEnabledStateList.clear();
  locks_usual_states_ = false;
  // A weight written to the old animator must not suppress the first write to the next one.
  PreviousMixLowerWeight = kNeverWritten;
}

void CharAnimControl::Update() {
  const UnitBase* owner = m_rAnimAtor && m_rVisual ? m_rVisual->Owner() : nullptr;
  const ActorProperty* properties = owner ? owner->GetActorProperty() : nullptr;
  if (!properties) return;
  // A gear of 150 gives 1.5 * 2 = 3; the cast comes before the division, so the fraction is kept.
  // Without a move state the last speed stays.
  if (owner->FindUnitState(StateType::MoveState))
    MoveSpeed = static_cast<float>(properties->GetActorPropertyI(ActPropDef::MoveGear)) / 100 * 2;
  if (m_rAnimAtor->LayerCount() > AnimUtil::Mix_Lower)
    UpdateLowerLayerWeight(properties->GetActorPropertyF(ActPropDef::CurMoveSpeed));
}

// The legs belong to the walk, unless an action or a locked state needs them.
void CharAnimControl::UpdateLowerLayerWeight(float speed) {
  // A unit that stands still need not ask its animator.
  const bool walks = FloatCompareExtend::GT(speed, 0) &&
                     !LocksMixLowerWeight(m_rAnimAtor->CurrentState(AnimUtil::Mix_Lower).name_hash) &&
                     FloatCompareExtend::EQ(GetAnimParamValue(AnimUtil::ActionHash), 0);
  const float weight = walks ? 0 : 1;
  // Written only on a change, so a weight that someone else sets on this layer stays until the
  // result here flips between 0 and 1.
  if (std::exchange(PreviousMixLowerWeight, weight) != weight) SetLayerWeight(AnimUtil::Mix_Lower, weight);
}

int32_t CharAnimControl::IdOf(std::string_view name) {
  // An unregistered name gives 0 here and falls back to its plain hash, so it can still reach the
  // animator.
  const int32_t registered = AnimUtil::GetParamHash(name);
  return registered ? registered : NameHash(name);
}

void CharAnimControl::SetAnimParam(int32_t id, float value) {
  if (m_rAnimAtor) m_rAnimAtor->SetFloat(id, value);
}

void CharAnimControl::ListHotLines(HotLines& lines) const {
  const Animator* animator = m_rAnimAtor.Get();
  const std::array<const void*, 3> parameters =
      animator ? animator->ParameterLines() : std::array<const void*, 3>{};
  lines = {this, parameters[0], parameters[1], parameters[2]};
}

float CharAnimControl::GetAnimParamValue(int32_t id) { return m_rAnimAtor ? m_rAnimAtor->GetFloat(id) : 0; }

void CharAnimControl::SetLayerWeight(AnimUtil::AnimLayer layer, float weight) {
  if (m_rAnimAtor) m_rAnimAtor->SetLayerWeight(layer, weight);
}

void CharAnimControl::Rebind() {
  if (m_rAnimAtor) m_rAnimAtor->Rebind();
}

void CharAnimControl::RegisterEvent(const std::string& name, EventHandler handler) {
  if (!handler || !m_rVisual || !m_rVisual->MainObj() || AnimationEvents.contains(name)) return;
  // Added to the bus first, because the next line moves the handler away.
  EventBus::Of<const ClipEvent&>(*m_rVisual->MainObj(), name).Add(handler);
  AnimationEvents.emplace(name, std::move(handler));
}

void CharAnimControl::UnregisterEvent(const std::string& name, const EventHandler& handler) {
  RemoveFromBus(name, handler);
  AnimationEvents.erase(name);
}

void CharAnimControl::ClearEvents() {
  // The table is emptied before the loop, which runs over the old contents.
  for (const auto& [name, handler] : std::exchange(AnimationEvents, {})) RemoveFromBus(name, handler);
}

void CharAnimControl::RemoveFromBus(const std::string& name, const EventHandler& handler) {
  if (handler && m_rVisual && m_rVisual->MainObj())
    EventBus::Of<const ClipEvent&>(*m_rVisual->MainObj(), name).Remove(handler);
}

}  // namespace qx
