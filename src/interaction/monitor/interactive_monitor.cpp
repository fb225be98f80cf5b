/*
 * Finds which interaction targets are near the local player, picks one of them, and reports both
 * as records that pair a target with effect types. A sector monitor filters the candidates by
 * height, distance, angle and blocking, adds the focused target, and may lock its choice across
 * passes. Without a parent it reports directly; with parents it offers its finds to them, and a
 * group monitor then picks among the offers of its children, so children have to run before their
 * groups. Records come from the shared pool, and each offer ends up either in the reported list or
 * back in the pool.
 */
#include "interaction/monitor/interactive_monitor.h"

#include "camera_input/camera/camera_misc.h"
#include "core/log_subsystem.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics.h"
#include "interaction/monitor/interactive_monitor_data_manager.h"
#include "interaction/monitor/interactive_monitor_manager.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {
namespace {

InteractiveTarget ManagerFocus() {
  // Asks for an existing manager, and without one there is simply no focus.
  const InteractiveMonitorManager* manager = InteractiveMonitorManager::Existing();
  return manager ? InteractiveTarget(manager->GetCurrentFocusInteractiveInterface()) : InteractiveTarget();
}

bool Contains(const InteractiveTargetList& list, const InteractiveTarget& target) {
  // An empty target counts as not contained, even if the list has empty entries.
  return target && std::ranges::find(list, target) != list.end();
}

}  // namespace

bool IsOutsideHeightWindow(float targetHeight, float playerHeight, float height, float downward) {
  // Upward and downward limits are separate and both inclusive. With the player at 10, height 2
  // and downward 1, targets from 9 to 12 are inside, while 12.5 and 8.5 are outside.
  const float rise = targetHeight - playerHeight;
  return rise >= 0 ? rise > height : -rise > downward;
}

Vector3 HorizontalPosition(const InteractiveInterface& target, const Vector3& playerPos) {
  // Lifts or lowers the target to the player's height, so that distances and angles are measured
  // flat. For a player at (0, 1, 0), a target at (3, 5, 4) becomes (3, 1, 4) and is 5 away; height
  // is judged separately.
  Vector3 position = target.InteractiveGetPos();
  position.y = playerPos.y;
  return position;
}

// Base and group monitor

void InteractiveMonitorBase::InitInteractiveMonitor(
    int dectionID, int, int shieldFiltration, int priority, std::vector<int> groupIDList, float param1, float,
    float, float, float standHeight, float squatHieght, float grovelHeight, float downwardHeight, int miniDis,
    int miniAngle, int crossHairs, const std::vector<int>& blockLayerList, std::vector<int> selectEffectList,
    std::vector<int>, std::vector<int> rangeEffectList) {
  DetectionID = dectionID;
  DetectionPriority = priority;
  StandHeight = standHeight;
  SquatHeight = squatHieght;
  GrovelHeight = grovelHeight;
  DownwardHieght = downwardHeight;
  IsShieldFiltration = shieldFiltration > 0;
  // Bits only ever set flags.
  IsUseMiniDisSelect |= (miniDis & 1) != 0;
  // In these three settings, bit 1 allows choosing by the measure and bit 2 allows locking the
  // choice: 3 turns on both, 2 the lock alone. A later call with 0 leaves earlier flags on.
  IsUseMiniDisLock |= (miniDis & 2) != 0;
  IsUseMiniAngleSelect |= (miniAngle & 1) != 0;
  IsUseMiniAngleLock |= (miniAngle & 2) != 0;
  IsCrossHairsSelect |= (crossHairs & 1) != 0;
  IsUseCrossHairsLock |= (crossHairs & 2) != 0;
  // Layers add up in the same way: a second call can widen the mask but not narrow it.
  BlockLayer |= MaskOf(blockLayerList);
  SelectEffectList = std::move(selectEffectList);
  RangeEffectList = std::move(rangeEffectList);
  GroupSignIDList = std::move(groupIDList);
  // A sector monitor passes its radius through the same parameter, so its GroupID is that radius
  // cut to a whole number: 3.5 becomes 3.
  GroupID = static_cast<int>(param1);
  CurrentCamera = CameraMisc::GetCachedCamera();
  if (!CurrentCamera) CurrentCamera = Camera::Main();
}

