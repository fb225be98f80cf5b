#pragma once

#include <array>
#include <memory>

#include "core/containers/linked_list.h"
#include "engine/base/ordered_map.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "interaction/monitor/interactive_monitor.h"
#include "units/unit_types.h"

namespace qx {

struct InteractiveMonitorData;

// Decides, once in each check interval, which targets around the local player are offered for interaction and
// under which effect types, and tells the scripts' "Arena.InteractiveMonitorProxy" when a target begins or
// stops being reported under one. What an effect type means is the scripts' affair; this only groups targets
// by those numbers.
//
// A pass collects the candidates (units, building points and world instances), finds the focus target under
// the screen's aim point, runs the monitors in priority order, and reconciles what they chose with what was
// reported before: a target that stays keeps its record and causes no call.
class InteractiveMonitorManager final : public Component, public IUnitOnChangeMonitor {
 public:
  using Record = std::shared_ptr<InteractiveMonitorData>;
  using RecordList = FLinkedList<Record>;
  static constexpr int kBlockHitCount = 50;
  static constexpr float kFocusRayLength = 100;  // Metres.
  static constexpr float kBlockAimRise = 0.02f;  // Metres above the target's position.

  // Creates the manager, on an object of its own in the present scene, when there is none.
  static InteractiveMonitorManager& Instance();
  // Null when there is none.
  static InteractiveMonitorManager* Existing() { return instance_.Get(); }
  // Reports one last time what is left, unregisters, and destroys the manager.
  static void ResetInteractiveMonitor();

  // Layers are numbers from 0 to 31; the last two values are not used.
  void Init(const std::vector<int>& detectionLayerArr, float checkInstanceInfoIntervalTime,
            float updateInteractiveStateDis, float updateInteractiveStateAngle);
  // Scope type 1 is a sector monitor, 4 a group monitor; any other adds none, but still sorts and relinks.
  void AddInteractiveMonitor(int dectionID, int scopeType, int detectionType, int shieldFiltration,
                             int priority, std::vector<int> groupIDList, float param1, float param2,
                             float param3, float param4, float standHeight, float squatHieght,
                             float grovelHeight, float downwardHeight, int miniDis, int miniAngel,
                             int crossHairs, const std::vector<int>& blockLayerList,
                             std::vector<int> selectEffectID, std::vector<int> preMissEffectList,
                             std::vector<int> rangeEffectID);

  InteractiveInterface* GetCurrentFocusInteractiveInterface() const { return CurrentCheckFocusInfo.Get(); }
  bool CheckInteractiveInterfaceIsGroupSelected(InteractiveInterface* checkInterface) const;
  void AddGroupSelectedInteractiveInterface(InteractiveInterface* selectedData);

  // True when something on `blockLayer` stands between the camera and the target.
  static bool CheckInteractiveInterfaceIsBlock(InteractiveInterface* interactiveInterface,
                                               const Handle<Camera>& checkCamera, int32_t blockLayer);
  // False for no target, or for a repeat when repeats are filtered.
  static bool AddInteractiveInterfaceInfo(InteractiveTargetList& interactiveList,
                                          InteractiveInterface* interactiveInfo, bool isFilterRepeat);
  static bool InteractiveInteractiveListIsContains(const std::vector<Record>& list,
                                                   InteractiveInterface* interactiveInfo);
  static bool InteractiveInteractiveListIsContains(const InteractiveTargetList& list,
                                                   InteractiveInterface* interactiveInfo);

  // From the unit registry.
  void Notify(UnitBase& unit, UnitMonitorNotifyType monitorNotifyType) override;
  bool UnitTypeFilter(UnitTypeDefine) override { return true; }

  void LateUpdate() override;
  void OnDestroy() override;

  const std::vector<std::unique_ptr<InteractiveMonitorBase>>& Monitors() const {
    return InteractiveMonitorList;
  }
  const InteractiveTargetList& Candidates() const { return CurrentInteractiveInfoList; }

  float CheckInteractiveInfoIntervalTime = 0.2f;  // Seconds between passes; 0 or less runs one every frame.
  float CurrentCheckInteractiveInfoTime = 0;
  Handle<Camera> CurrentCamera;
  std::optional<RaycastHit> CurrentHitInfo;
  int32_t DetectionLayer = 1;  // Of the focus ray.
  int32_t BlockLayer = 0;      // The union of the monitors' blocking layers.
  bool CurrentIsEnable = true;
  float MaxMonitorDis = 0;  // The largest sector radius.

 private:
  // The unit registry holds its observers by shared pointer; this one points at the manager without owning
  // it.
  std::shared_ptr<IUnitOnChangeMonitor> Registration();
  void Unregister();
  void RunPass();

  void InitInteractiveInfoList();
  void AddAssetInstanceCandidates();
  void ResetCurrentGroupSelectedData() { CurrentGroupSelectedDataList.clear(); }
  InteractiveTarget GetCurrentFocusUnitData();
  void OnInteractiveMonitor();
  void DisposeSelectInteraceiveData();
  void NoticeInteractiveData();
  void OnInteractiveEffect(int effectType, RecordList* interactiveDataList);
  void UnInteractiveEffect(int effectType, RecordList* interactiveDataList);
  void SortAndLinkMonitors();

  static inline Handle<InteractiveMonitorManager> instance_;
  static inline std::array<RaycastHit, kBlockHitCount> CheckBlockHitInfo;

  std::vector<std::unique_ptr<InteractiveMonitorBase>> InteractiveMonitorList;
  FLinkedList<InteractiveTarget> CachedInteractiveInfoList;  // Units, newest first.
  InteractiveTargetList CurrentInteractiveInfoList;
  OrderedMap<int, std::vector<Record>> CurrentSelectInteractiveDataDic;
  ProcessDataList ReceiveSelectInteractiveInterfaceList;
  OrderedMap<int, FLinkedList<InteractiveTarget>> ReceiveSelectInteractiveInterfaceDic;
  OrderedMap<int, RecordList> NoticeSelectInteractiveDataDic, NoticeUnSelectInteractiveDataDic;
  InteractiveTarget CurrentCheckFocusInfo;
  InteractiveTargetList CurrentGroupSelectedDataList;
  std::shared_ptr<IUnitOnChangeMonitor> registration_;
  bool in_pass_ = false;
};

}  // namespace qx
