/*
 * Decides which things in the world the player can interact with at the moment, and tells the Lua
 * scripts only what changed since the previous pass. LateUpdate starts a timed pass: candidates
 * are gathered from units, build pieces and asset instances, the focus target is found by a ray
 * through the aim point, and the monitors then screen both in priority order. What they report is
 * sorted by effect type, compared with the selection kept from before, and sent out as ends and
 * beginnings. The monitors share one candidate list, so what an earlier one takes out is gone for
 * the later ones. Init and AddInteractiveMonitor supply the layers, the interval and the monitors
 * that a pass works with.
 */
#include "interaction/monitor/interactive_monitor_manager.h"

#include "camera_input/camera/camera_misc.h"
#include "camera_input/camera/tpp_camera.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_monitor_data.h"
#include "interaction/monitor/interactive_monitor_data_manager.h"
#include "interaction/monitor/interactive_targets.h"
#include "render/instances/asset_instance_info.h"
#include "script/lua_kernel.h"
#include "script/proxies/interactive_monitor_proxy.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/system_records.h"
#include "script/tables/world_unit_records.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// The values of `scopeType` for which AddInteractiveMonitor creates a monitor; it creates none for
// other values.
constexpr int kSectorScope = 1, kGroupScope = 4;

// Follows the game tables from a world instance's item to the monitor type of its world unit. Zero when the
// chain breaks somewhere.
int LookUpDetectionType(AssetInstanceInfo& instance) {
  using Data::GameTableManager;
  const auto resource = GameTableManager::GetData<Data::SceneResources>(instance.ItemId);
  if (!resource) return 0;
  // Written as soon as the first table gives a unit, before the rest of the chain is known. With
  // _WorldUnitID 12 and a unit whose client data id is 0, the function returns 0 but the instance
  // keeps 12.
  if (resource->_WorldUnitID >= 1) instance.StdWorldUnitID = resource->_WorldUnitID;
  if (resource->_WorldUnitID < 1) return 0;
  const auto unit = GameTableManager::GetData<Data::WorldUnit>(resource->_WorldUnitID);
  if (!unit || unit->_WorldObjectClientDataID < 1) return 0;
  const auto client = GameTableManager::GetData<Data::WorldUnitClientData>(unit->_WorldObjectClientDataID);
  if (!client || client->_InteractiveShow < 1) return 0;
  const auto show = GameTableManager::GetData<Data::WorldUnitClientInteractiveShow>(client->_InteractiveShow);
  return show && show->_DetectionType > 0 ? show->_DetectionType : 0;
}

}  // namespace

// The strings are names of their own: renaming a C++ member leaves the registered name as it was.
QX_TYPE(InteractiveMonitorManager, Component) {
  type.Field("CheckInteractiveInfoIntervalTime",
             &InteractiveMonitorManager::CheckInteractiveInfoIntervalTime);
  type.Field("DetectionLayer", &InteractiveMonitorManager::DetectionLayer);
  type.Field("BlockLayer", &InteractiveMonitorManager::BlockLayer);
  type.Field("CurrentIsEnable", &InteractiveMonitorManager::CurrentIsEnable);
  type.Field("MaxMonitorDis", &InteractiveMonitorManager::MaxMonitorDis);
}

// Creates the manager on first use, and again after a reset has cleared the handle. A new manager
// has no monitors and no registration for unit changes until Init and AddInteractiveMonitor are
// called on it.
InteractiveMonitorManager& InteractiveMonitorManager::Instance() {
  if (!instance_)
    instance_ = SceneObject::Create("_InteractiveMonitor_").AddComponent<InteractiveMonitorManager>();
  return *instance_;
}

// Ends the current manager and does nothing when there is none; it goes to the handle directly
// because Instance() would create one just to destroy it. Outside a pass it first runs the
// monitors once more, over the candidates already gathered and without a focus target.
void InteractiveMonitorManager::ResetInteractiveMonitor() {
  InteractiveMonitorManager* manager = instance_.Get();
  if (!manager) return;
  // Cleared before the last run of the monitors, because scripts are called from it. A nested
  // reset then finds no manager and returns, and a call to Instance() gets a new manager instead
  // of the one that is ending.
  instance_ = nullptr;
  // A reset that the scripts ask for while they hear of a pass only ends the manager; the pass under way
  // reports what it has.
  if (!manager->in_pass_) {
    manager->CurrentCheckFocusInfo = nullptr;
    manager->in_pass_ = true;
    Guarded([&] { manager->OnInteractiveMonitor(); });
    manager->in_pass_ = false;
  }
  manager->Unregister();
  manager->Object().Destroy();
}

