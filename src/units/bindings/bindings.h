#pragma once

namespace qx {

// Picks one of a method's overloads by its signature.
template <class Signature, class Class>
constexpr auto Overloaded(Signature Class::*method) {
  return method;
}

void BindUnitStates();
void BindUnitBase();
void BindUnitKinds();
void BindUnitVisuals();
void BindUnitManager();

}  // namespace qx
