/*
 * Makes its object persistent, finds the two children by name and switches both to OpenDebug's
 * value. DebugManager can switch them again later, but it uses the handles that OnStart fills, so
 * OnStart must come first.
 */
#include "core/debug/debug_console_manager.h"

#include "core/scene_object_helper.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(DebugConsoleManager, Component) { type.Field("OpenDebug", &DebugConsoleManager::OpenDebug); }

void DebugConsoleManager::OnStart() {
  Object().MakePersistent();
  RemoteDebugServer = SceneObjectHelper::GetSceneObject(Object(), "RemoteDebugServer");
  ConsoleObject = SceneObjectHelper::GetSceneObject(Object(), "Console");
  DebugManager(OpenDebug);
}

void DebugConsoleManager::DebugManager(bool open_debug) {
  SceneObjectHelper::SetSceneObjectActive(RemoteDebugServer, open_debug);
  SceneObjectHelper::SetSceneObjectActive(ConsoleObject, open_debug);
}

}  // namespace qx
