/*
 * Passes unit events from the native registry on to Lua. One monitor turns creation and recycling
 * into calls on the Lua unit manager's proxy, and drops the event if there is no proxy. The other
 * keeps a single scene object whose component holds the monitors for nearby units. The first
 * request creates that object, and Destroy tears it down.
 */
#include "script/unit_monitors.h"

#include "engine/reflection/declare.h"
#include "script/proxies/unit_proxies.h"
#include "units/around_unit_monitor.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

namespace qx {
namespace {

Handle<AroundUnitMonitorManager> UnitMonitorManager;

}  // namespace

QX_TYPE(LuaUnitOnChangeMonitor, IUnitOnChangeMonitor) {}

void LuaUnitOnChangeMonitor::Init() {
  UnitManager::Instance().AddUnitOnChangedMonitor<LuaUnitOnChangeMonitor>();
}
void LuaUnitOnChangeMonitor::Destroy() {
  UnitManager::Instance().RemoveUnitOnChangeMonitor<LuaUnitOnChangeMonitor>();
}

void LuaUnitOnChangeMonitor::Notify(UnitBase& unit, UnitMonitorNotifyType monitorNotifyType) {
  const bool is_new = monitorNotifyType == UnitMonitorNotifyType::NewUnit;
  if (!is_new && monitorNotifyType != UnitMonitorNotifyType::RecycleUnit) return;
  if (const auto proxy = LuaKernel::GetProxy<LuaUnitManagerProxy>())
    (is_new ? proxy->UnitOnCreate : proxy->UnitOnRecycle)(AnyRef::To(&unit));
}

void LuaAroundUnitMonitor::AddAroundUnitMonitor(UnitTypeDefine unitType, float monitorRadius,
                                                float delayDuration) {
  if (!UnitMonitorManager) {
    LuaKernel::GetProxy<LuaAroundUnitMonitorProxy>();
    UnitMonitorManager = SceneObject::Create("_AroundUnitMonitor_").AddComponent<AroundUnitMonitorManager>();
  }
  UnitMonitorManager->AddAroundMonitor(unitType, monitorRadius, delayDuration);
}

void LuaAroundUnitMonitor::Destroy() {
  LuaKernel::DestroyProxy<LuaAroundUnitMonitorProxy>();
  // The exchange empties the handle before the teardown, so a second Destroy finds nothing to do
  // and a later request builds a new manager.
  if (const auto manager = std::exchange(UnitMonitorManager, nullptr)) {
    manager->RemoveAllMonitor();
    manager->Object().Destroy();
  }
}

void LuaAroundUnitMonitor::Clear() {
  if (UnitMonitorManager) UnitMonitorManager->ClearAllMonitor();
}

}  // namespace qx
