#include "script/lua_game_scene_switcher.h"

#include "core/log_subsystem.h"
#include "core/scenes/game_scene_manager.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

template <void (*Enter)(SwitchContext)>
void Switch() {
  LuaGameSceneSwitcher::LeaveMap();
  Enter({});
}

void EnterScene(std::string sceneName, TargetSceneType targetType) {
  LuaGameSceneSwitcher::LeaveMap();
  GameSceneManager::EnterScene(std::move(sceneName), targetType);
}

}  // namespace

void LuaGameSceneSwitcher::LeaveMap() {
  // TODO(world): SubSceneManager::ActivedMapName.clear();
}

void LuaGameSceneSwitcher::PrepearInitSubScenes(std::string /*mapName*/, Vector3 /*dir*/, Vector3 pos,
                                                ArenaSceneOnActiveEventHandler /*onActive*/) {
  LogSubsystem::LogWarning("PrepearInitSubScenes Pos: {:.1f}", pos);
  // TODO(world): set ActivedMapName, then SubSceneManager::PrepearInitSubScenes with a completion that calls
  // onActive
}

void BindGameSceneSwitcher() {
  using Scenes = GameSceneManager;
  // TODO(world): IsSubScenesResetNeedLoading, ArenaSubSceneIsLoaded, SampleSubSceneHeight,
  // SampleSubSceneMoveHeight, ServerToClientPosition and ClientToServerPosition
  lua::Class<LuaGameSceneSwitcher>("LuaGameSceneSwitcher")
      .New<>()
      .Static("LoadingUIOnEntrance", &Scenes::LoadingUIOnEntrance)
      .Static("LoadingUIOnDestroy", &Scenes::LoadingUIOnDestory)
      .Static("EnterScene", EnterScene)
      .Static("EnterLoginScene", Switch<Scenes::EnterLoginScene>)
      .Static("EnterCreateRoleScene", Switch<Scenes::EnterCreateRoleScene>)
      .Static("EnterDepotScene", Switch<Scenes::EnterDepotScene>)
      .Static("EnterArenaScene", Switch<Scenes::EnterArenaScene>)
      .Static("EnterUpdateScene", Switch<Scenes::EnterUpdateScene>)
      .Static("PrepearInitSubScenes", &LuaGameSceneSwitcher::PrepearInitSubScenes);
}

}  // namespace qx
