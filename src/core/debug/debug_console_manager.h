#pragma once

#include "engine/scene/component.h"

namespace qx {

// Switches the debug tools, which lie on its children "RemoteDebugServer" and "Console".
class DebugConsoleManager : public Component {
 public:
  void OnStart() override;
  void DebugManager(bool open_debug);

  bool OpenDebug = false;  // Until the launcher says otherwise.

 private:
  Handle<SceneObject> RemoteDebugServer, ConsoleObject;
};

}  // namespace qx
