// What the scripts see of interaction targets, the monitoring, doors and boxes.

#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/box/box_unit_component.h"
#include "interaction/door/door_anim.h"
#include "interaction/interactive_monitor_data.h"
#include "interaction/monitor/interactive_monitor_manager.h"
#include "interaction/monitor/interactive_targets.h"
#include "interaction/monitor/lua_interactive_monitor.h"
#include "units/unit_base.h"

namespace qx {
namespace {

// A unit or a target component, as the scripts hand one over.
InteractiveInterface* TargetOf(const AnyRef& target) {
  // Units are tried first and convert to the interface directly. Anything else must be a component
  // that also implements the interface.
  if (auto* unit = target.As<UnitBase>()) return unit;
  // A cross-cast from the component to the interface beside it. A component that is no target
  // gives null here, so callers must be ready to pass a null target on.
  return dynamic_cast<InteractiveInterface*>(target.As<Component>());
}

// Binds the record of a reported target and the two data classes that describe client objects and
// building points. Most members are bound directly; lambdas stand where an argument or a result
// has to be converted first.
void BindRecords() {
  using Record = InteractiveMonitorData;
  // Init and EqualsByInteractiveInterface take any reference and resolve it through TargetOf, so a
  // script can hand over a unit or a target component alike. GetHashCode is cast to a signed
  // 64-bit value, the form of a Lua integer.
  lua::Class<Record>("InteractiveMonitorData")
      .New<>()
      .Field("InteractiveType", &Record::InteractiveType)
      .Field("InteractiveMonitorDataGuid", &Record::InteractiveMonitorDataGuid)
      .Field("MonitorDataObj", &Record::MonitorDataObj)
      .Field("UnitGuid", &Record::UnitGuid)
      .Field("UnitDigGuid", &Record::UnitDigGuid)
      .Field("ClientObjectData", &Record::ClientObjectData)
      .Field("BuildPieceData", &Record::BuildPieceData)
      .Method("Init", [](Record& record, const AnyRef& target,
                         int effectType) { record.Init(TargetOf(target), effectType); })
      .Method("Reset", &Record::Reset)
      .Method("EqualsByInteractiveInterface",
              [](const Record& record, const AnyRef& target) {
                // The target may be null here, when the script passed something that is neither a
                // unit nor a target component.
                return record.EqualsByInteractiveInterface(TargetOf(target));
              })
      .Method("Equals", [](const Record& record, const Record* other) { return record.Equals(other); })
      .Method("GetHashCode", [](const Record& record) { return static_cast<int64_t>(record.GetHashCode()); })
      .Method("ToString", &Record::ToString);
  using ClientObject = InteractiveClientObjectData;
  // Scripts can make one empty and fill it with Init, or give all seven values at once. The
  // constructor's types must stay in step with the C++ constructor: the third is 16 bits wide and
  // the fourth an unsigned 64-bit number.
  lua::Class<ClientObject>("InteractiveClientObjectData")
      .New<>()
      .New<int, int, uint16_t, uint64_t, int, Vector3, Handle<SceneObject>>()
      .Field("ClientObjectType", &ClientObject::ClientObjectType)
      .Field("ClientObjectAssetType", &ClientObject::ClientObjectAssetType)
      .Field("Hash", &ClientObject::Hash)
      .Field("ClientObjectID", &ClientObject::ClientObjectID)
      .Field("StdWorldUnitID", &ClientObject::StdWorldUnitID)
      .Field("ClientObjectPos", &ClientObject::ClientObjectPos)
      .Field("ClientObjectObj", &ClientObject::ClientObjectObj)
      .Method("Init", &ClientObject::Init)
      .Method("Reset", &ClientObject::Reset);
  using Point = InteractiveBuildPieceData;
  // Has no constructor with values, unlike the client object data: a script makes it empty and
  // then calls Init.
  lua::Class<Point>("InteractiveBuildPieceData")
      .New<>()
      .Field("OwnerRoleID", &Point::OwnerRoleID)
      .Field("OwnerPieceID", &Point::OwnerPieceID)
      .Field("PointID", &Point::PointID)
      .Field("PiecePointTransform", &Point::PiecePointTransform)
      .Method("Init", &Point::Init)
      .Method("Reset", &Point::Reset);
}

// Binds the calls that drive the monitoring and the two components that serve as targets.
void BindMonitoring() {
  using Facade = LuaInteractiveMonitor;
  // The calls are static and share no state in the class, so an instance made with New carries
  // nothing of its own.
  lua::Class<Facade>("LuaInteractiveMonitor")
      .New<>()
      .Static("InitInteractiveMonitor", &Facade::InitInteractiveMonitor)
      .Static("AddInteractiveMonitor", &Facade::AddInteractiveMonitor)
      .Static("CheckAssetInstanceInfoIsExit", &Facade::CheckAssetInstanceInfoIsExit)
      .Static("OpenInteractiveMonitor", &Facade::OpenInteractiveMonitor)
      .Static("CloseInteractiveMonitor", &Facade::CloseInteractiveMonitor)
      .Static("Destroy", &Facade::Destroy);

  // Component is named as the base, which is how TargetOf takes hold of such an object when a
  // script passes it back. No constructor is bound, so scripts cannot make one through this class.
  // InteractiveFocusIsSelected is inherited, yet it is bound on both target classes, because the
  // interface is not among their bound bases.
  lua::Class<SceneObjInteractiveMonitor, Component>("SceneObjInteractiveMonitor")
      .Field("InteractiveFocusIsSelected", &SceneObjInteractiveMonitor::InteractiveFocusIsSelected)
      .Method("InteractiveGetObjectType", &SceneObjInteractiveMonitor::InteractiveGetObjectType)
      .Method("InteractiveGetPos", &SceneObjInteractiveMonitor::InteractiveGetPos)
      .Method("InteractiveGetMonitorType", &SceneObjInteractiveMonitor::InteractiveGetMonitorType);
  using Point = BuildPieceInteractiveMonitor;
  // Scripts set the owner's role id, the piece id, the point id and the monitor type together
  // through InitPieceInteractiveMonitor. Of these, only the monitor type can be read back through
  // this class.
  lua::Class<Point, Component>("BuildPieceInteractiveMonitor")
      .Method("InitPieceInteractiveMonitor", &Point::InitPieceInteractiveMonitor)
      .Field("InteractiveFocusIsSelected", &Point::InteractiveFocusIsSelected)
      .Method("InteractiveGetObjectType", &Point::InteractiveGetObjectType)
      .Method("InteractiveGetPos", &Point::InteractiveGetPos)
      .Method("InteractiveGetMonitorType", &Point::InteractiveGetMonitorType);
}

void BindDoorsAndBoxes() {
  using enum DoorOperationAniEnum;
  // The strings are the names scripts use, so renaming an enumerator in C++ leaves scripts working
  // as long as its string stays.
  lua::Enum<DoorOperationAniEnum>("DoorOperationAniEnum", {{"None", None},
                                                           {"OpenDoorInside", OpenDoorInside},
                                                           {"CloseDoorInside", CloseDoorInside},
                                                           {"OpenDoorExternal", OpenDoorExternal},
                                                           {"CloseDoorExternal", CloseDoorExternal}});
  using Part = DoorAnimComponent;
  // SetTargetRotate has two forms under one name: an operation with a flag, or a plain angle. Each
  // lambda picks one C++ overload, which a bare member pointer could not do without a cast. The
  // state and progress values have getters only, so scripts move a door through the methods.
  lua::Class<Part, Component>("DoorAnimComponent")
      .Method("SetTargetRotate",
              [](Part& part, DoorOperationAniEnum operation, bool isIngoreProcess) {
                part.SetTargetRotate(operation, isIngoreProcess);
              })
      .Method("SetTargetRotate", [](Part& part, float angle) { part.SetTargetRotate(angle); })
      .Method("GetRotateValue", &Part::GetRotateValue)
      .Method("Reset", &Part::Reset)
      .Property("CurrentDoorState", [](const Part& part) { return part.CurrentDoorState; })
      .Property("CurrentProgress", [](const Part& part) { return part.CurrentProgress; })
      .Property("CurrentTotalProgress", [](const Part& part) { return part.CurrentTotalProgress; });

  // The argument of OpenBox may be left out by a script and then counts as false. CloseBox takes
  // its C++ signature as it is.
  lua::Class<BoxUnitComponent, UnitComponentBase>("BoxUnitComponent")
      .Method("OpenBox",
              [](BoxUnitComponent& box, std::optional<bool> ignore) { box.OpenBox(ignore.value_or(false)); })
      .Method("CloseBox", &BoxUnitComponent::CloseBox);
}

}  // namespace

// The entry point of these bindings; the three functions it calls are local to this file. None of
// the groups names a class of another group as its base, so their order among themselves carries
// no such dependency.
void RegisterInteractionMonitors() {
  BindRecords();
  BindMonitoring();
  BindDoorsAndBoxes();
}

}  // namespace qx
