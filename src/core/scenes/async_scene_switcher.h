#pragma once

#include "core/scenes/scene_events.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace qx {

class SceneLoader;

// Drives the two loads of a switch. A handler's error is logged, and the switch goes on.
class AsyncSceneSwitcher : public Component {
 public:
  static AsyncSceneSwitcher& SwitcherInstance();
  static bool IsVaild();
  // The loading scene's start, and its progress 0, are reported within the call.
  void LoadLoadSceneByName(std::string scene, SwitchContext context);

  void Update() override;
  void OnDestroy() override { Cancel(); }

  Event<> CollectionUnloadUnusedAssetsEventHandler;
  Event<LoadEventSceneType, const std::string&, const SwitchContext&> StartLoadEventHandler;
  Event<LoadEventSceneType, float, const std::string&, const SwitchContext&> LoadingEventHandler;
  Event<LoadEventSceneType, bool, const std::string&, const SwitchContext&> CompleteEventHandler;
  // Holds the target scene back while it answers true.
  Callback<bool()> RealitySceneInterrupt;

 private:
  struct PreloadRealitySceneInfo {
    std::string SceneName;
    SwitchContext Contexts;
  };

  void Load(LoadEventSceneType type, const PreloadRealitySceneInfo& target);
  void Cancel();

  std::shared_ptr<SceneLoader> loader_;
  std::optional<PreloadRealitySceneInfo> PreloadRealityScene;
};

}  // namespace qx
