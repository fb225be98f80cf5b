#pragma once

#include "engine/scene/component.h"
#include "units/unit_types.h"

namespace qx {

enum class AroundChangeType { Enter, Leave };

// Watches the units of one type within a radius of the local player, and tells the scripts who is inside and
// who has left, at most once in each delay.
class AroundUnitMonitor : public IUnitOnChangeMonitor {
 public:
  AroundUnitMonitor(UnitTypeDefine type, float radius, float delay)
      : MonitorUnitType(type), Radius(radius), DelayDuration(delay) {}

  void Update();
  void Notify(UnitBase& unit, UnitMonitorNotifyType type) override;
  bool UnitTypeFilter(UnitTypeDefine type) override { return type == MonitorUnitType; }
  // Files the unit for the next report: one that enters goes on the inside list, one that leaves moves from
  // there to the leave list.
  void AroundChange(const UnitBase& unit, AroundChangeType change);

  void SetRadius(float radius) { Radius = radius; }
  void SetDelayDuration(float delay) { DelayDuration = delay; }
  void SetMonitorUnitType(UnitTypeDefine type) { MonitorUnitType = type; }
  UnitTypeDefine GetMonitorUnitType() const { return MonitorUnitType; }

  UnitTypeDefine MonitorUnitType;
  float Radius;         // Metres.
  float DelayDuration;  // Seconds.

 private:
  void Report();
  void UpdateAround();
  void SetInside(const UnitBase& unit, bool inside);

  std::unordered_set<const UnitBase*> AroundUnitList;  // Only compared. Recycling takes a unit out.
  // A unit that left and came back within one delay is in both.
  std::vector<std::string> AroundUnitInstanceList, LeaveUnitInstanceList;
  float DelayPassTimer = 0;
  bool Changed = false;
};

class AroundUnitMonitorManager : public Component {
 public:
  // For a type that is watched already, it changes the radius and the delay.
  void AddAroundMonitor(UnitTypeDefine type, float radius, float delay);
  void RemoveAroundMonitor(UnitTypeDefine type);
  void RemoveAllMonitor();
  // Forgets them without telling the unit registry, for when that is a new one.
  void ClearAllMonitor() { AroundUnitMonitorList.clear(); }

  void Update() override;
  // A scene change destroys it, and its monitors must not stay registered for good.
  void OnDestroy() override { RemoveAllMonitor(); }

 private:
  std::vector<std::shared_ptr<AroundUnitMonitor>> AroundUnitMonitorList;
};

}  // namespace qx
