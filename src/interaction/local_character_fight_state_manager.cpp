/*
 * Tracks the reasons for which the local player counts as fighting, and recomputes one flag from
 * them whenever a reason starts or ends. Reasons sit in a list if they are purely timed and in a
 * map if they belong to a buff; when a timer fires, its handler takes the record out, returns it
 * to the pool and refreshes the flag.
 */
#include "interaction/local_character_fight_state_manager.h"

#include "core/services/timer_task.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"

namespace qx {

void LocalCharacterFightStateInstance::Reset() {
  Duration = 0;
  Key = -1;
  FightStateOnExitEventHandler = nullptr;
  // The id is set to -1 before the timer is removed, so the record no longer names a timer that is
  // going away.
  if (TimerID != -1) TimerTask::RemoveTimer(std::exchange(TimerID, -1));
}

void LocalCharacterFightStateInstance::EnableTimer(float duration, OnExitHandler onExitEventHandler,
                                                   int key) {
  Reset();
  Key = key;
  Duration = duration;
  FightStateOnExitEventHandler = std::move(onExitEventHandler);
  // The timer holds a weak reference, so it does not keep a record alive. TimerID is cleared
  // before OnExit, or the Reset inside the handler would try to remove a timer that has already
  // fired.
  TimerID = TimerTask::NewTimer(duration, [self = weak_from_this()](int) {
    if (const auto instance = self.lock()) {
      instance->TimerID = -1;
      instance->OnExit();
    }
  });
}

void LocalCharacterFightStateInstance::OnExit() {
  // The handler resets this record, and so itself, while it runs.
  const OnExitHandler handler = FightStateOnExitEventHandler;
  if (handler) handler(*this);
}

void LocalCharacterFightStateManager::Clear() {
  // Both containers are emptied before their records are recycled, so the refresh at the end finds
  // no reason left.
  for (const Instance& instance : std::exchange(AutoExitStateInstanceList, {})) CahceInstance(instance);
  for (const auto& [buff, instance] : std::exchange(BuffStateList, {})) CahceInstance(instance);
  RefreshFightState();
}

void LocalCharacterFightStateManager::AutoExitFightState(float exitDuration) {
  // Every call adds a reason of its own, so the longest one decides: 5 seconds, then 3 more asked
  // for one second later, still end at 5.
  const Instance instance = GetInstance();
  instance->EnableTimer(exitDuration, &AutoFightStateOnExit, -1);
  AutoExitStateInstanceList.push_back(instance);
  RefreshFightState();
}

void LocalCharacterFightStateManager::EnterBuffFightState(int buffID) {
  Instance& instance = BuffStateList[buffID];
  if (!instance) instance = GetInstance();
  // A buff that is entered again keeps its record but loses the pending exit: enter, exit in 3
  // seconds, enter after 1 second leaves the fight on with no timer.
  instance->Reset();
  RefreshFightState();
}

void LocalCharacterFightStateManager::ExitBuffFightState(int buffID, float exitDuration) {
  const auto found = BuffStateList.find(buffID);
  if (found != BuffStateList.end()) found->second->EnableTimer(exitDuration, &BuffFightStateOnExit, buffID);
}

void LocalCharacterFightStateManager::RefreshFightState() {
  IsFightState = !AutoExitStateInstanceList.empty() || !BuffStateList.empty();
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->LocalCharacterFightStateOnChanged(IsFightState);
}

LocalCharacterFightStateManager::Instance LocalCharacterFightStateManager::GetInstance() {
  if (StateInstanceCahce.empty()) return std::make_shared<LocalCharacterFightStateInstance>();
  Instance instance = std::move(StateInstanceCahce.back());
  StateInstanceCahce.pop_back();
  return instance;
}

void LocalCharacterFightStateManager::CahceInstance(const Instance& instance) {
  instance->Reset();
  StateInstanceCahce.push_back(instance);
}

void LocalCharacterFightStateManager::AutoFightStateOnExit(LocalCharacterFightStateInstance& instance) {
  const auto found = std::ranges::find(AutoExitStateInstanceList, &instance, &Instance::get);
  if (found == AutoExitStateInstanceList.end()) return;
  // Erasing may drop the last other reference, so this copy keeps the record alive until it is in
  // the pool.
  const Instance kept = *found;
  AutoExitStateInstanceList.erase(found);
  CahceInstance(kept);
  RefreshFightState();
}

void LocalCharacterFightStateManager::BuffFightStateOnExit(LocalCharacterFightStateInstance& instance) {
  const auto found = BuffStateList.find(instance.Key);
  // The key alone is not enough: the entry must still hold this very record, or another record's
  // reason would be ended.
  if (found == BuffStateList.end() || found->second.get() != &instance) return;
  const Instance kept = found->second;
  BuffStateList.erase(found);
  CahceInstance(kept);
  RefreshFightState();
}

}  // namespace qx