// A parent is linked once, since a double link would send it each offer twice. ChildCount grows
// with the link, and ReserveOffers sizes the parent's lists by it.
void InteractiveMonitorBase::AddParentInteractiveMonitor(InteractiveMonitorBase* parentInteractiveMonitor) {
  if (parentInteractiveMonitor &&
      std::ranges::count(ParentInteractiveMonitorList, parentInteractiveMonitor) == 0) {
    ParentInteractiveMonitorList.push_back(parentInteractiveMonitor);
    ++parentInteractiveMonitor->ChildCount;
  }
}

// Only storage: the offers and their order are the same, but a pass allocates nothing once the candidates
// stop growing in number.
void InteractiveMonitorBase::ReserveOffers(size_t per_child) {
  // A child offers at most one choice per pass but many targets in range: 3 children with room for
  // 21 each reserve 3 and 63 places.
  GroupSelectInterfaceList.reserve(ChildCount);
  GroupRangeInterfaceList.reserve(ChildCount * per_child);
}

// Takes a record from the pool and copies the effects into it, so later changes to the record
// leave the monitor's own list alone. The caller must see that it is reported, offered or
// recycled.
InteractiveMonitorProcessData* InteractiveMonitorBase::MakeRecord(const InteractiveTarget& target,
                                                                  const std::vector<int>& effects) {
  InteractiveMonitorProcessData* record = InteractiveMonitorDataManager::Instance().GetProcessData();
  record->CurrentInterface = target;
  record->InteractiveEffectTypeList.assign(effects.begin(), effects.end());
  return record;
}

// Takes over the record and puts it in the parents' list that the member pointer selects. With no
// parent to receive it, the record goes straight back to the pool.
void InteractiveMonitorBase::OfferToParents(InteractiveMonitorProcessData* processData,
                                            ProcessDataList InteractiveMonitorBase::*list) {
  if (!processData) return;
  if (ParentInteractiveMonitorList.empty())
    return InteractiveMonitorDataManager::Instance().RecycleProcessData(processData);
  // The first parent gets the record itself and the others get copies. A shared one would not do,
  // because a parent may rewrite its effects and recycles it by itself.
  for (size_t i = 0; i < ParentInteractiveMonitorList.size(); ++i) {
    InteractiveMonitorProcessData* offer =
        i == 0 ? processData
               : MakeRecord(processData->CurrentInterface, processData->InteractiveEffectTypeList);
    (ParentInteractiveMonitorList[i]->*list).push_back(offer);
  }
}

void InteractiveMonitorBase::AddParentSelectInteractiveInterface(InteractiveMonitorProcessData* processData) {
  OfferToParents(processData, &InteractiveMonitorBase::GroupSelectInterfaceList);
}

void InteractiveMonitorBase::AddParentRangeInteractiveInterfaceList(
    InteractiveMonitorProcessData* processData) {
  OfferToParents(processData, &InteractiveMonitorBase::GroupRangeInterfaceList);
}

InteractiveMonitorProcessData* InteractiveMonitorBase::GetSelectInteractiveInterfaceByFocus(
    const ProcessDataList& list) const {
  // The focus wins only if a child has offered it; otherwise the caller goes on to the other
  // measures.
  const InteractiveTarget focus = ManagerFocus();
  if (!focus) return nullptr;
  for (InteractiveMonitorProcessData* record : list) {
    if (record && record->CurrentInterface == focus) return record;
  }
  return nullptr;
}

InteractiveMonitorProcessData* InteractiveMonitorBase::GetSelectInteractiveInterfaceByMiniDis(
    const ProcessDataList& list) const {
  InteractiveMonitorProcessData* nearest = nullptr;
  float least = kNoDistance;
  for (InteractiveMonitorProcessData* record : list) {
    if (!record || !record->CurrentInterface) continue;
    const float distance = GetInteractiveMonitorDis(record->CurrentInterface.Get());
    // The comparison is strict, so of two records equally far away the earlier one stays. A
    // distance of kNoDistance cannot win either, as the search starts from that value.
    if (distance < least) least = distance, nearest = record;
  }
  return nearest;
}

