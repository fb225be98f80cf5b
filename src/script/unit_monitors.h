#pragma once

#include "units/unit_types.h"

// The watchers of the unit registry that scripts can set up.
namespace qx {

// Reports every unit's creation and recycling to LuaUnitManagerProxy. It outlasts a kernel restart.
class LuaUnitOnChangeMonitor final : public IUnitOnChangeMonitor {
 public:
  // Adds one more monitor, which at once reports the units that exist.
  static void Init();
  // Removes them all.
  static void Destroy();

  void Notify(UnitBase& unit, UnitMonitorNotifyType monitorNotifyType) override;
  bool UnitTypeFilter(UnitTypeDefine) override { return true; }
};

// Reports to LuaAroundUnitMonitorProxy which units are near the local player. It ends with the scene.
struct LuaAroundUnitMonitor {
  // There is one monitor for a type; asking again changes its radius and delay.
  static void AddAroundUnitMonitor(UnitTypeDefine unitType, float monitorRadius, float delayDuration);
  static void Destroy();
  // Forgets the monitors without unregistering them, for when the unit registry is a new one.
  static void Clear();
};

}  // namespace qx