void InteractiveMonitorManager::OnDestroy() {
  Unregister();
  // By now a successor may already exist, created after ResetInteractiveMonitor cleared the
  // handle. The comparison keeps the end of the old manager from dropping the new one.
  if (instance_ == this) instance_ = nullptr;
}

// The pointer shares ownership with an empty shared_ptr, so it refers to this manager without
// owning it: releasing the last copy deletes nothing, and holding a copy does not keep the manager
// alive. Unregister must therefore run before the manager goes away. A weak_ptr made from it would
// count as expired from the start.
std::shared_ptr<IUnitOnChangeMonitor> InteractiveMonitorManager::Registration() {
  if (!registration_) registration_ = std::shared_ptr<IUnitOnChangeMonitor>(std::shared_ptr<void>(), this);
  return registration_;
}

void InteractiveMonitorManager::Unregister() {
  // Both ResetInteractiveMonitor and OnDestroy come here; the empty pointer makes the second call
  // do nothing.
  if (!registration_) return;
  if (UnitManager* units = UnitManager::Existing()) units->RemoveUnitOnChangeMonitor(this);
  registration_ = nullptr;
}

// The last two parameters are ignored. Layers are added to those already set, so a second call
// widens the mask, while the interval is replaced. An interval of 0 gives a pass on every
// LateUpdate while the manager is enabled.
void InteractiveMonitorManager::Init(const std::vector<int>& detectionLayerArr,
                                     float checkInstanceInfoIntervalTime, float, float) {
  DetectionLayer |= MaskOf(detectionLayerArr);
  CheckInteractiveInfoIntervalTime = checkInstanceInfoIntervalTime;
  UnitManager::Instance().AddUnitOnChangedMonitor(Registration());
}

void InteractiveMonitorManager::AddInteractiveMonitor(
    int dectionID, int scopeType, int detectionType, int shieldFiltration, int priority,
    std::vector<int> groupIDList, float param1, float param2, float param3, float param4, float standHeight,
    float squatHieght, float grovelHeight, float downwardHeight, int miniDis, int miniAngel, int crossHairs,
    const std::vector<int>& blockLayerList, std::vector<int> selectEffectID,
    std::vector<int> preMissEffectList, std::vector<int> rangeEffectID) {
  // Collects the blocking layers of all monitors into one mask, which the focus target is checked
  // against before any monitor sees it. Each monitor also receives its own list below.
  BlockLayer |= MaskOf(blockLayerList);
  std::unique_ptr<InteractiveMonitorBase> monitor;
  if (scopeType == kGroupScope) {
    monitor = std::make_unique<InteractiveMonitorBase>();
  } else if (scopeType == kSectorScope) {
    monitor = std::make_unique<SectorInteractiveMonitor>();
    // The widest sector radius limits the candidate list: radii of 3 and 8 give 8. A group monitor
    // is left out because its `param1` is a group id and not a distance.
    MaxMonitorDis = std::max(MaxMonitorDis, param1);
  }
  if (monitor) {
    monitor->InitInteractiveMonitor(
        dectionID, detectionType, shieldFiltration, priority, std::move(groupIDList), param1, param2, param3,
        param4, standHeight, squatHieght, grovelHeight, downwardHeight, miniDis, miniAngel, crossHairs,
        blockLayerList, std::move(selectEffectID), std::move(preMissEffectList), std::move(rangeEffectID));
    InteractiveMonitorList.push_back(std::move(monitor));
  }
  SortAndLinkMonitors();
}

// A stable sort: equal priorities keep the order in which they were added. Parents only ever grow, so that a
// parent added after its children is linked too.
void InteractiveMonitorManager::SortAndLinkMonitors() {
  // Lower numbers screen first and so have the first pick of the shared candidates. The list holds
  // unique_ptrs, so sorting moves only the pointers, and the raw parent pointers stay valid.
  std::ranges::stable_sort(InteractiveMonitorList, {}, &InteractiveMonitorBase::GetPriority);
  for (const auto& monitor : InteractiveMonitorList) {
    for (const int group : monitor->GetGroupSignIDList()) {
      for (const auto& parent : InteractiveMonitorList) {
        if (parent->GetGroupID() == group) monitor->AddParentInteractiveMonitor(parent.get());
      }
    }
  }
}