InteractiveMonitorProcessData* InteractiveMonitorBase::GetSelectInteractiveInterfaceByMiniAngle(
    const ProcessDataList& list) const {
  InteractiveMonitorProcessData* nearest = nullptr;
  float least = kNoDistance;
  for (InteractiveMonitorProcessData* record : list) {
    if (!record || !record->CurrentInterface) continue;
    const float angle = GetInteractiveInterfaceAngle(record->CurrentInterface.Get());
    if (angle < least) least = angle, nearest = record;
  }
  return nearest;
}

InteractiveTarget InteractiveMonitorBase::GetSelectInteractiveInterfaceByFocus(
    const InteractiveTargetList& list) const {
  const InteractiveTarget focus = ManagerFocus();
  // Being in focus is not enough: the target must also be in the given list, that is, among those
  // this monitor found.
  return Contains(list, focus) ? focus : InteractiveTarget();
}

InteractiveTarget InteractiveMonitorBase::GetSelectInteractiveInterfaceByMiniDis(
    const InteractiveTargetList& list) const {
  InteractiveTarget nearest;
  float least = kNoDistance;
  // An empty handle is skipped before it is measured, since measuring it would log an error. If
  // nothing qualifies, the result is empty.
  for (const InteractiveTarget& target : list) {
    if (!target) continue;
    const float distance = GetInteractiveMonitorDis(target.Get());
    if (distance < least) least = distance, nearest = target;
  }
  return nearest;
}

InteractiveTarget InteractiveMonitorBase::GetSelectInteractiveInterfaceByMiniAngle(
    const InteractiveTargetList& list) const {
  InteractiveTarget nearest;
  float least = kNoDistance;
  for (const InteractiveTarget& target : list) {
    if (!target) continue;
    const float angle = GetInteractiveInterfaceAngle(target.Get());
    if (angle < least) least = angle, nearest = target;
  }
  return nearest;
}

// Measures the flat distance from the player. Failures are logged and give kNoDistance, so such a
// target is not picked as the nearest.
float InteractiveMonitorBase::GetInteractiveMonitorDis(InteractiveInterface* interactiveInterface) {
  if (!interactiveInterface) {
    LogSubsystem::LogError("InteractiveMonitorBase GetInteractiveInterfaceDis interactiveInterface is Null");
    return kNoDistance;
  }
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) {
    LogSubsystem::LogError("InteractiveMonitorBase GetInteractiveInterfaceDis localPlayer is Null");
    return kNoDistance;
  }
  const Vector3 from = player->ClientPosition();
  return Distance(from, HorizontalPosition(*interactiveInterface, from));
}

float InteractiveMonitorBase::GetInteractiveInterfaceAngle(InteractiveInterface* interactiveInterface) {
  if (!interactiveInterface) {
    LogSubsystem::LogError(
        "InteractiveMonitorBase GetInteractiveInterfaceAngle interactiveInterface is Null");
    return 0;
  }
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) {
    LogSubsystem::LogError("InteractiveMonitorBase GetInteractiveInterfaceAngle localPlayer is Null");
    return 0;
  }
  const Vector3 from = player->ClientPosition();
  // The angle is taken from the way the player faces, not from the camera, to the flat line
  // towards the target.
  return Angle(player->Direction(), HorizontalPosition(*interactiveInterface, from) - from);
}

