#include "script/proxies/entry_proxies.h"

#include "core/game_entrance.h"
#include "core/services/timer_task.h"
#include "engine/base/log.h"

namespace qx {
namespace {

enum GameEntranceType { kBySwitchScene = 1, kByConnectGameServer };

void Restart(int entrance, TargetSceneType target) {
  LuaKernel::DestoryKernel();
  // Scripts that fail to start would be entered half made.
  const bool started = LuaKernel::InitKernel();
  const auto main = LuaKernel::GetProxy<LuaMainProxy>();
  if (!started || !main)
    return Log::Error("the script kernel did not restart, so the game is not entered again");
  if (entrance == kBySwitchScene) main->GameEntranceBySwitchScene(SwitchSceneGameEntrance(target));
  if (entrance == kByConnectGameServer) main->GameEntranceByConnectGameServer();
}

}  // namespace

void LuaMainProxy::OnInitProxy() {
  CallOnce("Main");
  LuaProxy::OnInitProxy();
  CallOnce("SetIsOpenPoint", true);
}

void LuaMainProxy::OnDestroyProxy() {
  if (IsValid()) GetMainState()->Global("OnApplicationQuit").Call();
}

void LuaMainProxy::GameEntranceBySwitchScene(const SwitchSceneGameEntrance& switchSceneParameter) const {
  CallOnce("SwitchSceneGameEntrance", switchSceneParameter.SceneType);
}

void LuaLoginLuaKernelEntranceProxy::OnInitProxy() {
  CallOnce("LoginLuaKernelEntrance");
  LuaProxy::OnInitProxy();
}

void LuaLoginLuaKernelEntranceProxy::OnDestroyProxy() {
  if (IsValid()) GetMainState()->Global("LoginLuaKernelEntranceOnApplicationQuit").Call();
}

void LuaKernelProxy::ResetLuaKernel(int gameEntranceType, int targetScene) {
  TimerTask::NewTimer(0, 1,
                      [=](auto...) { Restart(gameEntranceType, static_cast<TargetSceneType>(targetScene)); });
}

}  // namespace qx
