// The order of the game's work within a frame.
#include "animation/state_machine/animation_pool.h"
#include "audio_fx/audio_player.h"
#include "audio_fx/particle_player.h"
#include "core/debug/debug_console.h"
#include "core/game_manager.h"
#include "core/scene_object_helper.h"
#include "core/services/timer_task.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "movement/climb/climb_controller.h"
#include "net/waiting_manager.h"
#include "render/instances/asset_instance_manager.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "sdk/analytics/reports.h"
#include "sdk/native_manager.h"
#include "ui/screen_adapter.h"
#include "ui/ui_root_manager.h"
#include "units/sync/frame_clock.h"
#include "units/sync/sync_transforms_executor.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr float kFpsReportSeconds = 30;

int FrameMilliseconds() { return TruncateToInt(GameManager::RealDeltaTime() * 1000); }

void ReportFrameRate(int /*timer*/) {
  const int quality = CustomQualityManager::GameQuality();
  NormalDataReport::UploadFPS(quality, static_cast<float>(GameManager::Manager()->GetCurrentGameFPS()));
}

void LogServerBean() {
  if (const std::string bean = GamePointManager::GetServerBeanValue(); !bean.empty()) Log::Info("{}", bean);
}

}  // namespace

void GameManager::OnStart() {
  CurrentOrientation = Screen::Orientation();
  NativeManager::Init();
  StartRoutine(CountFrames());
  DebugConsole::ServerBean().Add(&LogServerBean);
  TimerTask::NewTimer(kFpsReportSeconds, -1, &ReportFrameRate);
}

void GameManager::Update() {
  ApplyTunables();
  CheckOrientation();
  UpdateFps();
  UpdateGameTargetFps();
  UpdateGameTime();
  // Messages are dispatched here, so the units move on this frame's news.
  for (const auto& subsystem : mSubsystems) Guarded([&] { subsystem->Update(); });
  EventSyncFrameCounter::Instance().Tick();
  UnitManager::Instance().Update(FrameMilliseconds());
  Guarded(WaitingManager::Update);
  ParticlePlayer::Update(Time::Delta());
  SubSceneManager::UpdateSubSceneManager(GameGlobalSetting::PlayerPosition);
  AudioPlayer::Update();
}

void GameManager::LateUpdate() {
  for (const auto& subsystem : mSubsystems) subsystem->LateUpdate();
  UnitManager::Instance().LateUpdate(FrameMilliseconds());
  QXAnimationPool::Instance().AutoReleaseAnimClip();
  AssetInstanceManager::UpdateCameraFrustum();
  SyncTransformsExecutor::StartSyncTransforms();
}

void GameManager::ApplyTunables() const {
  UnitSyncController::s_fMoveSyncDistGate = Gate;
  UnitSyncController::s_bUseDebugDeltaTime = UseDebugDeltaTime;
  ClimbController::s_bUseDirectlySet = ClimbDirectly;
}

void GameManager::UpdateGameTargetFps() {
  static int applied = -1;
  const int wanted = EngineRenderSettings::TargetFPS;
  if (sManager && wanted != applied) Time::SetTargetFrameRate(applied = wanted);
}

void GameManager::CheckOrientation() {
  if (Screen::Orientation() == CurrentOrientation) return;
  if (!TrsUICamera) {
    UIRootManager::InitUIRoot();
    TrsUICamera = SceneObjectHelper::GetSceneObject(UIRootManager::GetUIRoot(), "Camera");
  }
  if (!TrsUICamera) return;
  for (const auto& adapter : SceneObjectHelper::GetComponents<ScreenAdapter>(TrsUICamera))
    adapter->UpdateAnchor();
  CurrentOrientation = Screen::Orientation();
}

}  // namespace qx
