#pragma once

#include "engine/math/vector.h"
#include "units/sync/sync_controller.h"

namespace qx {

class AimPosData : public SyncDataBase {
 public:
  // The pitch from the unit's forward axis, upwards positive; 65535 is a full turn.
  uint16_t GetAimDir() const { return m_sAimDir; }
  void SetAimDir(uint16_t pitch) { m_sAimDir = pitch; }

  void CopyFrom(const SyncDataInterface& other) override;
  bool IsEqual(const SyncDataInterface& other, bool sync) const override;
  bool IsSame(const SyncDataInterface& other) const override { return IsEqual(other, false); }
  bool CompareDuplicate(const SyncDataInterface& other) const override { return IsSame(other); }
  uint64_t GetGameFrame() const override;
  void IncreaseGameFrame(uint64_t) override {}
  void FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) override;
  bool CanReplaceWhenSameFrame(const SyncDataInterface&) const override { return true; }
  ControllerType GetDataControllerType() const override { return ControllerType::CT_SyncAimPos; }

 protected:
  void OnReset() override {}

 private:
  uint16_t m_sAimDir = 0;
};

// Turns the local player's aim into a pitch, and another unit's pitch back into a target for its IK.
class SyncAimController : public SyncController {
 public:
  static constexpr ControllerType kType = ControllerType::CT_SyncAimPos;

  // In server coordinates.
  void SetControllerAimPos(const Vector3& target);
  Vector3 GetCurAimDir() const;

  ControllerType GetControllerType() const override { return kType; }
  AimPosData* GetCurrentDataRecord() override { return &m_rAimPos; }
  AimPosData* GetLastDataRecord() override { return &m_rAimPos; }
  std::shared_ptr<SyncDataInterface> NewDataRecord() const override;
  void OnReceiveSyncData(const UnitSyncData& data, int delta_frames) override;
  void SyncUpdate() override {}
  bool SimUpdate(int delta) override;
  void Stop() override {}
  void Reset() override {}
  void OnRecycle() override;

 protected:
  void OnInit() override { SetActive(true); }

 private:
  AimPosData m_rAimPos;
  Vector3 m_vLastDir;  // Smoothed; zero before the first step.
};

}  // namespace qx
