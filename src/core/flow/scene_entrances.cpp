/*
 * Gives each supported target scene an entrance object and drives it from the load events. When
 * the loading scene starts to load, the processor ends the previous entrance, makes the next and
 * calls LoadingOnStartJoin. When the real scene has loaded, RealitySceneOnJoined runs and then
 * OnMain. The loading screen's coming and going are passed to the same entrance. While there is no
 * entrance, these later events do nothing.
 */
#include "audio_fx/audio_player.h"
#include "building/build_manager.h"
#include "core/log_subsystem.h"
#include "core/scenes/scene_entrance.h"
#include "render/settings/engine_render_settings.h"

namespace qx {
namespace {

class LoginSceneEntrance : public SceneEntrance {};
class UpdateSceneEntrance : public SceneEntrance {};

class CreateRoleSceneEntrance : public SceneEntrance {
  void OnMain() override { EngineRenderSettings::IsInArena = false; }
};

// Inherits OnMain, so the depot clears IsInArena as well. Its music is asked for as soon as
// loading starts, not just when the loading screen goes.
class DepotSceneEntrance : public CreateRoleSceneEntrance {
  void LoadingOnStartJoin() override { AudioPlayer::PlaySceneBGM(TargetSceneType::DepotScene); }
};

class ArenaSceneEntrance : public SceneEntrance {
  void OnDestroy() override { BuildManager::Instance().Destroy(); }
};

std::unique_ptr<SceneEntrance> MakeEntrance(TargetSceneType type) {
  switch (type) {
    case TargetSceneType::LoginScene:
      return std::make_unique<LoginSceneEntrance>();
    case TargetSceneType::CreateRoleScene:
      return std::make_unique<CreateRoleSceneEntrance>();
    case TargetSceneType::DepotScene:
      return std::make_unique<DepotSceneEntrance>();
    case TargetSceneType::ArenaScene:
      return std::make_unique<ArenaSceneEntrance>();
    case TargetSceneType::UpdateScene:
      return std::make_unique<UpdateSceneEntrance>();
    default:
      return nullptr;
  }
}

}  // namespace

void SceneEntranceProcessor::NewEntrance(const std::string& scene, const SwitchContext& context) {
  SceneEntranceInfo before;
  // The move leaves CurrentEntrance null while the old entrance cleans up. Its info is copied
  // first, because the old object is gone at the end of this block, before its successor is made.
  if (const auto previous = std::move(CurrentEntrance)) {
    before = previous->CurrentEntranceInfo;
    previous->OnDestroy();
  }
  CurrentEntrance = MakeEntrance(context->TargetType);
  // An unsupported type leaves no entrance at all, so the rest of this switch passes without
  // entrance calls.
  if (!CurrentEntrance) return LogSubsystem::LogError("invalid scene type");
  // The scene being left comes first and the one being entered after it: from login to arena,
  // LoginScene leads and ArenaScene is third. On the first switch the leading pair holds its
  // defaults.
  CurrentEntrance->CurrentEntranceInfo = {before.CurrentType, before.CurrentSceneName, context->TargetType,
                                          scene, context};
}

void SceneEntranceProcessor::SceneStartLoadEvent(LoadEventSceneType type, const std::string& scene,
                                                 const SwitchContext& context) {
  // The real scene's own start is ignored, so it keeps the entrance that was made for the loading
  // scene.
  if (type != LoadEventSceneType::LoadingScene) return;
  NewEntrance(scene, context);
  if (!CurrentEntrance) return;
  AudioPlayerListener::Instance().Reset();
  CurrentEntrance->LoadingOnStartJoin();
}

void SceneEntranceProcessor::SceneLoadedCompleteEvent(LoadEventSceneType type, bool, const std::string&,
                                                      const SwitchContext&) {
  if (type != LoadEventSceneType::RealityScene || !CurrentEntrance) return;
  CurrentEntrance->RealitySceneOnJoined();
  CurrentEntrance->OnMain();
}

void SceneEntranceProcessor::LoadingUIOnEntrance(Handle<SceneObject> loading_screen) {
  if (CurrentEntrance) CurrentEntrance->LoadingUIOEntrance(loading_screen);
}

void SceneEntranceProcessor::LoadingUIOnDestory() {
  if (!CurrentEntrance) return;
  AudioPlayer::PlaySceneBGM(CurrentEntrance->CurrentEntranceInfo.CurrentType);
  CurrentEntrance->LoadingUIOnDestory();
}

}  // namespace qx
