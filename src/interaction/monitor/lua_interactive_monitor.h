#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qx {

// How the scripts drive the interaction monitoring. Missing arrays count as empty.
struct LuaInteractiveMonitor {
  using Ints = std::optional<std::vector<int>>;

  static void InitInteractiveMonitor(Ints detectionLayerArr, float checkInstanceInfoIntervalTime,
                                     float updateInteractiveStateDis, float updateInteractiveStateAngle);
  static void AddInteractiveMonitor(int dectionID, int scopeType, int detectionType, int shieldFiltration,
                                    int priority, Ints groupIDArr, float param1, float param2, float param3,
                                    float param4, float standHeight, float squatHieght, float grovelHeight,
                                    float downwardHeight, int miniDis, int miniAngel, int crossHairs,
                                    Ints blockLayerArr, Ints selectEffectArr, Ints preMissEffectArr,
                                    Ints rangeEffectArr);
  // Whether a placed instance with this client object id is alive and still the client's alone: one that the
  // server has made an instance of, or that has become a unit, no longer counts.
  static bool CheckAssetInstanceInfoIsExit(uint64_t instanceInfoID);
  static void OpenInteractiveMonitor();
  static void CloseInteractiveMonitor();
  // Reports what was left as ended, then forgets the manager and the scripts' proxy.
  static void Destroy();
};

}  // namespace qx