// A group monitor chooses among what its children offered since it last ran; pose, candidates and focus are
// theirs to use.
void InteractiveMonitorBase::ScreenObject(int, ProcessDataList& selectDataList, InteractiveTargetList&,
                                          const InteractiveTarget&) {
  // May be null; groups then choose without claiming targets from one another.
  InteractiveMonitorManager* manager = InteractiveMonitorManager::Existing();
  // At most the chosen record and each range offer, for which ReserveOffers made room; reserving as much here
  // changes nothing that is reported.
  selectDataList.reserve(selectDataList.size() + GroupRangeInterfaceList.capacity() + 1);
  // The measures are tried in a fixed order, focus, distance, angle, and a later one counts only
  // if those before it gave nothing. With none of them turned on, nothing is chosen and the offers
  // are recycled below.
  if (!GroupSelectInterfaceList.empty()) {
    InteractiveMonitorProcessData* chosen = nullptr;
    if (IsCrossHairsSelect) chosen = GetSelectInteractiveInterfaceByFocus(GroupSelectInterfaceList);
    if (!chosen && IsUseMiniDisSelect)
      chosen = GetSelectInteractiveInterfaceByMiniDis(GroupSelectInterfaceList);
    if (!chosen && IsUseMiniAngleSelect)
      chosen = GetSelectInteractiveInterfaceByMiniAngle(GroupSelectInterfaceList);

    bool appended = false;
    // A target that is already claimed is not replaced by the next best one: this group then
    // reports no choice in this pass.
    if (chosen && manager &&
        manager->CheckInteractiveInterfaceIsGroupSelected(chosen->CurrentInterface.Get())) {
      chosen = nullptr;  // Another group has it in this pass.
    } else if (chosen) {
      // The group's own effects replace those of the child; if the group has none, the child's
      // stay. If both are empty there is nothing to report, and the record is recycled with the
      // rest.
      if (!SelectEffectList.empty())
        chosen->InteractiveEffectTypeList.assign(SelectEffectList.begin(), SelectEffectList.end());
      if (!chosen->InteractiveEffectTypeList.empty()) {
        selectDataList.push_back(chosen);
        appended = true;
        // The claim makes groups that run later drop this target as their choice. With
        // IsShieldFiltration set, the target stays open to them.
        if (!IsShieldFiltration && manager)
          manager->AddGroupSelectedInteractiveInterface(chosen->CurrentInterface.Get());
      }
    }
    // Everything but the reported record returns to the pool here, including a choice that was
    // given up because of a claim, since nothing was appended then.
    for (InteractiveMonitorProcessData* record : GroupSelectInterfaceList) {
      if (!(appended && record == chosen))
        InteractiveMonitorDataManager::Instance().RecycleProcessData(record);
    }
    GroupSelectInterfaceList.clear();
  }

  // Range offers go out last one first. They are not tested against claims, though they make
  // claims themselves, and a chosen target can appear here again with its range effects.
  for (auto record = GroupRangeInterfaceList.rbegin(); record != GroupRangeInterfaceList.rend(); ++record) {
    if (!RangeEffectList.empty())
      (*record)->InteractiveEffectTypeList.assign(RangeEffectList.begin(), RangeEffectList.end());
    if ((*record)->InteractiveEffectTypeList.empty()) {
      InteractiveMonitorDataManager::Instance().RecycleProcessData(*record);
      continue;
    }
    selectDataList.push_back(*record);
    if (!IsShieldFiltration && manager)
      manager->AddGroupSelectedInteractiveInterface((*record)->CurrentInterface.Get());
  }
  // The records now belong to the reported list or the pool, so the pointers must go before the
  // next pass. Clearing keeps the reserved storage.
  GroupRangeInterfaceList.clear();
}

// Sector monitor

void SectorInteractiveMonitor::InitInteractiveMonitor(
    int dectionID, int detectionType, int shieldFiltration, int priority, std::vector<int> groupIDList,
    float param1, float param2, float param3, float param4, float standHeight, float squatHieght,
    float grovelHeight, float downwardHeight, int miniDis, int miniAngle, int crossHairs,
    const std::vector<int>& blockLayerList, std::vector<int> selectEffectList,
    std::vector<int> preMissEffectList, std::vector<int> rangeEffectList) {
  DetectionType = detectionType;
  DetectionRadius = param1;
  DetectionAngle = param2;
  // Neither outer radius may be smaller than the detection radius, or a target could be lost at
  // the distance where it is picked up. Radii of 5, 4 and 8 become 5, 5 and 8.
  DetectionPreMissRadius = std::max(param3, param1);
  DetectionMissRadius = std::max(param4, param1);
  // Copied here, as the base call below takes the list by move and does not store it.
  PreMissEffectIDList = preMissEffectList;
  InteractiveMonitorBase::InitInteractiveMonitor(
      dectionID, detectionType, shieldFiltration, priority, std::move(groupIDList), param1, param2, param3,
      param4, standHeight, squatHieght, grovelHeight, downwardHeight, miniDis, miniAngle, crossHairs,
      blockLayerList, std::move(selectEffectList), std::move(preMissEffectList), std::move(rangeEffectList));
}

