/*
 * Keeps a list of territory circles and, on a timer, compares the local player's position with
 * each, calling a monitor's callback when the player has crossed its border. Update drives the
 * timed check while monitoring is switched on, and adding a monitor or switching on reports at
 * once without waiting for the timer. All paths share the monitor list and the inside flag held in
 * each monitor, which is what a crossing is measured against. Separately, it tints the renderers
 * of one focused object and remembers them so that the next focus change can undo the tint.
 */
#include "building/builder/builder_effect_manager.h"

#include "engine/base/time.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {

QX_TYPE(BuilderEffectManager, Component) {}

namespace {

constexpr Vector4 kFocusTint{1.5f, 1.38f, 0.024f, 1}, kUntinted{1, 1, 1, 1};

const UnitBase* LocalPlayer() { return UnitManager::GetLocalPlayerByStatic(); }

}  // namespace

BuilderEffectManager& BuilderEffectManager::Instance() {
  if (!instance) {
    SceneObject& object = SceneObject::Create("_BuilderEffectManager_");
    object.MakePersistent();
    instance = &object.AddComponent<BuilderEffectManager>();
  }
  return *instance;
}

void BuilderEffectManager::Update() {
  if (!CurrentTerritoryMonitorIsStart) return;
  CurrentTerritoryMonitorTime += Time::Delta();
  if (CurrentTerritoryMonitorTime < TerritoryMonitorInteravalTime) return;
  // The timer restarts from zero rather than carrying the excess over, so one long frame leads to
  // one check: with an interval of 3, a frame that brings the time to 7 still checks once.
  CurrentTerritoryMonitorTime = 0;
  UpdateTerritoryMonitor(false);
}

bool BuilderEffectManager::IsInside(const BuilderEffectTerritoryMonitorData& monitor, const Vector3& player) {
  // The player's height is dropped because monitors are stored at height 0. With a centre at (10,
  // 0, 10) and a range of 5, a player at (13, 40, 14) is exactly 5 away and counts as inside.
  return Distance(monitor.TerritoryPos, Vector3(player.x, 0, player.z)) <= monitor.TerritoryRange;
}

void BuilderEffectManager::SetTerritoryMonitorState(bool isStart) {
  CurrentTerritoryMonitorIsStart = isStart;
  CurrentTerritoryMonitorTime = 0;
  if (isStart) return ExecuteTerritoryMonitor();
  // The flags are cleared without a callback, so stopping is silent for the listeners.
  for (const auto& monitor : CurrentTerritoryMonitorDataList) monitor->CurrentIsEnterTerritory = false;
}

void BuilderEffectManager::AddTerriotryMonitor(
    std::shared_ptr<BuilderEffectTerritoryMonitorData> monitorData) {
  if (!monitorData) return;
  // This writes into the caller's own object, which is shared and not copied.
  monitorData->TerritoryPos.y = 0;
  bool matched = false;
  for (const auto& monitor : CurrentTerritoryMonitorDataList) {
    if (monitor->TerritoryRoleID != monitorData->TerritoryRoleID) continue;
    monitor->OnEnterTerritoryStateChangeCallBack = monitorData->OnEnterTerritoryStateChangeCallBack;
    monitor->TerritoryPos = monitorData->TerritoryPos;
    monitor->TerritoryRange = monitorData->TerritoryRange;
    matched = true;
  }
  if (!matched) CurrentTerritoryMonitorDataList.push_back(monitorData);
  const UnitBase* player = LocalPlayer();
  if (!player) {
    // Without a local player there is no position to report, so the callback is not called.
    monitorData->CurrentIsEnterTerritory = false;
    return;
  }
  monitorData->CurrentIsEnterTerritory = IsInside(*monitorData, player->Position());
  monitorData->OnEnterTerritoryStateChangeCallBack(monitorData->TerritoryRoleID,
                                                   monitorData->CurrentIsEnterTerritory);
}

void BuilderEffectManager::UpdateTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos,
                                                  float territoryRange) {
  for (const auto& monitor : CurrentTerritoryMonitorDataList) {
    if (monitor->TerritoryRoleID != roleID) continue;
    // Only the data changes here; a crossing caused by the move is reported by the next check.
    monitor->TerritoryPos = {territoryPos.x, 0, territoryPos.z};
    monitor->TerritoryRange = territoryRange;
  }
}

void BuilderEffectManager::UpdateTerritoryMonitor(bool isForceCallBack) {
  const UnitBase* player = LocalPlayer();
  // A callback may add or remove monitors, so the walk holds its own references.
  const auto monitors = CurrentTerritoryMonitorDataList;
  for (const auto& monitor : monitors) {
    if (!player) {
      // Clearing the flag silently means that a player who reappears inside the territory is
      // reported as entering it.
      monitor->CurrentIsEnterTerritory = false;
      continue;
    }
    const bool inside = IsInside(*monitor, player->Position());
    if (inside == monitor->CurrentIsEnterTerritory && !isForceCallBack) continue;
    // The flag is stored before the callback runs, so a callback that starts another unforced
    // check does not report the same crossing again.
    monitor->CurrentIsEnterTerritory = inside;
    monitor->OnEnterTerritoryStateChangeCallBack(monitor->TerritoryRoleID, inside);
  }
}

void BuilderEffectManager::RemoveTerriotryMonitor(const std::string& roleID) {
  // Walking from the back keeps an erase from shifting entries that are still to be visited.
  for (size_t i = CurrentTerritoryMonitorDataList.size(); i-- > 0;) {
    // The callback below may itself shorten the list, which can leave the index past its end.
    if (i >= CurrentTerritoryMonitorDataList.size()) continue;
    // The copied pointer keeps the monitor alive after the erase, since its callback is still
    // needed.
    const auto monitor = CurrentTerritoryMonitorDataList[i];
    if (monitor->TerritoryRoleID != roleID) continue;
    CurrentTerritoryMonitorDataList.erase(CurrentTerritoryMonitorDataList.begin() +
                                          static_cast<ptrdiff_t>(i));
    if (monitor->CurrentIsEnterTerritory) monitor->OnEnterTerritoryStateChangeCallBack(roleID, false);
  }
}

void BuilderEffectManager::SetNormalPieceEffect(Handle<SceneObject> obj) {
  // The old tint is undone before the list is refilled, so focusing the same object again ends
  // with it tinted. Renderers that have gone since then are skipped.
  for (const Handle<Renderer>& renderer : CurrentOutRendererList) {
    if (renderer && renderer->OwnMaterial()) renderer->OwnMaterial()->SetVector(kColorProperty, kUntinted);
  }
  CurrentOutRendererList.clear();
  CurrentOutLineObj = obj;
  if (!obj) return;
  for (const Handle<Renderer>& renderer :
       obj->GetComponents<Renderer>(SceneObject::Scope::Descendants, Inactive::Include)) {
    CurrentOutRendererList.push_back(renderer);
    if (renderer->OwnMaterial()) renderer->OwnMaterial()->SetVector(kColorProperty, kFocusTint);
  }
}

}  // namespace qx
