/*
 * Passes the scripts' calls on to the one InteractiveMonitorManager and turns missing arrays into
 * empty ones. Apart from the instance check and the teardown, each call goes through Instance(),
 * so whichever comes first creates the manager, even one that merely opens or closes the
 * monitoring. Nothing is kept here between calls.
 */
#include "interaction/monitor/lua_interactive_monitor.h"

#include "interaction/monitor/interactive_monitor_manager.h"
#include "render/instances/asset_instance_info.h"
#include "script/lua_kernel.h"
#include "script/proxies/interactive_monitor_proxy.h"
#include "units/unit_manager.h"

namespace qx {

void LuaInteractiveMonitor::InitInteractiveMonitor(Ints detectionLayerArr,
                                                   float checkInstanceInfoIntervalTime,
                                                   float updateInteractiveStateDis,
                                                   float updateInteractiveStateAngle) {
  InteractiveMonitorManager::Instance().Init(detectionLayerArr.value_or(std::vector<int>{}),
                                             checkInstanceInfoIntervalTime, updateInteractiveStateDis,
                                             updateInteractiveStateAngle);
}

void LuaInteractiveMonitor::AddInteractiveMonitor(int dectionID, int scopeType, int detectionType,
                                                  int shieldFiltration, int priority, Ints groupIDArr,
                                                  float param1, float param2, float param3, float param4,
                                                  float standHeight, float squatHieght, float grovelHeight,
                                                  float downwardHeight, int miniDis, int miniAngel,
                                                  int crossHairs, Ints blockLayerArr, Ints selectEffectArr,
                                                  Ints preMissEffectArr, Ints rangeEffectArr) {
  // Moves the vector out instead of copying it. The arrays are this call's own parameters, and
  // each is passed through here just once.
  const auto list = [](Ints& array) { return array ? std::move(*array) : std::vector<int>{}; };
  InteractiveMonitorManager::Instance().AddInteractiveMonitor(
      dectionID, scopeType, detectionType, shieldFiltration, priority, list(groupIDArr), param1, param2,
      param3, param4, standHeight, squatHieght, grovelHeight, downwardHeight, miniDis, miniAngel, crossHairs,
      list(blockLayerArr), list(selectEffectArr), list(preMissEffectArr), list(rangeEffectArr));
}

// Walks the cached instances and skips the ones that no longer count before comparing ids. If id 7
// is asked for and its instance already has a unit guid, that instance is passed over and the
// result is false unless another one matches.
bool LuaInteractiveMonitor::CheckAssetInstanceInfoIsExit(uint64_t instanceInfoID) {
  const UnitManager* units = UnitManager::Existing();
  for (const AssetInstanceInfo* instance : AssetInstanceInfo::GetCachedAssetInstances()) {
    if (!instance || instance->ServerInstance) continue;
    const uint64_t id = static_cast<uint64_t>(instance->Id);
    // Without a unit manager this test is skipped, and the server flag alone rules an instance
    // out.
    if (units && !units->GetUnitGuidByClientObjectId(id).empty()) continue;
    if (id == instanceInfoID) return true;
  }
  return false;
}

// Sets the flag and nothing more: monitors and settings added before stay, so closing and opening
// again needs no new set-up.
void LuaInteractiveMonitor::OpenInteractiveMonitor() {
  InteractiveMonitorManager::Instance().CurrentIsEnable = true;
}

void LuaInteractiveMonitor::CloseInteractiveMonitor() {
  InteractiveMonitorManager::Instance().CurrentIsEnable = false;
}

// The reset's last reports make the proxy again, so the scripts still hear of every target that ended.
void LuaInteractiveMonitor::Destroy() {
  LuaKernel::DestroyProxy<LuaInteractiveMonitorProxy>();
  InteractiveMonitorManager::ResetInteractiveMonitor();
}

}  // namespace qx
