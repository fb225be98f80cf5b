#pragma once

#include "core/scenes/scene_events.h"
#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"

namespace qx {

// Forwards the scene manager's events to the scripts. An error in one is logged, and passed on.
class LuaGameSceneProxy final : public LuaProxy, public IGameSceneEventReceiver {
 public:
  void SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene,
                           const SwitchContext& context) override;
  void SceneLoadingEvent(LoadEventSceneType type, float progress, const std::string& scene,
                         const SwitchContext& context) override;
  void SceneLoadedCompleteEvent(LoadEventSceneType type, bool success, const std::string& scene,
                                const SwitchContext& context) override;
  void LoadingUIOnEntrance(Handle<SceneObject> loading_screen) override;
  void LoadingUIOnDestory() override;

 private:
  std::string_view GetLuaName() const override { return "Scene.GameSceneProxy"; }
  void OnInitProxy() override;
  void OnDestroyProxy() override;

  Function<void(LoadEventSceneType, std::string_view, TargetSceneType)> SceneStartLoadEventFunction{
      this, "SceneStartLoadEvent"};
  Function<void(LoadEventSceneType, float, std::string_view, TargetSceneType)> SceneLoadingEventFunction{
      this, "SceneLoadingEvent"};
  Function<void(LoadEventSceneType, bool, std::string_view, TargetSceneType)>
      SceneLoadedCompleteEventFunction{this, "SceneLoadedCompleteEvent"};
  Function<void(Handle<SceneObject>)> LoadingUIOnEntranceFunction{this, "LoadingUIEntranceEvent"};
  Function<void()> LoadingUIOnDestoryFunction{this, "LoadingUIDestoryEvent"};
  Function<void()> DestoryGameSceneInterfaceFunction{this, "DestoryGameSceneInterface"};
};

}  // namespace qx