bool InteractiveMonitorManager::CheckInteractiveInterfaceIsGroupSelected(
    InteractiveInterface* checkInterface) const {
  if (!checkInterface) {
    LogSubsystem::LogError("InteractiveMonitorManager CheckIsGroupSelected checkData is Null");
    return false;
  }
  return InteractiveInteractiveListIsContains(CurrentGroupSelectedDataList, checkInterface);
}

void InteractiveMonitorManager::AddGroupSelectedInteractiveInterface(InteractiveInterface* selectedData) {
  if (!selectedData)
    return LogSubsystem::LogError("InteractiveMonitorManager AddGroupSelectedData selectedData is Null");
  CurrentGroupSelectedDataList.emplace_back(selectedData);
}

// Counts what the ray from the camera to the target meets and takes off the hits that do not
// matter; anything left over blocks. Three hits on the target's own collider, a shield-tagged
// object and a wall leave 3 - 2 = 1, so the target is blocked. A missing target or camera counts
// as blocked, so callers do not select something that could not be checked.
bool InteractiveMonitorManager::CheckInteractiveInterfaceIsBlock(InteractiveInterface* interactiveInterface,
                                                                 const Handle<Camera>& checkCamera,
                                                                 int32_t blockLayer) {
  if (!interactiveInterface) {
    LogSubsystem::LogError(
        "InteractiveMonitorManager CheckInteractiveInterfaceIsBlock interactiveInterface is Null");
    return true;
  }
  if (!checkCamera) {
    LogSubsystem::LogError("InteractiveMonitorManager CheckInteractiveInterfaceIsBlock checkCamera is Null");
    return true;
  }
  const Vector3 aimed = interactiveInterface->InteractiveGetPos() + Vector3(0, kBlockAimRise, 0);
  const Vector3 origin = checkCamera->Object().Position();
  // The ray ends at the aimed point, so things behind the target are not counted.
  const float distance = Distance(origin, aimed);
  const int count = Physics::RaycastAll(Ray(origin, aimed - origin), CheckBlockHitInfo, distance, blockLayer,
                                        Triggers::Ignore);
  const Handle<Collider> own = interactiveInterface->InteractiveGetCollider();
  // A unit can have more colliders than the one it returns as its own. The pointer lets the loop
  // recognise them through the collider map; for other kinds of target it stays null and that test
  // is skipped.
  const auto* unit = interactiveInterface->InteractiveGetObjectType() == InteractiveObjectType::Unit
                         ? dynamic_cast<const UnitBase*>(interactiveInterface)
                         : nullptr;
  int blocking = count;
  for (int i = 0; i < count; ++i) {
    const Handle<Collider>& collider = CheckBlockHitInfo[static_cast<size_t>(i)].collider;
    // The tests form one chain so that a hit is taken off at most once. A collider that is both
    // the target's own and shield-tagged would otherwise count twice and cancel out a real
    // obstacle.
    if (!collider) {
      --blocking;
    } else if (collider->Object().Tag() == GameTag::TAG_ShieldInteractiveBlock) {
      --blocking;
    } else if (own && collider == own) {
      --blocking;
    } else if (unit && UnitColliderMap::Instance().GetUnitByCollder(collider) == unit) {
      --blocking;
    }
  }
  return blocking > 0;
}

// Returns whether the target was added. Without `isFilterRepeat` the list is not searched, and a
// target may then appear in it more than once.
bool InteractiveMonitorManager::AddInteractiveInterfaceInfo(InteractiveTargetList& interactiveList,
                                                            InteractiveInterface* interactiveInfo,
                                                            bool isFilterRepeat) {
  if (!interactiveInfo) return false;
  if (isFilterRepeat && InteractiveInteractiveListIsContains(interactiveList, interactiveInfo)) return false;
  interactiveList.emplace_back(interactiveInfo);
  return true;
}

