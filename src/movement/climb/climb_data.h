#pragma once

#include "movement/climb/ladder.h"
#include "movement/control_define.h"
#include "units/sync/sync_data.h"

namespace qx {

namespace ProtoMapLogic {
class UnitClimbData;
}

// The climb logic's parameter, which the climb controller does not need: it follows its records' orders.
struct ClimbLogicParam {
  void Reset() { NextClimbOrder = ControlEvent::None; }

  ControlEvent NextClimbOrder = ControlEvent::None;
};

// What a climbing unit does from some game frame on. Its position is in server coordinates.
class ClimbData : public SyncDataBase {
 public:
  void Init(const Vector3& position, const Vector3& direction, ControlEvent order, uint64_t game_frame);

  // Level, and kept to 16 bits as on the wire.
  Vector3 Dir() const;
  void SetDir(const Vector3& direction);
  void SetShortDir(uint32_t bits) { m_iDir = static_cast<int16_t>(bits); }
  // False if its order is no phase of climbing, or its mark no part of a ladder.
  bool IsSound() const;

  void CopyFrom(const SyncDataInterface& other) override;
  bool IsEqual(const SyncDataInterface& other, bool sync) const override;
  bool IsSame(const SyncDataInterface& other) const override;
  bool CompareDuplicate(const SyncDataInterface& other) const override;
  uint64_t GetGameFrame() const override { return GameFrame; }
  void IncreaseGameFrame(uint64_t frames) override { GameFrame += frames; }
  void FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) override;
  // No phase may be skipped, so a second record of one frame waits for the next.
  bool CanReplaceWhenSameFrame(const SyncDataInterface& newer) const override { return IsSame(newer); }
  ControllerType GetDataControllerType() const override { return ControllerType::CT_SyncClimb; }
  std::string ToString() const override;

  // A pooled record. What the sample leaves out is taken from `origin`, if there is one.
  static std::shared_ptr<ClimbData> GetClimbDataFromNetMessage(const ProtoMapLogic::UnitClimbData& sample,
                                                               const ClimbData* origin);

  Vector3 Pos;
  ControlEvent ClimbOrder = ControlEvent::None;
  LadderOperatorType MarkType = LadderOperatorType::Bottom;  // The end at which it got on, or is getting off.
  uint64_t GameFrame = 0;

 protected:
  void OnReset() override { CopyFrom(ClimbData()); }

 private:
  int16_t m_iDir = 0;  // 65535 is a full turn.
};

}  // namespace qx
