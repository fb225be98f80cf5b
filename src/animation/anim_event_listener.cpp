/*
 * Passes the events in a model's animation clips on to handlers found by name. Init sets the owner
 * and fills two tables, one of handlers without arguments and one of handlers that get the whole
 * event. OnClipEvent chooses the table by the event's function, and the event's text chooses the
 * handler. The handlers registered here act on the owner and do nothing without one.
 */
#include "animation/anim_event_listener.h"

#include "engine/reflection/declare.h"
#include "interaction/combat.h"
#include "units/kinds/charactor.h"

namespace qx {

QX_TYPE(AnimEventListener, Component) {}

// Replaces handlers already registered under these names, so add others of the same name and kind
// afterwards.
void AnimEventListener::Init(UnitBase* owner) {
  m_rOwner = owner;
  AddAnimEventHandler("OnLyingDown", PlainHandler(this, &AnimEventListener::OnLyingDown));
  AddAnimEventHandler("OnAnimSound", FullHandler(this, &AnimEventListener::OnAnimSound));
  AddAnimEventHandler("OnWeaponTail", FullHandler(this, &AnimEventListener::OnWeaponTail));
  AddAnimEventHandler("WeaponAttackOnStart", FullHandler(this, &AnimEventListener::WeaponAttackOnStart));
  AddAnimEventHandler("WeaponAttackOnUpdate", FullHandler(this, &AnimEventListener::WeaponAttackOnUpdate));
}

void AnimEventListener::Uninit() {
  m_rOwner = nullptr;
  ClearEventHandler();
}

void AnimEventListener::AddAnimEventHandler(const std::string& name, PlainHandler handler) {
  VoidAnimationEventHandlerList[name] = std::move(handler);
}

void AnimEventListener::AddAnimEventHandler(const std::string& name, FullHandler handler) {
  FullParameterAnimationEventHandlerList[name] = std::move(handler);
}

void AnimEventListener::ClearEventHandler() {
  VoidAnimationEventHandlerList.clear();
  FullParameterAnimationEventHandlerList.clear();
}

// An event that names any other function is ignored.
void AnimEventListener::OnClipEvent(const ClipEvent& event) {
  if (event.function == kPlainEventFunction) ExecuteEvent(event.text);
  if (event.function == kFullEventFunction) ExecuteAnimEvent(event);
}

void AnimEventListener::ExecuteEvent(std::string_view name) {
  // A name without a handler is no error; the clip simply plays on.
  if (const PlainHandler* handler = FindValue(VoidAnimationEventHandlerList, name)) (*handler)();
}

void AnimEventListener::ExecuteAnimEvent(const ClipEvent& event) {
  if (const FullHandler* handler = FindValue(FullParameterAnimationEventHandlerList, event.text))
    (*handler)(event);
}

void AnimEventListener::OnLyingDown() {
  if (m_rOwner) m_rOwner->OnLyingDown();
}

void AnimEventListener::OnAnimSound(const ClipEvent& event) {
  if (m_rOwner) m_rOwner->OnAnimSound(event);
}

void AnimEventListener::OnWeaponTail(const ClipEvent& event) {
  // Empty if the owner is gone or is another kind of unit.
  if (const Handle<Charactor> character = m_rOwner.As<Charactor>()) character->OnWeaponTail(event);
}

// The event's integer names the detector, and its number is the window's share of the clip.
void AnimEventListener::WeaponAttackOnStart(const ClipEvent& event) {
  // The reset comes before the lookup, so it happens even when the event names no detector.
  if (!m_rOwner.As<Charactor>()) return;
  m_rOwner->ResetMeleeWeaponDetector();
  const Handle<MeleeWeaponDetector> detector = m_rOwner->GetMeleeWeaponDetector(event.integer);
  // A number of 0.25 in a clip of length 2 gives a window of 0.5.
  if (detector && event.clip) detector->StartDetect(event.number * event.clip->Length());
}

void AnimEventListener::WeaponAttackOnUpdate(const ClipEvent& event) {
  // Resets nothing, so that the detection begun by the start event can go on.
  if (!m_rOwner.As<Charactor>()) return;
  if (const Handle<MeleeWeaponDetector> detector = m_rOwner->GetMeleeWeaponDetector(event.integer))
    detector->UpdateDetect();
}

}  // namespace qx
