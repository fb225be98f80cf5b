/*
 * Registers units with Lua, enumerations and UnitBase before the unit kinds.
 */
#include "units/bindings/bindings.h"

namespace qx {

void RegisterUnits() {
  BindUnitStates();
  BindUnitBase();
  BindUnitKinds();
  BindUnitVisuals();
  BindUnitManager();
}

}  // namespace qx
