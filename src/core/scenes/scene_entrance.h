#pragma once

#include "core/scenes/scene_events.h"

namespace qx {

struct SceneEntranceInfo {
  TargetSceneType PreviousType = TargetSceneType::None;
  std::string PreviousSceneName;
  TargetSceneType CurrentType = TargetSceneType::None;
  std::string CurrentSceneName;  // That of the loading scene, whose start made the entrance.
  SwitchContext Context;
};

// The client's own set-up and teardown for one kind of scene. It lives from the start of its switch to the
// start of the next.
class SceneEntrance {
 public:
  virtual ~SceneEntrance() = default;
  virtual void LoadingOnStartJoin() {}
  virtual void RealitySceneOnJoined() {}
  virtual void OnMain() {}
  virtual void LoadingUIOEntrance(Handle<SceneObject> /*loading_screen*/) {}
  virtual void LoadingUIOnDestory() {}
  virtual void OnDestroy() {}

  SceneEntranceInfo CurrentEntranceInfo;
};

// Turns the events of a switch into the steps of its entrance.
class SceneEntranceProcessor : public IGameSceneEventReceiver {
 public:
  void SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene,
                           const SwitchContext& context) override;
  void SceneLoadingEvent(LoadEventSceneType, float, const std::string&, const SwitchContext&) override {}
  void SceneLoadedCompleteEvent(LoadEventSceneType type, bool, const std::string&,
                                const SwitchContext&) override;
  void LoadingUIOnEntrance(Handle<SceneObject> loading_screen) override;
  void LoadingUIOnDestory() override;

  std::unique_ptr<SceneEntrance> CurrentEntrance;

 private:
  void NewEntrance(const std::string& scene, const SwitchContext& context);
};

}  // namespace qx
