#pragma once

#include <vector>

#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "interaction/interactive_interface.h"

namespace qx {

class Camera;
struct InteractiveMonitorProcessData;

// Targets as the monitors pass them around. A target can be destroyed between passes; a dead handle is no
// target.
using InteractiveTarget = Handle<InteractiveInterface>;
using InteractiveTargetList = std::vector<InteractiveTarget>;
using ProcessDataList = std::vector<InteractiveMonitorProcessData*>;

// Poses of the local player, as his visual gives them.
enum InteractivePose { kPoseStand = 0, kPoseCrouch = 1, kPoseProne = 2 };

// One rule of target choice. A monitor of this class itself is a group monitor: it chooses among the targets
// that its child monitors offer it, so that several sector monitors can share one selection. Every distance
// is horizontal: a target is taken at the player's height.
class InteractiveMonitorBase {
 public:
  static constexpr float kNoDistance = 3.4028235e38f;

  virtual ~InteractiveMonitorBase() = default;

  // The lists are the caller's. `param1` is a sector's radius, and, truncated, every monitor's group id.
  virtual void InitInteractiveMonitor(int dectionID, int detectionType, int shieldFiltration, int priority,
                                      std::vector<int> groupIDList, float param1, float param2, float param3,
                                      float param4, float standHeight, float squatHieght, float grovelHeight,
                                      float downwardHeight, int miniDis, int miniAngle, int crossHairs,
                                      const std::vector<int>& blockLayerList,
                                      std::vector<int> selectEffectList, std::vector<int> preMissEffectList,
                                      std::vector<int> rangeEffectList);
  // One pass: appends process records (a target and the effect types to report it under) to
  // `selectDataList`. A sector monitor may take targets out of `interactiveInfoList`.
  virtual void ScreenObject(int poseType, ProcessDataList& selectDataList,
                            InteractiveTargetList& interactiveInfoList,
                            const InteractiveTarget& checkFocusData);

  int GetDectionID() const { return DetectionID; }
  int GetPriority() const { return DetectionPriority; }
  int GetGroupID() const { return GroupID; }
  const std::vector<int>& GetGroupSignIDList() const { return GroupSignIDList; }
  const std::vector<int>& GetSelectEffectIDList() const { return SelectEffectList; }
  const std::vector<int>& GetRangeEffectIDList() const { return RangeEffectList; }
  bool IsHaveParent() const { return !ParentInteractiveMonitorList.empty(); }
  const std::vector<InteractiveMonitorBase*>& GetParents() const { return ParentInteractiveMonitorList; }

  void AddParentInteractiveMonitor(InteractiveMonitorBase* parentInteractiveMonitor);
  // Makes room for the offers of a pass from each child, which offers at most `per_child` records in range
  // and one selection.
  void ReserveOffers(size_t per_child);
  // Offer a record to every parent; without parents it goes back to the pool. Every parent but the first
  // gets a copy of its own, so that each record returns to the pool once.
  void AddParentSelectInteractiveInterface(InteractiveMonitorProcessData* processData);
  void AddParentRangeInteractiveInterfaceList(InteractiveMonitorProcessData* processData);

  InteractiveMonitorProcessData* GetSelectInteractiveInterfaceByFocus(const ProcessDataList& list) const;
  InteractiveMonitorProcessData* GetSelectInteractiveInterfaceByMiniDis(const ProcessDataList& list) const;
  InteractiveMonitorProcessData* GetSelectInteractiveInterfaceByMiniAngle(const ProcessDataList& list) const;
  InteractiveTarget GetSelectInteractiveInterfaceByFocus(const InteractiveTargetList& list) const;
  InteractiveTarget GetSelectInteractiveInterfaceByMiniDis(const InteractiveTargetList& list) const;
  InteractiveTarget GetSelectInteractiveInterfaceByMiniAngle(const InteractiveTargetList& list) const;

  // From the local player; kNoDistance and 0 when there is no target or no player.
  static float GetInteractiveMonitorDis(InteractiveInterface* interactiveInterface);
  static float GetInteractiveInterfaceAngle(InteractiveInterface* interactiveInterface);

  int DetectionID = -1;
  int DetectionPriority = -1;
  float StandHeight = -1, SquatHeight = -1, GrovelHeight = -1;
  float DownwardHieght = -1;
  bool IsShieldFiltration = false;
  bool IsUseMiniDisSelect = false, IsUseMiniAngleSelect = false, IsCrossHairsSelect = false;
  bool IsUseMiniDisLock = false, IsUseMiniAngleLock = false, IsUseCrossHairsLock = false;
  int32_t BlockLayer = 0;
  std::vector<int> SelectEffectList, RangeEffectList, GroupSignIDList;
  int GroupID = 0;
  std::vector<InteractiveMonitorBase*> ParentInteractiveMonitorList;  // Owned by the same manager.
  size_t ChildCount = 0;                                              // Of the monitors that offer to it.
  ProcessDataList GroupSelectInterfaceList, GroupRangeInterfaceList;
  Handle<Camera> CurrentCamera;

