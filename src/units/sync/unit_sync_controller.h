#pragma once

#include "engine/base/time.h"
#include "units/state/unit_state_define.h"
#include "units/sync/sync_controller.h"

namespace qx {

// One record for each class of a unit's sync controllers.
class UnitSyncTotalData {
 public:
  void SetOwner(UnitBase* owner) { m_rOwner = owner; }
  void Reset();
  // Takes a copy of the controller's current record.
  void FlashData(SyncController& controller);

  // These take a set that was filled from the same controllers; one that was not is logged and left alone.
  // Only the records of active controllers count.
  bool HasDiff(const UnitSyncTotalData& other, bool sync) const;
  // A change within a record's tolerance is not copied, so that small changes add up.
  void Copy(const UnitSyncTotalData& other);
  // On the set that was sent last.
  void FillUnitData(const UnitSyncTotalData& next, UnitSyncData& message, bool by_difference) const;

 private:
  bool IsActive(const SyncDataInterface& record) const;
  bool HasSameCount(const UnitSyncTotalData& other, std::string_view what) const;
  bool IsSameKind(size_t index, const UnitSyncTotalData& other, std::string_view what) const;

  std::vector<std::shared_ptr<SyncDataInterface>> m_lrSyncDatas;
  UnitBase* m_rOwner = nullptr;
};

// Connects a unit's sync controllers with the server. For the local player it sends what has changed, and
// everything from time to time; for the others it hands on what arrives.
class UnitSyncController final : public ControllerBase {
 public:
  static constexpr ControllerType kType = ControllerType::CT_UnitSync;

  // Metres within which a received movement record counts as reached.
  static inline float s_fMoveSyncDistGate = 0.3f;
  // Makes every engine frame count as 33 ms of game time.
  static inline bool s_bUseDebugDeltaTime = false;
  // No periodic full messages.
  static inline bool s_bDisableContinueMsg = false;
  static inline bool s_bUseSync = true;
  static inline bool s_bUseSyncLog = false;

  void AddDataOwner(SyncController& controller);
  void RemoveDataOwner(SyncController& controller) { std::erase(m_lrDataOwners, &controller); }

  // At most one message goes out in an engine frame.
  void SendMessage(bool by_difference);
  void SendSyncMessage() { SendMessage(true); }
  void SendPeriodMessage();
  // Sends the caller's own parts now, even as the second message of a frame.
  void SendUniqueMessage(const UnitSyncData& data);
  void OnReceiveUnitData(const UnitSyncData& data);

  void FillUnitSyncDataWithUnitState(UnitSyncData& data) const;
  static std::string GetDescFromUnitSyncData(const UnitSyncData& data);

  ControllerType GetControllerType() const override { return kType; }
  // It is never active, so it only has a late step.
  void Update(int) override {}
  bool HasFrameStep() const override { return false; }
  void LateUpdate(int delta) override;
  void Reset() override;

 protected:
  void OnInit() override;

 private:
  bool IsLocal() const;
  void NoteSend(bool full);
  void OnMoveStateChange(ActorState& record, int flag, bool on);

  UnitSyncTotalData m_rLastDataRecord, m_rCurrentDataRecord;
  std::vector<SyncController*> m_lrDataOwners;  // The unit keeps this in step with its slots.
  // Seconds of real time.
  double m_rLastSendTime = Time::Real(), m_rLastSendFullTime = Time::Real();
  int m_iLastSendFrame = 0;
};

}  // namespace qx