// Prone takes the squat window and crouch the grovel one; the scripts' tables are made that way round.
float SectorInteractiveMonitor::GetDecetionHeight(int poseType) const {
  switch (poseType) {
    case kPoseProne:
      return SquatHeight;
    case kPoseCrouch:
      return GrovelHeight;
    default:
      return StandHeight;
  }
}

void SectorInteractiveMonitor::ScreenObject(int poseType, ProcessDataList& selectDataList,
                                            InteractiveTargetList& interactiveInfoList,
                                            const InteractiveTarget& checkFocusData) {
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) return;
  const float height = GetDecetionHeight(poseType);
  const Vector3 position = player->ClientPosition();

  // The lock is checked before the range search because that search may erase targets from the
  // candidates, and a locked target that is missing from them is let go.
  if (CurrentSelectIsLocked)
    DisposeUnLockInteractiveInterface(selectDataList, height, DownwardHieght, interactiveInfoList,
                                      checkFocusData);

  // Looked up before the range search for the same reason: the search may erase the focus from the
  // candidates, and it would then be refused.
  const InteractiveTarget focus =
      GetCurrentFocusData(position, height, DownwardHieght, interactiveInfoList, checkFocusData);
  GetCurrentRangeInteractiveInfo(position, player->Direction(), height, DownwardHieght, interactiveInfoList);
  // The focus skips the angle and blocking tests, so a target beside the player can enter here
  // although the range search passed over it.
  if (focus && !Contains(CachedRangeInteractiveInterfaceList, focus))
    CachedRangeInteractiveInterfaceList.push_back(focus);

  // Without a parent the monitor reports its range effects itself; otherwise the targets are
  // offered further down, so that they are not reported on both ways.
  if (!IsHaveParent() && !RangeEffectList.empty()) {
    for (const InteractiveTarget& target : CachedRangeInteractiveInterfaceList)
      selectDataList.push_back(MakeRecord(target, RangeEffectList));
  }

  // A lock that ended earlier in this pass is followed by a new choice at once. While the lock
  // holds, its select effects have already been reported by the lock check, so they must not be
  // added again here.
  if (!CurrentSelectIsLocked) {
    CurrentSelectInterface = GetSelectInteractiveInterface(CachedRangeInteractiveInterfaceList);
    if (CurrentSelectInterface) {
      if (IsUseMiniDisLock || IsUseMiniAngleLock || IsUseCrossHairsLock) LockSelectData();
      if (!IsHaveParent() && !SelectEffectList.empty())
        selectDataList.push_back(MakeRecord(CurrentSelectInterface, SelectEffectList));
    }
  }

  if (!IsHaveParent()) return;  // Offers would only go back to the pool.
  // It offers each target in range: some of the candidates, and the focus.
  for (InteractiveMonitorBase* parent : ParentInteractiveMonitorList)
    parent->ReserveOffers(interactiveInfoList.capacity() + 1);
  // The offer is made even if SelectEffectList is empty, because a parent may supply effects of
  // its own. A locked target is offered too, although it may be beyond the detection radius and so
  // missing from the range list.
  if (CurrentSelectInterface)
    AddParentSelectInteractiveInterface(MakeRecord(CurrentSelectInterface, SelectEffectList));
  for (const InteractiveTarget& target : CachedRangeInteractiveInterfaceList)
    AddParentRangeInteractiveInterfaceList(MakeRecord(target, RangeEffectList));
}

