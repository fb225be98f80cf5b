/*
 * Tracks which units of one type are within a radius of the local player and reports changes to
 * the scripts in batches. Update refreshes membership every frame, while reports wait until the
 * delay has passed with a change pending. The manager keeps one monitor per type and registers it
 * with the unit registry, whose recycle notices take units out between updates.
 */
#include "units/around_unit_monitor.h"

#include "engine/base/time.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {

void AroundUnitMonitor::Update() {
  // The timer runs only while a change is pending. Reporting comes before the refresh, so a change
  // found in this frame starts counting in the next.
  if (Changed && (DelayPassTimer += Time::Delta()) >= DelayDuration) Report();
  UpdateAround();
}

void AroundUnitMonitor::Report() {
  Changed = false;
  // The excess is kept: with a delay of 0.5, a timer at 0.52 restarts from 0.02.
  DelayPassTimer -= DelayDuration;
  if (const auto proxy = LuaKernel::GetProxy<LuaAroundUnitMonitorProxy>()) {
    // Those that the scripts recycle in answer belong to the next report.
    const std::vector<std::string> left = std::exchange(LeaveUnitInstanceList, {});
    proxy->AroundItemChange(static_cast<int>(MonitorUnitType), AroundUnitInstanceList, left);
  }
}

// Without a local player, membership stays as it was. SetInside changes just this monitor's own
// lists and calls no script, so the walk over the registry is not disturbed. A unit exactly at the
// radius is inside.
void AroundUnitMonitor::UpdateAround() {
  UnitManager& units = UnitManager::Instance();
  const UnitBase* player = units.GetLocalPlayer();
  if (!player) return;
  for (const auto& unit : units.GetUnits()) {
    if (unit.get() != player && unit->UnitType() == MonitorUnitType)
      SetInside(*unit, Distance(player->Position(), unit->Position()) <= Radius);
  }
}

// Units are remembered by address, so a recycled one has to be dropped before its object serves
// again. AroundChange searches by guid, so the notice must come while the unit still has its old
// one.
void AroundUnitMonitor::Notify(UnitBase& unit, UnitMonitorNotifyType type) {
  if (type == UnitMonitorNotifyType::RecycleUnit) SetInside(unit, false);
}

void AroundUnitMonitor::SetInside(const UnitBase& unit, bool inside) {
  if (AroundUnitList.contains(&unit) == inside) return;
  if (inside) {
    AroundUnitList.insert(&unit);
  } else {
    AroundUnitList.erase(&unit);
  }
  AroundChange(unit, inside ? AroundChangeType::Enter : AroundChangeType::Leave);
}

void AroundUnitMonitor::AroundChange(const UnitBase& unit, AroundChangeType change) {
  const auto inside = std::ranges::find(AroundUnitInstanceList, unit.Guid());
  if (change == AroundChangeType::Leave && inside != AroundUnitInstanceList.end()) {
    AroundUnitInstanceList.erase(inside);
    LeaveUnitInstanceList.push_back(unit.Guid());
    Changed = true;
  } else if (change == AroundChangeType::Enter && inside == AroundUnitInstanceList.end()) {
    AroundUnitInstanceList.push_back(unit.Guid());
    Changed = true;
  }
}

void AroundUnitMonitorManager::AddAroundMonitor(UnitTypeDefine type, float radius, float delay) {
  // First, because a new registry clears the list.
  UnitManager& units = UnitManager::Instance();
  for (const auto& monitor : AroundUnitMonitorList) {
    // A second call for a type adjusts the existing monitor and keeps its lists and pending
    // change.
    if (monitor->MonitorUnitType != type) continue;
    monitor->Radius = radius;
    monitor->DelayDuration = delay;
    return;
  }
  units.AddUnitOnChangedMonitor(
      AroundUnitMonitorList.emplace_back(std::make_shared<AroundUnitMonitor>(type, radius, delay)));
}

void AroundUnitMonitorManager::RemoveAroundMonitor(UnitTypeDefine type) {
  // Fetched before the search, since a list cleared by a new registry would leave the iterator
  // dangling.
  UnitManager& units = UnitManager::Instance();
  const auto found = std::ranges::find(AroundUnitMonitorList, type, &AroundUnitMonitor::MonitorUnitType);
  if (found == AroundUnitMonitorList.end()) return;
  // Unregistered before the erase, which may destroy the monitor that the pointer refers to.
  units.RemoveUnitOnChangeMonitor(found->get());
  AroundUnitMonitorList.erase(found);
}

void AroundUnitMonitorManager::RemoveAllMonitor() {
  while (!AroundUnitMonitorList.empty()) RemoveAroundMonitor(AroundUnitMonitorList.back()->MonitorUnitType);
}

void AroundUnitMonitorManager::Update() {
  // An index checked against the current size stays valid when scripts add or remove monitors
  // during the loop, where an iterator might not.
  for (size_t i = 0; i < AroundUnitMonitorList.size(); ++i) {
    // The scripts may remove it while they hear from it.
    const std::shared_ptr<AroundUnitMonitor> monitor = AroundUnitMonitorList[i];
    monitor->Update();
  }
}

}  // namespace qx
