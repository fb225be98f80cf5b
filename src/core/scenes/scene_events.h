/*
 * Defines what a scene switch and its followers exchange: the kinds of target scene, the two load
 * phases, a shared context and the receiver interface. The three load events carry both phase and
 * scene name, so one receiver can tell the loading scene's events from the target's.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/handle.h"

namespace qx {

class SceneObject;

enum class TargetSceneType { None, LoginScene, CreateRoleScene, DepotScene, ArenaScene, UpdateScene };
// The two loads of one switch.
enum class LoadEventSceneType { LoadingScene = 1, RealityScene };

// Travels with one switch, through both loads and every event.
struct SwitchSceneContext {
  TargetSceneType TargetType = TargetSceneType::None;
};
using SwitchContext = std::shared_ptr<SwitchSceneContext>;

class IGameSceneEventReceiver {
 public:
  virtual ~IGameSceneEventReceiver() = default;
  virtual void SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene,
                                   const SwitchContext& context) = 0;
  virtual void SceneLoadingEvent(LoadEventSceneType type, float progress, const std::string& scene,
                                 const SwitchContext& context) = 0;
  // Failures end here too, with success false.
  virtual void SceneLoadedCompleteEvent(LoadEventSceneType type, bool success, const std::string& scene,
                                        const SwitchContext& context) = 0;
  virtual void LoadingUIOnEntrance(Handle<SceneObject> loading_screen) = 0;
  virtual void LoadingUIOnDestory() = 0;
};

}  // namespace qx