// Tests whether the locked target may be kept. The first test that fails unlocks it and reports
// nothing; if it passes them, its effects are reported for this pass. Blocking is not tested, so a
// target that was visible when chosen stays locked behind an obstacle.
void SectorInteractiveMonitor::DisposeUnLockInteractiveInterface(
    ProcessDataList& selectDataList, float decetionHeight, float downwardHeight,
    const InteractiveTargetList& interactiveInfoList, const InteractiveTarget& checkFocusData) {
  const InteractiveTarget selected = CurrentSelectInterface;
  if (!selected) return UnLockInteractiveInterface();  // It has been destroyed.
  // With the crosshair lock, the choice lasts only as long as the target stays in focus.
  if (IsUseCrossHairsLock && selected != checkFocusData) return UnLockInteractiveInterface();
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) {
    return LogSubsystem::LogError(
        "SectorInteractiveMonitor DisposeUnLockInteractiveInterface localPlayer is Null");
  }
  // The target must still be a candidate; a monitor that ran earlier on the same list may have
  // taken it out.
  if (!Contains(interactiveInfoList, selected)) return UnLockInteractiveInterface();

  const Vector3 position = player->ClientPosition();
  const float rise = selected->InteractiveGetPos().y - position.y;
  if (rise > decetionHeight || (rise < 0 && -rise > downwardHeight)) return UnLockInteractiveInterface();
  // The angle ends the lock only under the angle lock; otherwise the player may turn away and keep
  // the target.
  if (IsUseMiniAngleLock && GetInteractiveInterfaceAngle(selected.Get()) > DetectionAngle)
    return UnLockInteractiveInterface();

  const float distance = GetInteractiveMonitorDis(selected.Get());
  // With radii of 5, 7 and 9, a locked target at 6 is kept, at 8 it is kept and also reported with
  // the pre-miss effects, and at 9.5 it is let go.
  if (distance > DetectionMissRadius) return UnLockInteractiveInterface();
  if (distance > DetectionPreMissRadius && !PreMissEffectIDList.empty())
    selectDataList.push_back(MakeRecord(selected, PreMissEffectIDList));
  if (!IsHaveParent() && !SelectEffectList.empty())
    selectDataList.push_back(MakeRecord(selected, SelectEffectList));
}

// Returns the focus if this monitor may take it, otherwise an empty target. It must have this
// monitor's type, be a candidate and lie within the height window and radius.
InteractiveTarget SectorInteractiveMonitor::GetCurrentFocusData(
    const Vector3& localPlayerPos, float detectionHeight, float downwardHeight,
    const InteractiveTargetList& interactiveInfoList, const InteractiveTarget& checkFocusData) {
  InteractiveInterface* focus = checkFocusData.Get();
  // The flag sits on the target itself and is set below, so once one monitor has accepted the
  // focus, others are refused until it is cleared.
  if (!focus || !IsCrossHairsSelect || focus->InteractiveFocusIsSelected) return {};
  if (focus->InteractiveGetMonitorType() != DetectionType || !Contains(interactiveInfoList, checkFocusData))
    return {};
  if (IsOutsideHeightWindow(focus->InteractiveGetPos().y, localPlayerPos.y, detectionHeight, downwardHeight))
    return {};
  // The radius itself is excluded here but included in the range test: with a radius of 5, a
  // target exactly 5 away is refused as focus yet can still be found in range.
  if (!(Distance(localPlayerPos, HorizontalPosition(*focus, localPlayerPos)) < DetectionRadius)) return {};
  focus->InteractiveFocusIsSelected = true;
  return checkFocusData;
}

