#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/bonfire_node_point.h"
#include "interaction/bonfire_unit_component.h"
#include "interaction/click_monitor.h"

namespace qx {
namespace {

// Scripts register components of their own making, which must take clicks.
Handle<ObjectOnClickInterface> Receiver(Component& component) {
  auto* receiver = dynamic_cast<ObjectOnClickInterface*>(&component);
  if (!receiver) throw Error("{} does not take clicks", component.Type().name);
  return receiver;
}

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

void BindBonfires() {
  using Ripe = BonfireRipeOrderTransData;
  lua::Class<Ripe>("BonfireRipeOrderTransData")
      .New<Handle<SceneObject>, int>()
      .Field("RipeOrderTransform", &Ripe::RipeOrderTransform)
      .Field("RipeOrderIndex", &Ripe::RipeOrderIndex);
  using Bonfire = BonfireUnitComponent;
  lua::Class<Bonfire, UnitComponentBase>("BonfireUnitComponent")
      .Method("AddBonfireItem", &Bonfire::AddBonfireItem)
      .Method("RemoveBonfireItem", &Bonfire::RemoveBonfireItem)
      .Method("SetOrderRipeChangeCallBack", &Bonfire::SetOrderRipeChangeCallBack)
      .Method("GetRipeOrderTransList", &Bonfire::GetRipeOrderTransList)
      .Method("OnBonfireGetBtnClick", &Bonfire::OnBonfireGetBtnClick)
      .Method("EnableClickMonitor", &Bonfire::EnableClickMonitor)
      .Method("DisableClickMonitor", &Bonfire::DisableClickMonitor)
      .Method("GetEmptyIndex", &Bonfire::GetEmptyIndex);
  lua::Class<BonfireNodePoint, Component>("BonfireNodePoint")
      .Method("GetBonfireItem", &BonfireNodePoint::GetBonfireItem)
      .Method("BonfireNodeIsRipe", &BonfireNodePoint::BonfireNodeIsRipe);
  lua::Class<BonfireItem, Component>("BonfireItem")
      .Method("OnClick", &BonfireItem::OnClick)
      .Field("mBonfireObjID", &BonfireItem::mBonfireObjID)
      .Field("mCurrentIndex", &BonfireItem::mCurrentIndex);
}

}  // namespace

void RegisterWorkbench() {
  BindClicks();
  BindBonfires();
}

}  // namespace qx
