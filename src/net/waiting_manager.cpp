/*
 * Keeps the list of requests still awaiting a reply, and tells the scripts' overlay when to show
 * and hide. Declared conditions say which requests open a wait and which replies end one or all of
 * them. Showing acts at once, while a reply is only queued until Update applies it and then
 * advances the timers of the waits that remain. All of it shares one state without a lock, so
 * calls must not overlap between threads.
 */
#include "net/waiting_manager.h"

#include "core/log_subsystem.h"
#include "core/util/float_compare.h"
#include "engine/base/time.h"
#include "script/proxies/ui_proxies.h"

namespace qx {
namespace {

struct Wait {
  uint64_t key;
  const WaitingConditionModel* model;  // Declared conditions are never removed.
  float seconds = 0;
};

struct State {
  // Wait::model points into this map, whose elements stay in place when later declarations make it
  // grow.
  std::unordered_map<uint64_t, WaitingConditionModel> show_conditions;
  std::unordered_map<uint64_t, std::vector<uint64_t>> hide_conditions;
  std::unordered_set<uint64_t> reset_conditions;
  std::vector<Wait> waits;  // In the order shown.
  std::vector<uint64_t> hide_queue;
  bool reset_queued = false, trigger_enabled = false;
};

State& TheState() {
  static State& state = *new State;
  return state;
}

uint64_t Declare(WaitingConditionModel model) {
  const uint64_t key = WaitingManager::GetKey(model.CmdType, model.Cmd);
  TheState().show_conditions.try_emplace(key, std::move(model));
  return key;
}

void UpdateHideProcess(State& state) {
  // Without this return, a frame with no replies would reach HideLoadingUI and take down an
  // overlay shown straight from a model, which adds no wait.
  if (!state.reset_queued && state.hide_queue.empty()) return;
  if (std::exchange(state.reset_queued, false)) state.waits.clear();
  for (const uint64_t reply : state.hide_queue) {
    for (const uint64_t request : state.hide_conditions[reply])
      std::erase_if(state.waits, [&](const Wait& wait) { return wait.key == request; });
  }
  state.hide_queue.clear();
  WaitingManager::HideLoadingUI();
}

// The model lies in show_conditions, so it stays valid when the waits are cleared.
void LoadingTimeout(const WaitingConditionModel& model) {
  LogSubsystem::LogWarning("{}", model.TimeoutMsg);
  // First, so that a script that fails does not get the dialog again in every frame.
  TheState().waits.clear();
  LuaUIWaitingController::ShowWaitingTimeOutDialog(model);
  WaitingManager::Reset();
}

}  // namespace

void WaitingManager::EnableHostNetworkTrigger(bool state) { TheState().trigger_enabled = state; }
bool WaitingManager::IsHostNetworkTriggerEnabled() { return TheState().trigger_enabled; }

uint64_t WaitingManager::AddShowWaitingConditionWithContent(uint32_t cmd_type, uint32_t cmd, float start_time,
                                                            std::string show_waiting_msg,
                                                            std::string show_btn_msg) {
  // The time-out of 0 keeps Update from ever timing this wait out.
  return Declare({cmd_type, cmd, start_time, 0, std::move(show_btn_msg), std::move(show_waiting_msg)});
}

uint64_t WaitingManager::AddShowWaitingConditionWithTimeOut(uint32_t cmd_type, uint32_t cmd, float start_time,
                                                            float time_out, std::string time_out_msg) {
  return Declare({cmd_type, cmd, start_time, time_out, {}, {}, std::move(time_out_msg)});
}

void WaitingManager::AddHideLoadingCondition(uint32_t cmd_type, uint32_t cmd, uint64_t show_condition_key) {
  TheState().hide_conditions[GetKey(cmd_type, cmd)].push_back(show_condition_key);
}

void WaitingManager::AddResetLoadingCondition(uint32_t cmd_type, uint32_t cmd) {
  TheState().reset_conditions.insert(GetKey(cmd_type, cmd));
}

void WaitingManager::ShowLoadingUI(uint32_t cmd_type, uint32_t cmd) {
  State& state = TheState();
  const auto condition = state.show_conditions.find(GetKey(cmd_type, cmd));
  if (condition == state.show_conditions.end()) return;
  const auto& [key, model] = *condition;
  // A repeated request neither adds a wait nor restarts the timer: asked again 3 seconds into a
  // time-out of 5, it still ends after 2 more.
  if (std::ranges::count(state.waits, key, &Wait::key) > 0) return;
  state.waits.push_back({key, &model});
  ShowLoadingUI(model);
}

void WaitingManager::ShowLoadingUI(const WaitingConditionModel& model) {
  LuaUIWaitingController::ShowUIWaiting(model);
}

void WaitingManager::HideLoadingUI(uint32_t cmd_type, uint32_t cmd) {
  State& state = TheState();
  const uint64_t key = GetKey(cmd_type, cmd);
  if (state.reset_conditions.contains(key)) {
    state.reset_queued = true;
  } else if (state.hide_conditions.contains(key)) {
    state.hide_queue.push_back(key);
  }
}

void WaitingManager::HideLoadingUI() {
  if (TheState().waits.empty()) Reset();
}

void WaitingManager::Reset() {
  TheState().waits.clear();
  LuaUIWaitingController::HideUIWaiting();
}

void WaitingManager::Clear() {
  Reset();
  TheState().hide_queue.clear();
}

void WaitingManager::Update() {
  // Replies go first, so one queued before this frame's time-out still prevents it.
  UpdateHideProcess(TheState());
  for (Wait& wait : TheState().waits) {
    if (!FloatCompareExtend::GT(wait.model->TimeoutTime, 0)) continue;
    wait.seconds += Time::Delta();
    // With a time-out of 1 and frames of 0.4 seconds, the sum goes through 0.4 and 0.8 and ends
    // the wait at 1.2. The return is needed, since LoadingTimeout empties the list this loop runs
    // over.
    if (wait.seconds >= wait.model->TimeoutTime) return LoadingTimeout(*wait.model);
  }
}

}  // namespace qx