 protected:
  static InteractiveMonitorProcessData* MakeRecord(const InteractiveTarget& target,
                                                   const std::vector<int>& effects);
  // Gives the record to `parent_list` of each parent, copying it for all but the first.
  void OfferToParents(InteractiveMonitorProcessData* processData,
                      ProcessDataList InteractiveMonitorBase::*list);
};

// Watches the candidates of one monitor type inside a sector in front of the player: reports every one in
// range, chooses one as its selection, and can lock that selection until it drifts away.
class SectorInteractiveMonitor final : public InteractiveMonitorBase {
 public:
  void InitInteractiveMonitor(int dectionID, int detectionType, int shieldFiltration, int priority,
                              std::vector<int> groupIDList, float param1, float param2, float param3,
                              float param4, float standHeight, float squatHieght, float grovelHeight,
                              float downwardHeight, int miniDis, int miniAngle, int crossHairs,
                              const std::vector<int>& blockLayerList, std::vector<int> selectEffectList,
                              std::vector<int> preMissEffectList, std::vector<int> rangeEffectList) override;
  void ScreenObject(int poseType, ProcessDataList& selectDataList, InteractiveTargetList& interactiveInfoList,
                    const InteractiveTarget& checkFocusData) override;

  // The height window above the player for a pose.
  float GetDecetionHeight(int poseType) const;
  bool IsOpenRayDetection() const { return IsCrossHairsSelect; }

  // Keeps or releases the locked selection; may report it under the pre-miss and select effect types.
  void DisposeUnLockInteractiveInterface(ProcessDataList& selectDataList, float decetionHeight,
                                         float downwardHeight,
                                         const InteractiveTargetList& interactiveInfoList,
                                         const InteractiveTarget& checkFocusData);
  // The focus target, when this monitor accepts it; marks it taken.
  InteractiveTarget GetCurrentFocusData(const Vector3& localPlayerPos, float detectionHeight,
                                        float downwardHeight,
                                        const InteractiveTargetList& interactiveInfoList,
                                        const InteractiveTarget& checkFocusData);
  // Rebuilds the range list, from the candidates' end to their start, and takes what it finds out of the
  // candidates unless the monitor shares its targets.
  void GetCurrentRangeInteractiveInfo(const Vector3& localPlayerPos, const Vector3& localPlayerDir,
                                      float detectionHeight, float downwardHeight,
                                      InteractiveTargetList& checkList);
  InteractiveTarget GetSelectInteractiveInterface(
      const InteractiveTargetList& interactiveInterfaceList) const;

  bool CheckInteractiveInterfaceInsideRange(InteractiveInterface& target, const Vector3& localPlayerPos,
                                            const Vector3& localPlayerDir, float detectionHeight,
                                            float downwardHeight) const;
  bool CheckInteractiveInterfaceInsideRangeDis(InteractiveInterface& target,
                                               const Vector3& localPlayerPos) const;
  bool CheckInteractiveInterfaceInsideRangeAngle(InteractiveInterface& target, const Vector3& localPlayerPos,
                                                 const Vector3& localPlayerDir) const;
  bool CheckInteractiveInterfaceInsideRangeBlock(InteractiveInterface& target) const;

  void LockSelectData() { CurrentSelectIsLocked = true; }
  void UnLockInteractiveInterface() {
    CurrentSelectInterface = nullptr;
    CurrentSelectIsLocked = false;
  }

  int DetectionType = -1;
  float DetectionRadius = -1;
  float DetectionAngle = -1;  // Degrees.
  float DetectionPreMissRadius = -1, DetectionMissRadius = -1;
  std::vector<int> PreMissEffectIDList;
  bool CurrentSelectIsLocked = false;
  InteractiveTarget CurrentSelectInterface;
  InteractiveTargetList CachedRangeInteractiveInterfaceList;
};

// Whether a target lies outside the height window: more than `height` above the player, or more than
// `downward` below him.
bool IsOutsideHeightWindow(float targetHeight, float playerHeight, float height, float downward);
// The target's position at the player's height.
Vector3 HorizontalPosition(const InteractiveInterface& target, const Vector3& playerPos);

}  // namespace qx
