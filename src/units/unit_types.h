#pragma once

namespace qx {

class UnitBase;

enum class UnitTypeDefine { None, LocalCharacter, RemoteCharacter, WorldUnit };

enum class UnitMonitorNotifyType { NewUnit, RecycleUnit, PropertyChanged };

// An observer of the unit registry.
class IUnitOnChangeMonitor {
 public:
  virtual ~IUnitOnChangeMonitor() = default;

  // A recycled unit has been reset already. Its guids and its type can still be read.
  virtual void Notify(UnitBase& unit, UnitMonitorNotifyType type) = 0;
  // True if it wants to hear of units of this type.
  virtual bool UnitTypeFilter(UnitTypeDefine type) = 0;
};

}  // namespace qx
