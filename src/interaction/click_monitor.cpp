/*
 * Finds which registered receiver was tapped in the world and calls it. The static functions keep
 * one monitor object and its list of receivers; Update drops dead receivers, casts the ray and
 * compares what it hit with that list. Registering creates the monitor when needed, so Init
 * matters only for the length of the ray.
 */
#include "interaction/click_monitor.h"

#include "camera_input/camera/camera_misc.h"
#include "core/game_layer.h"
#include "engine/canvas/ui_events.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Every layer but the one that rays ignore.
constexpr LayerMask kClickLayers = ~MaskOf(GameLayer::LAYER_IGNORE_RAYCAST);

// The receiver nearest to the collider's object, on it or above it.
ObjectOnClickInterface* ReceiverOf(SceneObject* object) {
  // The interface is not itself a component, so each component is cross-cast to it. The first
  // match ends the climb: an unregistered receiver on the hit object hides a registered one on its
  // parent.
  for (; object; object = object->Parent().Get()) {
    for (const auto& component : object->Components()) {
      if (auto* receiver = dynamic_cast<ObjectOnClickInterface*>(component.get())) return receiver;
    }
  }
  return nullptr;
}

}  // namespace

QX_TYPE(ObjectOnClickMonitor, Component) {
  type.Field("MonitorDistance", &ObjectOnClickMonitor::MonitorDistance);
}

void ObjectOnClickMonitor::Init(float monitorDis) {
  OnCreateClickMonitor();
  _instance->MonitorDistance = monitorDis;
}

void ObjectOnClickMonitor::OnCreateClickMonitor() {
  if (_instance) return;
  _instance = SceneObject::Create(kObjectName).AddComponent<ObjectOnClickMonitor>();
}

void ObjectOnClickMonitor::UnInit() {
  if (!_instance) return;
  _instance->Object().Destroy();
  // Cleared here and not left to the destruction, so that the next Init or registration makes a
  // new monitor.
  _instance = nullptr;
}

void ObjectOnClickMonitor::AddClieckMonitor(Handle<ObjectOnClickInterface> onClickMonitor) {
  // A monitor created here has the default distance of 100 until Init sets another.
  OnCreateClickMonitor();
  auto& receivers = _instance->CurrentReceiverOnClick;
  if (onClickMonitor && std::ranges::find(receivers, onClickMonitor) == receivers.end())
    receivers.push_back(onClickMonitor);
}

void ObjectOnClickMonitor::RemoveClieckMonitor(Handle<ObjectOnClickInterface> onClickMonitor) {
  if (!_instance) return;
  std::erase(_instance->CurrentReceiverOnClick, onClickMonitor);
}

void ObjectOnClickMonitor::Update() {
  // With nobody registered, no input is read and no ray is cast.
  if (CurrentReceiverOnClick.empty()) return;
  std::erase_if(CurrentReceiverOnClick, [](const auto& receiver) { return !receiver; });
  // The press belongs to the user interface when it lands on a widget.
  if (!Input::WasMousePressed(0) || UiEvents::ObjectUnder(0)) return;

  const Handle<Camera> camera = CameraMisc::GetCachedCamera();
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
  const std::optional<RaycastHit> hit = Physics::Raycast(ray, MonitorDistance, kClickLayers);
  if (!hit || !hit->collider) return;
  ObjectOnClickInterface* receiver = ReceiverOf(&hit->collider->Object());
  if (!receiver) return;
  // A copy, since a receiver may unregister itself when it is called.
  const auto receivers = CurrentReceiverOnClick;
  for (const auto& registered : receivers) {
    // The handle is tested again because an earlier OnClick in this loop may have destroyed the
    // object behind it.
    if (registered && registered.Get() == receiver) registered->OnClick();
  }
}

}  // namespace qx