void SectorInteractiveMonitor::GetCurrentRangeInteractiveInfo(const Vector3& localPlayerPos,
                                                              const Vector3& localPlayerDir,
                                                              float detectionHeight, float downwardHeight,
                                                              InteractiveTargetList& checkList) {
  CachedRangeInteractiveInterfaceList.clear();
  // It holds some of the candidates and the focus, so this room is enough for any pass; only storage.
  CachedRangeInteractiveInterfaceList.reserve(checkList.capacity() + 1);
  // Runs backwards so that erasing an entry does not shift those still to be visited. The finds
  // are therefore in reverse order: of A, B, C with A and C in range, the list becomes C, A, and C
  // wins if both are equally near.
  for (size_t i = checkList.size(); i-- > 0;) {
    InteractiveInterface* candidate = checkList[i].Get();
    // An empty candidate is logged and passed over, but stays in the list.
    if (!candidate) {
      LogSubsystem::LogError(
          "SectorInteractiveMonitor GetCurrentRangeInteractiveInfo interactiveInterface is Null");
      continue;
    }
    if (candidate->InteractiveGetMonitorType() != DetectionType ||
        !CheckInteractiveInterfaceInsideRange(*candidate, localPlayerPos, localPlayerDir, detectionHeight,
                                              downwardHeight))
      continue;
    CachedRangeInteractiveInterfaceList.push_back(checkList[i]);
    // Taken only after the handle was copied above. Erasing it hides the target from whoever uses
    // the list next; with IsShieldFiltration set, it stays for them.
    if (!IsShieldFiltration) checkList.erase(checkList.begin() + static_cast<ptrdiff_t>(i));
  }
}

InteractiveTarget SectorInteractiveMonitor::GetSelectInteractiveInterface(
    const InteractiveTargetList& interactiveInterfaceList) const {
  InteractiveTarget chosen;
  // The same order as in a group: a focus in range beats the nearest target, which beats the one
  // with the smallest angle.
  if (IsCrossHairsSelect) chosen = GetSelectInteractiveInterfaceByFocus(interactiveInterfaceList);
  if (!chosen && IsUseMiniDisSelect)
    chosen = GetSelectInteractiveInterfaceByMiniDis(interactiveInterfaceList);
  if (!chosen && IsUseMiniAngleSelect)
    chosen = GetSelectInteractiveInterfaceByMiniAngle(interactiveInterfaceList);
  return chosen;
}

bool SectorInteractiveMonitor::CheckInteractiveInterfaceInsideRange(InteractiveInterface& target,
                                                                    const Vector3& localPlayerPos,
                                                                    const Vector3& localPlayerDir,
                                                                    float detectionHeight,
                                                                    float downwardHeight) const {
  // The tests stop at the first failure, so the blocking test runs only for targets that already
  // passed height, distance and angle.
  return !IsOutsideHeightWindow(target.InteractiveGetPos().y, localPlayerPos.y, detectionHeight,
                                downwardHeight) &&
         CheckInteractiveInterfaceInsideRangeDis(target, localPlayerPos) &&
         CheckInteractiveInterfaceInsideRangeAngle(target, localPlayerPos, localPlayerDir) &&
         CheckInteractiveInterfaceInsideRangeBlock(target);
}

bool SectorInteractiveMonitor::CheckInteractiveInterfaceInsideRangeDis(InteractiveInterface& target,
                                                                       const Vector3& localPlayerPos) const {
  return Distance(localPlayerPos, HorizontalPosition(target, localPlayerPos)) <= DetectionRadius;
}

bool SectorInteractiveMonitor::CheckInteractiveInterfaceInsideRangeAngle(
    InteractiveInterface& target, const Vector3& localPlayerPos, const Vector3& localPlayerDir) const {
  // The limit applies to either side of the facing direction, so DetectionAngle is half the width
  // of the sector: 60 covers 120 in total.
  return Angle(localPlayerDir, HorizontalPosition(target, localPlayerPos) - localPlayerPos) <= DetectionAngle;
}

bool SectorInteractiveMonitor::CheckInteractiveInterfaceInsideRangeBlock(InteractiveInterface& target) const {
  // Relies on the camera and layer mask that InitInteractiveMonitor stored, so that call must come
  // before the first pass.
  return !InteractiveMonitorManager::CheckInteractiveInterfaceIsBlock(&target, CurrentCamera, BlockLayer);
}

}  // namespace qx