bool InteractiveMonitorManager::InteractiveInteractiveListIsContains(const std::vector<Record>& list,
                                                                     InteractiveInterface* interactiveInfo) {
  if (!interactiveInfo) {
    LogSubsystem::LogError("InteractiveMonitorManager InteractiveListIsContains interactiveInfo is Null");
    return false;
  }
  // Records are compared by the target they stand for, not by pointer, since a pass knows only
  // targets and must find the record made for one earlier.
  return std::ranges::any_of(list, [&](const Record& record) {
    return record && record->EqualsByInteractiveInterface(interactiveInfo);
  });
}

bool InteractiveMonitorManager::InteractiveInteractiveListIsContains(const InteractiveTargetList& list,
                                                                     InteractiveInterface* interactiveInfo) {
  if (!interactiveInfo) {
    LogSubsystem::LogError("InteractiveMonitorManager InteractiveListIsContains interactiveInfo is Null");
    return false;
  }
  return std::ranges::any_of(list,
                             [&](const InteractiveTarget& target) { return target == interactiveInfo; });
}

void InteractiveMonitorManager::Notify(UnitBase& unit, UnitMonitorNotifyType monitorNotifyType) {
  const InteractiveTarget target(static_cast<InteractiveInterface*>(&unit));
  switch (monitorNotifyType) {
    case UnitMonitorNotifyType::NewUnit:
      // A unit announced twice is kept once; otherwise it would enter each pass as two candidates.
      if (!CachedInteractiveInfoList.Contains(target)) CachedInteractiveInfoList.AddFirst(target);
      return;
    case UnitMonitorNotifyType::RecycleUnit:
      CachedInteractiveInfoList.Remove(target);
      return;
    default:
      return LogSubsystem::LogError("InteractiveMonitorManager Notify monitorNotifyType is Invalid");
  }
}

void InteractiveMonitorManager::LateUpdate() {
  if (!CurrentIsEnable) return;
  // Time counts only while the manager is enabled. The counter restarts at 0 and drops the excess:
  // with an interval of 0.1 and frames of 0.04, the pass comes on the third frame at 0.12, and the
  // 0.02 is not carried over.
  CurrentCheckInteractiveInfoTime += Time::Delta();
  if (CurrentCheckInteractiveInfoTime < CheckInteractiveInfoIntervalTime) return;
  CurrentCheckInteractiveInfoTime = 0;
  // Scripts that hear of the pass may ask for a reset; that must not start another pass inside this one.
  in_pass_ = true;
  // The destructor clears the flag even when the pass ends by an exception. If it stayed set, a
  // later reset would skip its last run of the monitors.
  struct EndOfPass {
    bool& in_pass;
    ~EndOfPass() { in_pass = false; }
  } end_of_pass{in_pass_};
  RunPass();
}

void InteractiveMonitorManager::RunPass() {
  InitInteractiveInfoList();
  ResetCurrentGroupSelectedData();
  // Must come before the monitors run: it clears the focus target's taken mark, which a monitor
  // sets when it accepts that target.
  CurrentCheckFocusInfo = GetCurrentFocusUnitData();
  OnInteractiveMonitor();
}

void InteractiveMonitorManager::InitInteractiveInfoList() {
  CurrentInteractiveInfoList.clear();
  // Room for every candidate that exists, and for what a sector monitor reports of them: a record for each
  // target in range (some of the candidates and the focus) and at most three for its selection. The lists
  // then stop allocating once the candidates stop growing in number; only storage is reserved.
  CurrentInteractiveInfoList.reserve(
      CachedInteractiveInfoList.Count() +
      BuildPieceInteractiveMonitorManager::GetInteractiveInterfaceList().Count() +
      AssetInstanceInfo::GetCachedAssetInstances().size());
  // The 4 is one record for the focus target and three for a selection. With 10 units, 5 build
  // pieces and 20 instances there is room for at least 35 candidates and 39 records.
  ReceiveSelectInteractiveInterfaceList.reserve(CurrentInteractiveInfoList.capacity() + 4);
  for (const InteractiveTarget& unit : CachedInteractiveInfoList) {
    if (unit && unit->InteractiveIsCanInteractive()) CurrentInteractiveInfoList.push_back(unit);
  }
  for (const Handle<InteractiveInterface>& point :
       BuildPieceInteractiveMonitorManager::GetInteractiveInterfaceList()) {
    if (point && point->InteractiveIsCanInteractive()) CurrentInteractiveInfoList.push_back(point);
  }
  AddAssetInstanceCandidates();

  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) return;
  const Vector3 from = player->ClientPosition();
  // Drops what no sector could reach, so that the monitors have less to test. The distance is
  // horizontal: with a limit of 8, a target 5 away and 20 higher stays in, and height is left to
  // the monitors. Without a player the list stays unfiltered, but OnInteractiveMonitor then
  // returns before using it.
  std::erase_if(CurrentInteractiveInfoList, [&](const InteractiveTarget& target) {
    return target && Distance(from, HorizontalPosition(*target, from)) > MaxMonitorDis;
  });
}

