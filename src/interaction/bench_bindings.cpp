/*
 * Publishes the click monitor, the bonfire classes and the workbench classes to Lua, so that
 * scripts can create, call and read them by name. Three functions in the unnamed namespace each
 * cover one area, and RegisterWorkbench, which RegisterInteraction calls, runs them in turn.
 * Nothing here keeps state: each chain ties a quoted script name to a C++ member. Most entries
 * bind the member directly, while those for adding and removing a click receiver first convert the
 * component that a script passes.
 */
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/bonfire_node_point.h"
#include "interaction/bonfire_unit_component.h"
#include "interaction/click_monitor.h"
#include "interaction/workbench/workbench_distance_check.h"
#include "interaction/workbench/workbench_manger.h"
#include "interaction/workbench/workbench_model_on_click.h"
#include "interaction/workbench/workbench_order_timer.h"
#include "interaction/workbench/workbench_unit_component.h"

namespace qx {
namespace {

// Scripts register components of their own making, which must take clicks.
Handle<ObjectOnClickInterface> Receiver(Component& component) {
  // This is a cast across the hierarchy: a receiver such as BonfireItem inherits Component and
  // ObjectOnClickInterface side by side, so only a run-time check can get from one to the other.
  auto* receiver = dynamic_cast<ObjectOnClickInterface*>(&component);
  // A component without the interface ends the call here with its type's name, before the monitor
  // sees a null receiver.
  if (!receiver) throw Error("{} does not take clicks", component.Type().name);
  return receiver;
}

// The quoted names are the ones scripts use, spelling included, and they are independent of the
// C++ names. Changing "AddClieckMonitor" here breaks each script that calls it, even though the
// C++ side still builds.
void BindClicks() {
  using Monitor = ObjectOnClickMonitor;
  lua::Class<Monitor, Component>("ObjectOnClickMonitor")
      .Static("Init", &Monitor::Init)
      .Static("OnCreateClickMonitor", &Monitor::OnCreateClickMonitor)
      .Static("UnInit", &Monitor::UnInit)
      .Static("AddClieckMonitor", [](Component& receiver) { Monitor::AddClieckMonitor(Receiver(receiver)); })
      .Static("RemoveClieckMonitor",
              [](Component& receiver) { Monitor::RemoveClieckMonitor(Receiver(receiver)); })
      .StaticProperty("_instance", [] { return Handle(Monitor::Instance()); });
}

// Scripts work with a bonfire through its unit component. The visual that holds the slots is not
// bound here, and the slot and item classes offer only a few members.
void BindBonfires() {
  using Ripe = BonfireRipeOrderTransData;
  // A script builds one from the object and then the slot number, the same order in which
  // GetRipeOrderTransList fills its records.
  lua::Class<Ripe>("BonfireRipeOrderTransData")
      .New<Handle<SceneObject>, int>()
      .Field("RipeOrderTransform", &Ripe::RipeOrderTransform)
      .Field("RipeOrderIndex", &Ripe::RipeOrderIndex);
  using Bonfire = BonfireUnitComponent;
  // GetRipeOrderTransList and GetEmptyIndex return nothing to the script. They take a function and
  // hand it the answer, because the visual that knows it is fetched asynchronously.
  lua::Class<Bonfire, UnitComponentBase>("BonfireUnitComponent")
      .Method("AddBonfireItem", &Bonfire::AddBonfireItem)
      .Method("RemoveBonfireItem", &Bonfire::RemoveBonfireItem)
      .Method("SetOrderRipeChangeCallBack", &Bonfire::SetOrderRipeChangeCallBack)
      .Method("GetRipeOrderTransList", &Bonfire::GetRipeOrderTransList)
      .Method("OnBonfireGetBtnClick", &Bonfire::OnBonfireGetBtnClick)
      .Method("EnableClickMonitor", &Bonfire::EnableClickMonitor)
      .Method("DisableClickMonitor", &Bonfire::DisableClickMonitor)
      .Method("GetEmptyIndex", &Bonfire::GetEmptyIndex);
  // Only questions are bound. Filling and clearing a slot goes through BonfireUnitComponent, which
  // also shows and hides the slot's object.
  lua::Class<BonfireNodePoint, Component>("BonfireNodePoint")
      .Method("GetBonfireItem", &BonfireNodePoint::GetBonfireItem)
      .Method("BonfireNodeIsRipe", &BonfireNodePoint::BonfireNodeIsRipe);
  // OnClick reports whatever these two fields hold at that moment, so a script that calls it gets
  // the same event as a tap on the food.
  lua::Class<BonfireItem, Component>("BonfireItem")
      .Method("OnClick", &BonfireItem::OnClick)
      .Field("mBonfireObjID", &BonfireItem::mBonfireObjID)
      .Field("mCurrentIndex", &BonfireItem::mCurrentIndex);
}

void BindBenches() {
  // The names are paired with the values by hand, so a new enumerator stays unknown to scripts
  // until it gets an entry here.
  lua::Enum<E_WorkbenchAnimState>("E_WorkbenchAnimState", {{"Idle", E_WorkbenchAnimState::Idle},
                                                           {"Working", E_WorkbenchAnimState::Working},
                                                           {"None", E_WorkbenchAnimState::None}});
  lua::Class<WorkBenchUnitComponent, UnitComponentBase>("WorkBenchUnitComponent")
      .Method("OnChangeWorkAnim", &WorkBenchUnitComponent::OnChangeWorkAnim);
  lua::Class<WorkbenchBoxEffect, Component>("WorkbenchBoxEffect")
      .Method("PlayFinishedEffect", &WorkbenchBoxEffect::PlayFinishedEffect)
      .Method("PlayGetEffect", &WorkbenchBoxEffect::PlayGetEffect);

  using Check = WorkbenchDistanceCheck;
  lua::Class<Check, Component>("WorkbenchDistanceCheck")
      .Method("InitDistance", &Check::InitDistance)
      .Method("SetBoxUnitTrans", &Check::SetBoxUnitTrans)
      .Method("Reset", &Check::Reset)
      .Method("PlayShowAnimation", &Check::PlayShowAnimation)
      .Method("IsCanShowTag", &Check::IsCanShowTag)
      .Static("GetDetectLayer", &Check::GetDetectLayer);

  using Manager = WorkbenchManger;
  // Bound as a module, not a class: scripts get functions to call on the name itself, with no
  // constructor and no base.
  lua::Module("WorkbenchManger")
      .Static("EnterWorkbench", &Manager::EnterWorkbench)
      .Static("ExitWorkbench", &Manager::ExitWorkbench)
      .Static("ReloadTipsUIData", &Manager::ReloadTipsUIData)
      .Static("OrderFinishedGetBoxState", &Manager::OrderFinishedGetBoxState)
      .Static("CameraCullingMask", &Manager::CameraCullingMask)
      .Static("SetTextAlignment", &Manager::SetTextAlignment);
  using Data = WorkbenchTransData;
  // The constructor's arguments are an object, a string, an integer and a callback, in that order.
  lua::Class<Data>("WorkbenchTransData")
      .New<Handle<SceneObject>, std::string, int, VoidFunctionCallback>()
      .Field("m_Transform", &Data::m_Transform)
      .Field("m_MateDataID", &Data::m_MateDataID)
      .Field("m_Guid", &Data::m_Guid)
      .Field("mCallback", &Data::mCallback);

  using Timer = WorkbenchOrderTimer;
  // Count is bound as a property, so scripts read it without a call, unlike the methods above it.
  lua::Class<Timer, Component>("WorkbenchOrderTimer")
      .Method("OpenUpdate", &Timer::OpenUpdate)
      .Method("CloseUpdate", &Timer::CloseUpdate)
      .Method("AddData", &Timer::AddData)
      .Method("Remove", &Timer::Remove)
      .Property("Count", &Timer::Count);
}

}  // namespace

void RegisterWorkbench() {
  BindClicks();
  BindBonfires();
  BindBenches();
}

}  // namespace qx
