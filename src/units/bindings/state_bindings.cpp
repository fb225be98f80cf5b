/*
 * Gives Lua the enumerations, state records and controllers that units are built on.
 * BindEnumerations fills in the names of each enum and registers it, taking the numbers from the
 * order of the names. BindRecords and BindControllers then bind the classes, some of whose methods
 * take those enums, as ActorProperty does with ActPropDef. The lambdas among them settle
 * overloads, supply defaults and accept arguments that the C++ side has no use for.
 */
#include "engine/lua/binder.h"
#include "units/bindings/bindings.h"
#include "units/state/actor_property.h"
#include "units/state/state_counter.h"
#include "units/sync/aim_sync.h"
#include "units/sync/frame_clock.h"
#include "units/sync/pose_sync.h"
#include "units/unit_base.h"

namespace qx {
namespace {

// For an enumeration that counts up from 0.
template <class Enum>
void BindCountingEnum(std::string_view name, std::initializer_list<const char*> enumerators) {
  // A name's number is its place in the list, so the names must stand in the order of the C++
  // enumerators with none left out. A name put in the middle moves all the later ones up by one.
  for (const char* enumerator : enumerators) {
    // This refers to the type's own list, so the names are still there for the lua::Enum call
    // below, which is given just the script name. The list has to be empty at the start, because a
    // second run for the same enum would go on counting from where the first stopped.
    auto& named = TypeOf<Enum>().enumerators;
    // The size is read before the entry goes in, so the first name gets 0. For UnitTypeDefine this
    // makes None 0, LocalCharacter 1, RemoteCharacter 2 and WorldUnit 3.
    named.emplace_back(enumerator, named.size());
  }
  lua::Enum<Enum>(name);
}

void BindEnumerations() {
// QX_ACT_PROP_DEFS applies this to its entries, which gives a row of quoted names with a comma
// after each, and a braced list allows the last comma. A property added to that macro reaches
// scripts with no change here.
#define QX_NAME(name) #name,
  BindCountingEnum<ActPropDef>("ActPropDef", {QX_ACT_PROP_DEFS(QX_NAME)});
#undef QX_NAME
  // clang-format off
  BindCountingEnum<ControllerType>("ControllerType", {
      "CT_InValid", "CT_CharactorPlayerCtrl", "CT_SyncCommonMove", "CT_SyncTargetMove", "CT_SyncClimb",
      "CT_SyncPose", "CT_SyncAimPos", "CT_Anim", "CT_UnitSync", "CT_Count"});
  // The closing StateCount gets a number like the others, and being last it equals the number of
  // names before it, here 4. CT_Count above is 9 for the same reason, and the next four lists end
  // in such a name too. A new state therefore goes in before it.
  BindCountingEnum<StateType>("UnitStateDefine.StateType", {
      "MoveState", "MoveBehaviorState", "BodyState", "PoseState", "StateCount"});
  // Numbers from this list and the next can't be exchanged, even where the names agree. Jump
  // happens to be 10 in both, but Climb is 14 here and 12 in MoveBehaviorType.
  BindCountingEnum<MoveStateType>("UnitStateDefine.MoveStateType", {
      "Idel", "Walk", "Run", "Foward", "Back", "RotLeft", "RotRight", "ShiftLeft", "ShiftRight",
      "PreJump", "Jump", "OnGround", "LandOnGroundLock", "IgnoreSendJumpMsg",
      "Climb", "ClimbTakingOn", "ClimbTakingOff",
      "MoveAcc", "MoveUnif", "MoveDec", "ShiftAcc", "ShiftUnif", "ShiftDec", "InWater", "Swiming", "Max"});
  BindCountingEnum<MoveBehaviorType>("UnitStateDefine.MoveBehaviorType", {
      "Empty", "StandIdle", "SquatIdle", "GrovelIDle", "StandWalk", "StandRun", "StandQuickRun", "SquatWalk",
      "SquatRun", "GrovelWalk", "Jump", "Fall", "Climb", "Swimming", "InWaterIdle", "FastJump", "Max"});
  // clang-format on
  BindCountingEnum<BodyStateType>("UnitStateDefine.BodyStateType",
                                  {"Visible", "PreDeath", "Death", "StateCount"});
  BindCountingEnum<PoseStateType>("UnitStateDefine.PoseStateType", {"Stand", "Crouch", "Prone", "Max"});
  BindCountingEnum<UnitTypeDefine>("UnitTypeDefine",
                                   {"None", "LocalCharacter", "RemoteCharacter", "WorldUnit"});
  BindCountingEnum<UnitMonitorNotifyType>("UnitMonitorNotifyType",
                                          {"NewUnit", "RecycleUnit", "PropertyChanged"});
}

void BindRecords() {
  // The calls that take a flag go through lambdas, which fix it as an int for scripts. GetIndex is
  // static in C++, so its lambda takes a record that it doesn't use, and scripts can call it on an
  // object like the rest.
  lua::Class<ActorState>("ActorState")
      .Method("SetActorState", [](ActorState& record, int flag, bool on) { record.SetActorState(flag, on); })
      .Method("IsActorHaveState", [](ActorState& record, int flag) { return record.IsActorHaveState(flag); })
      .Method("SetActorStateSingle", [](ActorState& record, int flag, bool on,
                                        int index) { record.SetActorStateSingle(flag, on, index); })
      .Method("IsActorHaveStateSingle", [](ActorState& record, int flag,
                                           int index) { return record.IsActorHaveStateSingle(flag, index); })
      .Method("GetIndex", [](ActorState&, int flag) { return ActorState::GetIndex(flag); })
      .Method("OnNotice", &ActorState::OnNotice)
      .Method("GetStateRecord", &ActorState::GetStateRecord)
      .Method("GetStateRecordStr", &ActorState::GetStateRecordStr)
      .Method("IsStateClear", &ActorState::IsStateClear)
      .Method("ClearActorState", &ActorState::ClearActorState)
      .Method("AddStateStateOnChangedCallback", &ActorState::AddStateStateOnChangedCallback)
      .Method("RemoveStateStateOnChangedCallback", &ActorState::RemoveStateStateOnChangedCallback)
      .Method("ClearEventCallbackHandler", &ActorState::ClearEventCallbackHandler)
      .Method("Init", &ActorState::Init);

  lua::Class<StateCounter>("StateCounter")
      .Method("UpdateStateCounterMap", &StateCounter::UpdateStateCounterMap)
      .Method("Clear", &StateCounter::Clear)
      .Property("CurrentState", &StateCounter::CurrentState);

  using Notify = std::optional<bool>;
  // SetActorProperty is bound for a float and for a bool. There is no integer form here, although
  // GetActorPropertyI reads one. IsDefValid is static and ignores the object it is called on, and
  // Init accepts up to two integers and drops them.
  lua::Class<ActorProperty>("ActorProperty")
      .Method("SetActorProperty",
              [](ActorProperty& self, ActPropDef id, float value, Notify notify) {
                // Leaving notify out means true, unlike the gravity flag in unit creation, which
                // falls back to false. A script has to pass false itself to turn it off.
                self.SetActorProperty(id, value, notify.value_or(true));
              })
      .Method("SetActorProperty",
              [](ActorProperty& self, ActPropDef id, bool value, Notify notify) {
                self.SetActorProperty(id, value, notify.value_or(true));
              })
      .Method("GetActorPropertyF", &ActorProperty::GetActorPropertyF)
      .Method("GetActorPropertyI", &ActorProperty::GetActorPropertyI)
      .Method("GetActorPropertyB", &ActorProperty::GetActorPropertyB)
      .Method("ModifyActorPropertyF", &ActorProperty::ModifyActorPropertyF)
      .Method("ModifyActorPropertyI", &ActorProperty::ModifyActorPropertyI)
      .Method("IsDefValid", [](ActorProperty&, ActPropDef id) { return ActorProperty::IsDefValid(id); })
      .Method("RegistPropertyChangedCallback", &ActorProperty::RegistPropertyChangedCallback)
      .Method("Init", [](ActorProperty& self, std::optional<int>, std::optional<int>) { self.Init(); })
      .Method("Reset", &ActorProperty::Reset)
      .Method("ResetProperties", &ActorProperty::ResetProperties)
      .Method("TestFillValue", &ActorProperty::TestFillValue);
}

void BindControllers() {
  // The controllers are bound from the base down. SyncController extends ControllerBase, and the
  // pose and aim controllers extend SyncController, so both of them have Stop as well as
  // SetActive.
  lua::Class<ControllerBase>("ControllerBase")
      .Property("Owner", &ControllerBase::Owner)
      .Property("Actived", &ControllerBase::Actived)
      .Method("SetActive", &ControllerBase::SetActive)
      .Method("GetControllerType", &ControllerBase::GetControllerType);
  lua::Class<SyncController, ControllerBase>("SyncController").Method("Stop", &SyncController::Stop);
  lua::Class<SyncPoseController, SyncController>("SyncPoseController")
      .Method("ChangePose", &SyncPoseController::ChangePose)
      .Method("GetPoseStateType", &SyncPoseController::GetPoseStateType);
  lua::Class<SyncAimController, SyncController>("SyncAimController")
      .Method("SetControllerAimPos", &SyncAimController::SetControllerAimPos)
      .Method("GetCurAimDir", &SyncAimController::GetCurAimDir);
  // This one stands outside the controller classes. Scripts get at it through GetFrameExcutor on a
  // unit.
  lua::Class<FrameExcutor>("FrameExcutor").Property("ExcuteFrame", &FrameExcutor::ExcuteFrame);
}

}  // namespace

// RegisterUnits calls this first, so the enumerations are in place before UnitBase binds methods
// that take them, such as GetController with its ControllerType.
void BindUnitStates() {
  BindEnumerations();
  BindRecords();
  BindControllers();
}

}  // namespace qx