// An instance is a candidate of its own only while no unit has been made of it; the tables are read once for
// it, and one whose chain breaks stays out for as long as it lives.
void InteractiveMonitorManager::AddAssetInstanceCandidates() {
  const UnitManager& units = UnitManager::Instance();
  for (AssetInstanceInfo* instance : AssetInstanceInfo::GetCachedAssetInstances()) {
    if (!instance || instance->ServerInstance) continue;
    if (!units.GetUnitGuidByClientObjectId(instance->InteractiveGetClientObjecClientID()).empty()) continue;
    if (instance->InteractiveMonitorType == InteractiveMonitorTypes::Unresolved) {
      // An instance without an item id is passed over without being marked as read, so it gets its
      // lookup in a later pass once the id is there.
      if (instance->ItemId == 0 || instance->IsReadedMetaData) continue;
      // Set before the lookup, so that a failed one is remembered too and the tables are not
      // searched again in every pass.
      instance->IsReadedMetaData = true;
      const int detection = LookUpDetectionType(*instance);
      if (detection <= 0) continue;
      instance->InteractiveMonitorType = detection;
    }
    CurrentInteractiveInfoList.emplace_back(static_cast<InteractiveInterface*>(instance));
  }
}

InteractiveTarget InteractiveMonitorManager::GetCurrentFocusUnitData() {
  // The camera is kept between passes and looked up again only once its handle is dead; the main
  // camera is the fallback.
  if (!CurrentCamera) CurrentCamera = CameraMisc::GetCachedCamera();
  if (!CurrentCamera) CurrentCamera = Camera::Main();
  if (!CurrentCamera) return {};
  const Ray ray = CurrentCamera->ScreenPointToRay(Vector2(TPPCamera::GetScreenAimPointPosition()));
  // Only this one hit is considered: if it belongs to nothing interactive, there is no focus
  // target. Bit 0 is in the mask whatever layers Init was given.
  CurrentHitInfo = Physics::Raycast(ray, kFocusRayLength, DetectionLayer | 1, Triggers::Ignore);
  if (!CurrentHitInfo || !CurrentHitInfo->collider) return {};

  InteractiveTarget focus;
  // The collider map comes first, because it finds the unit whichever of its mapped colliders was
  // hit. Other targets must carry the interface as a component on the very object that was hit.
  if (UnitBase* unit = UnitColliderMap::Instance().GetUnitByCollder(CurrentHitInfo->collider)) {
    focus = static_cast<InteractiveInterface*>(unit);
  } else {
    focus = CurrentHitInfo->collider->Object().GetComponent<InteractiveInterface>();
  }
  if (!focus || CheckInteractiveInterfaceIsBlock(focus.Get(), CurrentCamera, BlockLayer)) return {};
  focus->InteractiveFocusIsSelected = false;
  return focus;
}

void InteractiveMonitorManager::OnInteractiveMonitor() {
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  // Without a player nothing is compared or sent, so the selection of the last completed pass
  // stays in force.
  if (!player) return;
  const UnitVisualBase* visual = player->GetUnitVisual();
  const int pose = visual ? static_cast<int>(visual->GetPose()) : kPoseStand;

  for (auto& [effect, received] : ReceiveSelectInteractiveInterfaceDic) received.Clear();
  for (size_t i = 0; i < InteractiveMonitorList.size(); ++i) {
    // Gives the previous monitor's records back to the pool before the list is reused. The last
    // monitor's records wait here until the next pass, so clearing the list elsewhere without
    // recycling them would keep them from being reused.
    for (auto record = ReceiveSelectInteractiveInterfaceList.rbegin();
         record != ReceiveSelectInteractiveInterfaceList.rend(); ++record)
      InteractiveMonitorDataManager::Instance().RecycleProcessData(*record);
    ReceiveSelectInteractiveInterfaceList.clear();
    InteractiveMonitorList[i]->ScreenObject(pose, ReceiveSelectInteractiveInterfaceList,
                                            CurrentInteractiveInfoList, CurrentCheckFocusInfo);
    for (const InteractiveMonitorProcessData* record : ReceiveSelectInteractiveInterfaceList) {
      // The target may have died since the monitor recorded it. The record itself still goes back
      // to the pool with the others.
      if (!record->CurrentInterface) continue;
      for (const int effect : record->InteractiveEffectTypeList)
        ReceiveSelectInteractiveInterfaceDic[effect].AddFirst(record->CurrentInterface);
    }
  }
  DisposeSelectInteraceiveData();
  NoticeInteractiveData();
}

