#pragma once

#include "engine/scene/component.h"

namespace qx {

// A world object that reacts to a tap on it. Whoever implements it is a component, found on the collider that
// was hit or on an object above it.
class ObjectOnClickInterface {
 public:
  virtual void OnClick() = 0;
};

// Casts a ray under each fresh press of the primary pointer that the user interface does not take, and tells
// the registered receiver that owns the collider hit. There is at most one monitor, on its own object.
class ObjectOnClickMonitor : public Component {
 public:
  static constexpr const char* kObjectName = "_ObjectOnClickMonitor_";

  // Creates the monitor if there is none; an existing one only takes the new distance.
  static void Init(float monitorDis);
  static void OnCreateClickMonitor();
  // Drops the monitor, and with it every registered receiver.
  static void UnInit();
  // Each receiver is registered once.
  static void AddClieckMonitor(Handle<ObjectOnClickInterface> onClickMonitor);
  static void RemoveClieckMonitor(Handle<ObjectOnClickInterface> onClickMonitor);
  static ObjectOnClickMonitor* Instance() { return _instance.Get(); }

  void Update() override;

  float MonitorDistance = 100;  // Metres of the click ray.
  std::vector<Handle<ObjectOnClickInterface>> CurrentReceiverOnClick;

 private:
  static inline Handle<ObjectOnClickMonitor> _instance;
};

}  // namespace qx
