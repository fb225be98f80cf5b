#include "script/proxies/game_scene_proxy.h"

#include "core/log_subsystem.h"
#include "core/scenes/game_scene_manager.h"

namespace qx {
namespace {

void Forward(std::string_view event, FunctionRef<void()> call) {
  try {
    call();
  } catch (const std::exception& error) {
    LogSubsystem::LogError("{} Expcetion - {}", event, error.what());
    throw;
  }
}

TargetSceneType TargetOf(const SwitchContext& context) {
  if (!context) throw Error("the switch has no context");
  return context->TargetType;
}

}  // namespace

void LuaGameSceneProxy::OnInitProxy() {
  if (!IsValid()) return;
  LuaProxy::OnInitProxy();
  GameSceneManager::AddSceneEventReceiver(*this);
}

void LuaGameSceneProxy::OnDestroyProxy() {
  if (IsValid()) GameSceneManager::RemoveSceneEventReceiver(*this);
}

void LuaGameSceneProxy::SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene,
                                            const SwitchContext& context) {
  Forward("SceneStartLoadEvent", [&] { SceneStartLoadEventFunction(type, scene, TargetOf(context)); });
}

void LuaGameSceneProxy::SceneLoadingEvent(LoadEventSceneType type, float progress, const std::string& scene,
                                          const SwitchContext& context) {
  Forward("SceneLoadingEvent", [&] { SceneLoadingEventFunction(type, progress, scene, TargetOf(context)); });
}

void LuaGameSceneProxy::SceneLoadedCompleteEvent(LoadEventSceneType type, bool success,
                                                 const std::string& scene, const SwitchContext& context) {
  Forward("SceneLoadedCompleteEvent",
          [&] { SceneLoadedCompleteEventFunction(type, success, scene, TargetOf(context)); });
}

void LuaGameSceneProxy::LoadingUIOnEntrance(Handle<SceneObject> loading_screen) {
  Forward("LoadingUIOnEntrance", [&] { LoadingUIOnEntranceFunction(loading_screen); });
}

void LuaGameSceneProxy::LoadingUIOnDestory() {
  Forward("LoadingUIOnDestory", [&] { LoadingUIOnDestoryFunction(); });
}

}  // namespace qx