// Turns the reports into changes. If an effect type had A and B and now receives B, C and C, then
// A ends, B stays without a notice and C begins once. Ends are worked out first, while the current
// lists still hold only what earlier passes selected.
void InteractiveMonitorManager::DisposeSelectInteraceiveData() {
  for (auto& [effect, current] : CurrentSelectInteractiveDataDic) {
    // An effect type that received nothing gets an empty list here, so all its records end.
    // Skipping such types would leave their targets selected.
    const FLinkedList<InteractiveTarget>& received = ReceiveSelectInteractiveInterfaceDic[effect];
    RecordList& ended = NoticeUnSelectInteractiveDataDic[effect];
    // Runs backwards so that an erase does not shift the records still to be visited. Together
    // with AddFirst this leaves the ended records in the order they had in `current`.
    for (size_t i = current.size(); i-- > 0;) {
      const Record& record = current[i];
      bool stays = false;
      for (const InteractiveTarget& target : received)
        stays = stays || record->EqualsByInteractiveInterface(target.Get());
      if (stays) continue;
      // Stored before the erase, because `record` refers to the element that is about to be
      // removed.
      ended.AddFirst(record);
      current.erase(current.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  for (auto& [effect, received] : ReceiveSelectInteractiveInterfaceDic) {
    if (received.Count() == 0) continue;
    std::vector<Record>& current = CurrentSelectInteractiveDataDic[effect];
    RecordList& begun = NoticeSelectInteractiveDataDic[effect];
    for (const InteractiveTarget& target : received) {
      // `current` already includes what this loop has added, so a target that several monitors
      // report under the same effect type begins only once.
      if (!target || InteractiveInteractiveListIsContains(current, target.Get())) continue;
      Record record =
          InteractiveMonitorDataManager::Instance().GetInteractiveMonitorData(target.Get(), effect);
      current.push_back(record);
      begun.AddFirst(std::move(record));
    }
    received.Clear();
  }
}

// Every end comes before every beginning, and each call carries all records of one effect type.
void InteractiveMonitorManager::NoticeInteractiveData() {
  for (auto& [effect, ended] : NoticeUnSelectInteractiveDataDic) {
    if (ended.Count() == 0) continue;
    UnInteractiveEffect(effect, &ended);
    // The list is emptied right after the call, so a receiver that needs the records later must
    // keep its own copies.
    ended.Clear();
  }
  for (auto& [effect, begun] : NoticeSelectInteractiveDataDic) {
    if (begun.Count() == 0) continue;
    OnInteractiveEffect(effect, &begun);
    begun.Clear();
  }
}

void InteractiveMonitorManager::OnInteractiveEffect(int effectType, RecordList* interactiveDataList) {
  if (!interactiveDataList)
    return LogSubsystem::LogError(
        "InteractiveMonitorManager OnInteractiveEffect interactiveDataList is Null");
  // Without a proxy the notice is dropped. The current lists were updated before this call, so the
  // next pass does not send it again.
  if (const auto proxy = LuaKernel::GetProxy<LuaInteractiveMonitorProxy>())
    proxy->OnInteractiveEffect(effectType, *interactiveDataList);
}

void InteractiveMonitorManager::UnInteractiveEffect(int effectType, RecordList* interactiveDataList) {
  if (!interactiveDataList)
    return LogSubsystem::LogError(
        "InteractiveMonitorManager UnInteractiveEffect interactiveDataList is Null");
  if (const auto proxy = LuaKernel::GetProxy<LuaInteractiveMonitorProxy>())
    proxy->UnInteractiveEffect(effectType, *interactiveDataList);
}

}  // namespace qx
