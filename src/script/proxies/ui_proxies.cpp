#include "script/proxies/ui_proxies.h"

#include "net/waiting_manager.h"

namespace qx {

void LuaUIWaitingProxy::ShowUI(const WaitingConditionModel& model) const {
  LuaUIWaitingShowFunction(model.StartTime, model.ShowWaitingMsg, model.ShowBtnMsg);
}

void LuaUIWaitingProxy::ShowWaitingTimeOutDialog(const WaitingConditionModel& model) const {
  LuaUIWaitingShowDialogFunction(model.TimeoutMsg);
}

void LuaUIWaitingController::ShowUIWaiting(const WaitingConditionModel& model) {
  if (const auto proxy = LuaKernel::GetProxy<LuaUIWaitingProxy>()) proxy->ShowUI(model);
}

void LuaUIWaitingController::HideUIWaiting() {
  if (const auto proxy = LuaKernel::GetProxy<LuaUIWaitingProxy>()) proxy->HideUI();
}

void LuaUIWaitingController::ShowWaitingTimeOutDialog(const WaitingConditionModel& model) {
  if (const auto proxy = LuaKernel::GetProxy<LuaUIWaitingProxy>()) proxy->ShowWaitingTimeOutDialog(model);
}

}  // namespace qx
