/*
 * Gives Lua the unit registry, the monitor interface and a set of static helpers. Where a C++ call
 * suits scripts as it is, its address is bound; where it needs a default, a choice of overload or
 * a change of type, a small adapter stands in between. The creation adapters fill in the gravity
 * flag, turn script values into models where needed, and return the pointer that UnitManager gives
 * them. Monitors go in as shared pointers and are removed by plain pointer.
 */
#include "avatar/model_info.h"
#include "core/game_util.h"
#include "engine/assets/template.h"
#include "engine/lua/binder.h"
#include "units/bindings/bindings.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_common_interface.h"
#include "units/unit_manager.h"
#include "units/user_info.h"

namespace qx {
namespace {

using M = UnitManager;
using Text = const std::string&;
using Vector = const Vector3&;
using AutoGravity = std::optional<bool>;
using OptionalCallback = std::optional<M::UnitCallback>;

// Scripts may hand over either an object or a loaded template to be cloned.
Handle<SceneObject> ModelOf(const AnyRef& model) {
  // As<Template>() gives null for a value that isn't a template, which then goes to the
  // SceneObject branch. For a template the handle refers to its own Root() and not to a copy, so
  // nothing is cloned at this point.
  const Template* loaded = model.As<Template>();
  return loaded ? &loaded->Root() : model.As<SceneObject>();
}

// AutoGravity is an optional so that a script may leave the last argument out, which then counts
// as false; the other three creation adapters do the same. This one and CreateFromModels are both
// bound as CreateUnit and agree in the six arguments from guid to meta_data_id. The seventh, a
// collection or a base model, tells them apart.
UnitBase* CreateFromPaths(M& units, Text guid, uint64_t dig_guid, UnitTypeDefine type, Vector position,
                          Vector angles, int meta_data_id, const CreateUnitModelInfoCollection* models,
                          AutoGravity gravity) {
  return units.CreateUnit(guid, dig_guid, type, position, angles, meta_data_id, models,
                          gravity.value_or(false));
}

// Base and parts each go through ModelOf, so one call may mix scene objects and templates.
UnitBase* CreateFromModels(M& units, Text guid, uint64_t dig_guid, UnitTypeDefine type, Vector position,
                           Vector angles, int meta_data_id, AnyRef base, std::vector<AnyRef> parts,
                           AutoGravity gravity) {
  // The vector starts empty and grows through back_inserter, so it keeps the order and the number
  // of parts. Three parts give three handles, and an empty list gives an empty vector, with which
  // CreateUnit is still called.
  std::vector<Handle<SceneObject>> part_models;
  std::ranges::transform(parts, std::back_inserter(part_models), ModelOf);
  return units.CreateUnit(guid, dig_guid, type, position, angles, meta_data_id, ModelOf(base), part_models,
                          gravity.value_or(false));
}

// Passes the template on by its string id and leaves finding it to UnitManager, so ModelOf has no
// part in this.
UnitBase* CreateByTemplate(M& units, Text guid, uint64_t dig_guid, UnitTypeDefine type, Vector position,
                           Vector angles, int meta_data_id, Text template_id, AutoGravity gravity) {
  return units.CreateUnitByTemplate(guid, dig_guid, type, position, angles, meta_data_id, template_id,
                                    gravity.value_or(false));
}

// Both dig_guid and client_object_id are uint64_t, so a call with the two swapped would still
// compile. Keep the first next to guid and the second just before the gravity flag.
UnitBase* CreateByClientObject(M& units, Text guid, uint64_t dig_guid, UnitTypeDefine type, Vector position,
                               Vector angles, int meta_data_id, uint64_t client_object_id,
                               AutoGravity gravity) {
  return units.CreateUnitByClientObject(guid, dig_guid, type, position, angles, meta_data_id,
                                        client_object_id, gravity.value_or(false));
}

// Lets a script add a monitor by its type instead of making the object. A type that doesn't derive
// from IUnitOnChangeMonitor is passed over without an error. Nothing is returned, so the caller
// isn't handed the new monitor.
void AddMonitorByType(M& units, const TypeInfo& type) {
  // The test comes first, so no instance is made of an unsuitable type, and Share is asked only
  // for an interface that the object has.
  if (type.IsA(TypeOf<IUnitOnChangeMonitor>()))
    units.AddUnitOnChangedMonitor(GameUtil::CreateInstance(type).Share<IUnitOnChangeMonitor>());
}

// Entries made with Method work on the single UnitManager, and those made with Static need no
// instance. The local player can be had either way, through GetLocalPlayer or
// GetLocalPlayerByStatic.
void BindRegistry() {
  lua::Class<M>("UnitManager")
      .Singleton()
      .StaticField("s_bUseUnitDebug", &M::s_bUseUnitDebug)
      .StaticField("s_ulSelectedUnitGuid", &M::s_ulSelectedUnitGuid)
      .Static("DestroyUnitManager", &M::DestroyUnitManager)
      .Method("CreateUnit", &CreateFromPaths)
      .Method("CreateUnit", &CreateFromModels)
      .Method("CreateUnitByTemplate", &CreateByTemplate)
      .Method("CreateUnitByClientObject", &CreateByClientObject)
      .Method("ConvertUnit", &M::ConvertUnit)
      .Method("RecycleUnit",
              [](M& units, UnitBase* unit, OptionalCallback callback) {
                // A callback that is left out becomes nullptr, so RecycleUnit gets its second
                // argument in either case. RecycleUnitByGuid below is wrapped in the same way.
                units.RecycleUnit(unit, callback.value_or(nullptr));
              })
      .Method("RecycleUnitByGuid",
              [](M& units, Text guid, OptionalCallback callback) {
                units.RecycleUnitByGuid(guid, callback.value_or(nullptr));
              })
      .Method("Reset", &M::Reset)
      .Method("GetUnit", &M::GetUnit)
      .Method("GetUnitByDig", &M::GetUnitByDig)
      .Method("GetUnits", &M::GetUnits)
      .Method("GetUnitCount", &M::GetUnitCount)
      .Method("GetUnitGuidByClientObjectId", &M::GetUnitGuidByClientObjectId)
      .Method("GetUnitDigGuidByClientObjectId", &M::GetUnitDigGuidByClientObjectId)
      .Method("SetLocalPlayerGuid", &M::SetLocalPlayerGuid)
      .Method("GetLocalPlayerGuid", &M::GetLocalPlayerGuid)
      .Method("GetLocalPlayerDigGuid", &M::GetLocalPlayerDigGuid)
      .Method("GetLocalPlayer", &M::GetLocalPlayer)
      .Static("GetLocalPlayerByStatic", &M::GetLocalPlayerByStatic)
      .Method("Update", &M::Update)
      .Method("LateUpdate", &M::LateUpdate)
      .Method("OnTerrainSyncOver", &M::OnTerrainSyncOver)
      .Method("NotifyMonitorNewUnitMessage", &M::NotifyMonitorNewUnitMessage)
      .Method("AddUnitOnChangedMonitor",
              [](M& units, std::shared_ptr<IUnitOnChangeMonitor> monitor) {
                // The parameter is this wrapper's own shared_ptr, and moving it hands that share
                // on without counting up another. Removal just has to name the monitor, so a plain
                // pointer is enough there.
                units.AddUnitOnChangedMonitor(std::move(monitor));
              })
      .Method("AddUnitOnChangedMonitorByType", &AddMonitorByType)
      .Method("RemoveUnitOnChangeMonitor",
              [](M& units, IUnitOnChangeMonitor* monitor) { units.RemoveUnitOnChangeMonitor(monitor); })
      .Static("GetUnitRootNode", &M::GetUnitRootNode)
      .Static("GetUnitIKRootNode", &M::GetUnitIKRootNode)
      .Static("GetDebugObj", &M::GetDebugObj);
}

void BindMonitors() {
  // Both methods are virtual, so a call through these pointers reaches the override of the actual
  // monitor. On an AroundUnitMonitor, UnitTypeFilter thus compares the type with its
  // MonitorUnitType.
  lua::Class<IUnitOnChangeMonitor>("IUnitOnChangeMonitor")
      .Method("Notify", &IUnitOnChangeMonitor::Notify)
      .Method("UnitTypeFilter", &IUnitOnChangeMonitor::UnitTypeFilter);
}

void BindFacade() {
  using F = UnitCommonInterface;
  // The distance and direction helpers each have a form for an object and one for a position, and
  // the lambdas choose between the C++ overloads. GetPositionToMainActorDir has a third form,
  // which takes whatever value stands in second place, ignores both arguments and returns kZero.
  // It comes after the typed forms, and GetPositionToMainActorDis has no counterpart to it.
  lua::Module("UnitCommonInterface")
      .Static("StringToHash", &F::StringToHash)
      .Static("SetAnimParamB", &F::SetAnimParamB)
      .Static("SetAnimParamI", &F::SetAnimParamI)
      .Static("SetAnimParamF", &F::SetAnimParamF)
      .Static("SetAnimHashParamB", &F::SetAnimHashParamB)
      .Static("SetAnimHashParamI", &F::SetAnimHashParamI)
      .Static("SetAnimHashParamF", &F::SetAnimHashParamF)
      .Static("PlayMixAnim", &F::PlayMixAnim)
      .Static("SetAimIKOffset", &F::SetAimIKOffset)
      .Static("DisableIK", &F::DisableIK)
      .Static("Stand", &F::Stand)
      .Static("Crouch", &F::Crouch)
      .Static("Crawl", &F::Crawl)
      .Static("Jump", &F::Jump)
      .Static("ResetFightState", &F::ResetFightState)
      .Static("AutoExitFightState", &F::AutoExitFightState)
      .Static("EnterBuffFightState", &F::EnterBuffFightState)
      .Static("ExitBuffFightState", &F::ExitBuffFightState)
      .Static("DisableLocalCharacterMove", &F::DisableLocalCharacterMove)
      .Static("DisableLocalCharacterFastMove", &F::DisableLocalCharacterFastMove)
      .Static("GetPositionToMainActorDis",
              [](SceneObject& object) { return F::GetPositionToMainActorDis(object); })
      .Static("GetPositionToMainActorDis",
              [](Vector position) { return F::GetPositionToMainActorDis(position); })
      .Static("GetPositionToMainActorDir",
              [](int range, SceneObject& object) { return F::GetPositionToMainActorDir(range, object); })
      .Static("GetPositionToMainActorDir",
              [](int range, Vector position) { return F::GetPositionToMainActorDir(range, position); })
      .Static("GetPositionToMainActorDir", [](int, lua::Value) { return kZero; });

  // RoleId is bound by its address, so scripts reach the variable itself and not a value taken at
  // binding time.
  lua::Module("UserInfo")
      .StaticField("RoleId", &UserInfo::RoleId)
      .Static("UpdateRoleId", &UserInfo::UpdateRoleId);
}

}  // namespace

void BindUnitManager() {
  BindRegistry();
  BindMonitors();
  BindFacade();
}

}  // namespace qx
