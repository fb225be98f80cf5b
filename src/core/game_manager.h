#pragma once

#include "core/subsystem.h"
#include "engine/base/callback.h"
#include "engine/device/device.h"
#include "engine/scene/component.h"
#include "engine/web/web_request.h"

namespace qx {

struct SubsystemHelper {
  template <class T>
  static std::unique_ptr<T> CreateSubsytem(GameManager* manager) {
    auto subsystem = std::make_unique<T>();
    subsystem->Manager = manager;
    subsystem->SystemName = TypeOf<T>().name;
    subsystem->Init();
    return subsystem;
  }
};

// The client's central object. It owns the subsystems, runs the game's frame and asks the launcher where the
// resources are. See flow/ for the three.
class GameManager : public Component {
 public:
  // Does nothing when there already is one.
  static void StartGameManager();
  static Handle<GameManager> Manager() { return sManager; }
  // Null before start-up, and for a type that is not registered.
  template <class T>
  static T* GetSubsystem() {
    if (!sManager) return nullptr;
    for (const auto& subsystem : sManager->mSubsystems) {
      if (T* match = dynamic_cast<T*>(subsystem.get())) return match;
    }
    return nullptr;
  }
  void Clear();

  static std::string GAME_VERSION();
  static std::string CODE_VERSION();
  // The first two parts of the game version.
  static const std::string& RESOURCE_VERSION();
  static float GetGravity();
  static void SetBackgroundLoadingPriority(bool high);
  void SDKCallbackReceiver(std::string_view text);

  // Time and frame rate

  // By the wall clock, so it counts pauses too. It never goes back.
  static float RealtimeSinceStartup();
  // The frame's length in seconds, smoothed and as it was.
  static float RealDeltaTime();
  static float SystemDeltaTime();
  // Milliseconds since the previous call.
  static float GetTimeLapses();
  // Both have 0.5 added, for readers that truncate.
  static float FPS();
  static float AverageFPS();
  static void ResetFpsUpdate();
  static void StartRecordFps() { ResetFpsUpdate(); }
  static void StopRecordFps() { ResetFpsUpdate(); }
  // Measured once a second; -1 at first.
  int GetCurrentGameFPS() const { return CachedFPS; }
  static void UpdateGameTargetFps();

  // The launcher

  using TextCallback = Callback<void(const std::string&)>;
  using LauncherFailure = Callback<void(const std::string& failure, TextCallback on_reply)>;
  // Starts, or restarts, the resource update.
  void StartUpdate();
  void GerLauncherData(TextCallback on_reply, LauncherFailure on_failure = {});
  void CDNGetLauncherDataFail(const std::string& failure, TextCallback on_reply);
  // "1" switches the debug tools on, and anything else off.
  void OpenDebug(std::string_view open_debug);
  void CheckDebugSwitch();
  // Calls back with the answer, or with the error's text.
  void SendDataToWeb(std::string url, std::vector<WebRequestOptions::FormPart> form, TextCallback on_posted);

  void OnStart() override;
  void Update() override;
  void LateUpdate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
  void OnDestroy() override;
  void OnDebugDraw() override;
  bool OnMessage(std::string_view method, std::string_view argument) override;

  // False if a world scene was run directly, without start-up.
  static inline bool s_bIsOnlineGame = false;

  float Gate = 0.3f;  // The distance that the local player moves before it is synchronised, in metres.
  int DelayFrame = 5;
  bool UseDebugDeltaTime = false;
  bool ClimbDirectly = true;
  bool IsOpenDebug = false;

 private:
  void OnInitManager();
  void ApplyTunables() const;
  void CheckOrientation();
  static void UpdateFps();
  static void UpdateGameTime();
  Routine CountFrames();
  void OnLauncherReply(const std::string& reply);

  static inline Handle<GameManager> sManager;
  std::vector<std::unique_ptr<ISubsystem>> mSubsystems;
  ScreenOrientation CurrentOrientation{};
  Handle<SceneObject> TrsUICamera;
  int CachedFPS = -1;
  int mRetryCount = 0;
};

}  // namespace qx
