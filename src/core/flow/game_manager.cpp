/*
 * Brings the client up around one persistent component and passes that component's lifecycle
 * events on to its subsystems. StartGameManager creates the object, builds the subsystems and
 * starts the resource update, and only then sets up rendering, audio and avatars. Pause, focus,
 * quit, debug drawing and Clear walk the subsystem list in the order of creation: network, log,
 * timer. The version getters prefer what the SDK reports and fall back to built-in constants.
 */
#include "core/game_manager.h"

#include "audio_fx/audio_player.h"
#include "avatar/avatar_generator.h"
#include "camera_input/camera/camera_controller.h"
#include "core/debug/console_commands.h"
#include "core/game_util.h"
#include "core/global_config.h"
#include "core/log_subsystem.h"
#include "core/services/timer_subsystem.h"
#include "engine/reflection/declare.h"
#include "engine/scene/event_bus.h"
#include "engine/scene/scene.h"
#include "movement/player/local_player_controller.h"
#include "net/net_subsystem.h"
#include "render/settings/render_pipeline.h"
#include "resources/resource_manager.h"
#include "sdk/native_manager.h"
#include "sdk/sdk_info.h"
#include "units/unit_manager.h"
#include "world/tilescene/serializer_handler.h"

namespace qx {
namespace {

constexpr const char *kBuiltInGameVersion = "1.8.5", *kBuiltInCodeVersion = "818710";

}  // namespace

QX_TYPE(GameManager, Component) {
  type.Field("Gate", &GameManager::Gate).Field("DelayFrame", &GameManager::DelayFrame);
  type.Field("UseDebugDeltaTime", &GameManager::UseDebugDeltaTime)
      .Field("ClimbDirectly", &GameManager::ClimbDirectly);
}

void GameManager::StartGameManager() {
  if (sManager) return;
  sManager = CreatePersistent<GameManager>("_GameManager_");
  SetBackgroundLoadingPriority(false);
  // GetSubsystem searches the list that this call fills, so nothing below that needs a subsystem
  // may move above it.
  sManager->OnInitManager();
  DebugLogConsoleRegister::InitCommand();
  sManager->StartUpdate();

  RenderPipeline::Register();
  AudioPlayer::Init();
  AvatarGenerator::Init();
  ExternObjectSerializerRegister::InitExternObjectSerializer();
  sManager->Object().AddComponent<EventBus>();
  AudioPlayer::PlayLoadingBGM();
}

void GameManager::OnInitManager() {
  mSubsystems.push_back(SubsystemHelper::CreateSubsytem<NetSubsystem>(this));
  mSubsystems.push_back(SubsystemHelper::CreateSubsytem<LogSubsystem>(this));
  mSubsystems.push_back(SubsystemHelper::CreateSubsytem<TimerSubsystem>(this));
}

std::string GameManager::GAME_VERSION() {
  const std::string version = SDKInfoManager::GetVersion();
  return version.empty() ? kBuiltInGameVersion : version;
}

std::string GameManager::CODE_VERSION() {
  const std::string code = SDKInfoManager::GetVersionCode();
  return code.empty() ? kBuiltInCodeVersion : code;
}

const std::string& GameManager::RESOURCE_VERSION() {
  static const std::string version = [game = GAME_VERSION()] {
    // The second search starts one past the first dot, so "1.8.5" gives "1.8". With one dot or
    // none the outer search ends at npos, and substr keeps the whole text. The result is computed
    // on the first call and kept, so a later change of the SDK's version does not show.
    return game.substr(0, game.find('.', game.find('.') + 1));
  }();
  return version;
}

float GameManager::GetGravity() {
  if (!s_bIsOnlineGame) return LocalPlayerController::s_iGravity;
  return GlobalConfig::Gravity;
}

void GameManager::SetBackgroundLoadingPriority(bool high) {
  ResourceManager::SetBackgroundLoadingPriority(high);
}

void GameManager::SDKCallbackReceiver(std::string_view text) { NativeManager::ReceiveSDKCallback(text); }

bool GameManager::OnMessage(std::string_view method, std::string_view argument) {
  if (method != "SDKCallbackReceiver") return false;
  SDKCallbackReceiver(argument);
  return true;
}

void GameManager::Clear() {
  for (const auto& subsystem : mSubsystems) subsystem->Clear();
}

void GameManager::OnPause(bool paused) {
  // The clock is brought up to date first, so a subsystem that reads RealtimeSinceStartup in its
  // handler already sees the time spent paused.
  UpdateGameTime();
  for (const auto& subsystem : mSubsystems) subsystem->OnApplicationPause(paused);
}

void GameManager::OnFocus(bool focused) {
  UpdateGameTime();
  for (const auto& subsystem : mSubsystems) subsystem->OnApplicationFocus(focused);
}

void GameManager::OnQuit() {
  for (const auto& subsystem : mSubsystems) subsystem->OnApplicationQuit();
}

void GameManager::OnDebugDraw() {
  for (const auto& subsystem : mSubsystems) subsystem->OnDrawGizmos();
}

// Releases shared state that lives outside this object. The subsystems are not touched here; their
// unique_ptrs end them when the component itself is destroyed.
void GameManager::OnDestroy() {
  AvatarGenerator::Release();
  UnitManager::DestroyUnitManager();
  GameUtil::ClearObjectPool();
  CameraController::Clear();
}

}  // namespace qx
