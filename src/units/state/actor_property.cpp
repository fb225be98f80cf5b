/*
 * Writes the property table: SetActorProperty finds the slot of an id, stores the float and
 * reports the old and new value to the one callback, and the Modify methods and the defaults go
 * through it.
 */
#include "units/state/actor_property.h"

namespace qx {
namespace {

constexpr std::pair<ActPropDef, float> kDefaults[] = {
    {ActPropDef::JumpToSpeed, 5000},         {ActPropDef::ClimbSpeed, 5000},
    {ActPropDef::VisualRotLerpSpeed, 2},     {ActPropDef::SlopeMinAngle, 15},
    {ActPropDef::SlopeMaxAngle, 60},         {ActPropDef::SlopeUpMul, 0.8f},
    {ActPropDef::SlopeDownMul, 0.5f},        {ActPropDef::SlopeOffAngleGate, 60},
    {ActPropDef::SwimingMaxSpeed, 1800},     {ActPropDef::SwimingMaxBackSpeed, 1000},
    {ActPropDef::SwimingMaxShiftSpeed, 1200}};

// A property inserted before WaterDepth would shift the numbers after it, and stops the build
// here.
static_assert(static_cast<int>(ActPropDef::WaterDepth) == 53, "scripts know the properties by number");

}  // namespace

void ActorProperty::SetActorProperty(ActPropDef id, float value, bool notify) {
  if (!IsDefValid(id)) return;
  const float old_value = std::exchange(m_afProperties[SlotOf(id)], value);
  if (notify) m_dOnChangeCallback(id, old_value, value);
}

void ActorProperty::ModifyActorPropertyF(ActPropDef id, float delta) {
  SetActorProperty(id, GetActorPropertyF(id) + delta);
}

void ActorProperty::ModifyActorPropertyI(ActPropDef id, int delta) {
  // A stored 2.8 reads as 3, so a delta of 1 stores 4, where ModifyActorPropertyF would store 3.8.
  SetActorProperty(id, static_cast<float>(GetActorPropertyI(id) + delta));
}

void ActorProperty::Reset() {
  m_afProperties.fill(0);
  m_dOnChangeCallback = nullptr;
}

void ActorProperty::FillDefaultValue() {
  // The zeros go in without notice, so the callback then hears each default with an old value of
  // 0, whatever stood there before.
  m_afProperties.fill(0);
  for (const auto& [id, value] : kDefaults) SetActorProperty(id, value);
}

}  // namespace qx
