#pragma once

#include "engine/scene/component.h"

namespace qx {

// Starts the inspector when its object is first activated.
class RemoteDebugServerFactory : public Component {
 public:
  static constexpr int kDefaultPort = 12000;

  // Objects that outlast scene loads, for the inspector to list first. They may be reported before it starts.
  static void AddPersistentObject(Handle<SceneObject> object);
  static void RemovePersistentObject(Handle<SceneObject> object);
  // Those that still exist, in order of reporting.
  static const std::vector<Handle<SceneObject>>& PersistentObjects();

  void OnCreate() override;

  int ServerPort = kDefaultPort, BroadcastPort = kDefaultPort;
};

// Reports its object while it is enabled.
class RemoteDebugComp : public Component {
 public:
  void OnEnable() override { RemoteDebugServerFactory::AddPersistentObject(Object()); }
  void OnDisable() override { RemoteDebugServerFactory::RemovePersistentObject(Object()); }
};

}  // namespace qx
