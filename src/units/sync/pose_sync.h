#pragma once

#include "units/state/unit_state_define.h"
#include "units/sync/sync_controller.h"

namespace qx {

class PoseData : public SyncDataBase {
 public:
  // The lowest of the three pose bits that is set, or else Stand.
  static PoseStateType GetPoseType(int pose_bits);
  PoseStateType GetPoseType() const { return GetPoseType(Pose); }

  void CopyFrom(const SyncDataInterface& other) override;
  bool IsEqual(const SyncDataInterface& other, bool sync) const override;
  bool IsSame(const SyncDataInterface& other) const override;
  bool CompareDuplicate(const SyncDataInterface& other) const override { return IsSame(other); }
  uint64_t GetGameFrame() const override { return GameFrame; }
  void IncreaseGameFrame(uint64_t frames) override { GameFrame += frames; }
  void FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) override;
  bool CanReplaceWhenSameFrame(const SyncDataInterface&) const override { return true; }
  ControllerType GetDataControllerType() const override { return ControllerType::CT_SyncPose; }

  int Pose = 0;  // One bit for each PoseStateType; 0 until the pose first changes.
  uint64_t GameFrame = 0;

 protected:
  void OnReset() override;
};

// Makes every change of a unit's pose, for the local player and for the others.
class SyncPoseController final : public SyncController {
 public:
  static constexpr ControllerType kType = ControllerType::CT_SyncPose;

  // Unless forced, it is refused in a jump and while swimming. Rising is refused where there is no headroom.
  void ChangePose(PoseStateType pose, bool force);
  void DoChangePose(PoseStateType pose);
  PoseStateType GetPoseStateType() const;

  ControllerType GetControllerType() const override { return kType; }
  // Poses change when they are received or asked for, never in a frame step.
  bool HasFrameStep() const override { return false; }
  PoseData* GetCurrentDataRecord() override { return &m_rPose; }
  PoseData* GetLastDataRecord() override { return &m_rPose; }
  std::shared_ptr<SyncDataInterface> NewDataRecord() const override;
  void OnReceiveSyncData(const UnitSyncData& data, int delta_frames) override;
  void SyncUpdate() override {}
  bool SimUpdate(int) override { return true; }
  void Stop() override {}
  void Reset() override { m_rPose.Pose = 0; }

 protected:
  void OnInit() override { SetActive(true); }

 private:
  PoseData m_rPose;
};

}  // namespace qx
