/*
 * Lets scripts change scenes and stream the world in. Both ways of switching first clear the
 * active map name and then hand over to the scene manager. PrepearInitSubScenes sets that name
 * again and starts streaming, so scripts call it after a switch and not before, or the switch
 * would wipe the name.
 */
#include "script/lua_game_scene_switcher.h"

#include "core/log_subsystem.h"
#include "core/scenes/game_scene_manager.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// Taking the target as a template argument turns each scene function into one that scripts call
// without arguments, with a default context.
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

void LuaGameSceneSwitcher::LeaveMap() { SubSceneManager::ActivedMapName.clear(); }

void LuaGameSceneSwitcher::PrepearInitSubScenes(std::string mapName, Vector3 dir, Vector3 pos,
                                                ArenaSceneOnActiveEventHandler onActive) {
  LogSubsystem::LogWarning("PrepearInitSubScenes Pos: {}", pos);
  // A refused entry leaves the map that streams as it was.
  if (!SubSceneManager::MayEnterAt(pos)) return;
  // The name is set before streaming is requested, so it is already in place if the callback runs
  // at once.
  SubSceneManager::ActivedMapName = std::move(mapName);
  // Scripts pass the direction first and the streamer takes the position first; both are Vector3,
  // so a swap would still compile. The callback ignores the position it is handed and reports the
  // requested one: a y of 10 over ground at 12.5 gives 12.5, over ground at 8 it stays 10.
  SubSceneManager::PrepearInitSubScenes(pos, dir, [pos, onActive](Vector3, float height) {
    onActive({pos.x, std::max(pos.y, height), pos.z});
  });
}

void BindGameSceneSwitcher() {
  using Scenes = GameSceneManager;
  using Streamer = SubSceneManager;
  // Some script names differ from the host functions behind them, such as ArenaSubSceneIsLoaded
  // for IsSubSceneLoaded.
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
      .Static("PrepearInitSubScenes", &LuaGameSceneSwitcher::PrepearInitSubScenes)
      .Static("IsSubScenesResetNeedLoading", &Streamer::IsSubScenesResetNeedLoading)
      .Static("ArenaSubSceneIsLoaded", &Streamer::IsSubSceneLoaded)
      .Static("SampleSubSceneHeight", &Streamer::SampleSubSceneTerrainHeight)
      .Static("SampleSubSceneMoveHeight",
              [](Vector3 pos) { return SubSceneManagerExtension::SampleSubSceneMoveHeight(pos, 0); })
      .Static("ServerToClientPosition", &Streamer::ServerToClientPosition)
      .Static("ClientToServerPosition", &Streamer::ClientToServerPosition);
}

}  // namespace qx
