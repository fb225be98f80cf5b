#pragma once

#include "core/scenes/scene_events.h"

namespace qx {

// Every change of the main scene: the loading scene replaces all that is loaded, and the target is added to
// it. A request abandons the switch that is under way.
class GameSceneManager {
 public:
  using Type = TargetSceneType;
  static void EnterScene(std::string scene, Type type, SwitchContext context = {});
  static void EnterStartScene(SwitchContext context = {}) {
    EnterScene("Scenes/StartScene", Type::LoginScene, context);
  }
  static void EnterLoginScene(SwitchContext context = {}) {
    EnterScene("SceneCore/LoginScene", Type::LoginScene, context);
  }
  static void EnterCreateRoleScene(SwitchContext context = {}) {
    EnterScene("SceneCore/CreateRoleScene", Type::CreateRoleScene, context);
  }
  static void EnterDepotScene(SwitchContext context = {}) {
    EnterScene("Scenes/DaTing", Type::DepotScene, context);
  }
  static void EnterArenaScene(SwitchContext context = {}) {
    EnterScene("Scenes/GameWorld/Gamemap/Game", Type::ArenaScene, context);
  }
  static void EnterUpdateScene(SwitchContext context = {}) {
    EnterScene("Scenes/UpdateLoading", Type::UpdateScene, context);
  }

  // Receivers are told in order, after the scene entrances. Each must remove itself before it goes.
  static void AddSceneEventReceiver(IGameSceneEventReceiver& receiver);
  static void RemoveSceneEventReceiver(IGameSceneEventReceiver& receiver);
  static bool IsVaild();

  // The scripts own the loading screen, and report it here.
  static void LoadingUIOnEntrance(Handle<SceneObject> loading_screen);
  static void LoadingUIOnDestory();

  // Set once the receivers know that a target's load has ended, whether or not it succeeded.
  static inline Type CurrentSceneType = Type::None;
};

}  // namespace qx
