#pragma once

#include "engine/math/vector.h"
#include "units/sync/sync_data.h"

namespace qx {

namespace ProtoMapLogic {
class TargetMoveData;
}
namespace Network::Info::PROTO_MAP_LOGIC {
struct TargetMoveData;
}

// The server's order that a unit go from one place to another. Positions are metres in server coordinates,
// angles are thousandths of a degree or -1 for none, and speeds are thousandths of those a second.
class TargetMoveData : public SyncDataBase {
 public:
  void Init(const Vector3& start, int start_angle, int start_fit_angle, const Vector3& target,
            int target_fit_angle, int gear, int speed, int rot_speed, uint64_t game_frame, bool use_acc);
  // False if a place lies outside every world, or a speed is negative.
  bool IsSound() const;

  // Both give a pooled record.
  static std::shared_ptr<TargetMoveData> GetTargetMoveDataFromNetMessage(
      const ProtoMapLogic::TargetMoveData& order);
  static std::shared_ptr<TargetMoveData> GetTargetMoveDataFromNetLuaMessage(
      const Network::Info::PROTO_MAP_LOGIC::TargetMoveData& order);

  void CopyFrom(const SyncDataInterface& other) override;
  // Whatever the gear and speed.
  bool IsEqual(const SyncDataInterface& other, bool sync) const override;
  bool IsSame(const SyncDataInterface& other) const override;
  bool CompareDuplicate(const SyncDataInterface& other) const override;
  uint64_t GetGameFrame() const override { return GameFrame; }
  void IncreaseGameFrame(uint64_t frames) override { GameFrame += frames; }
  // Only the server gives these orders.
  void FillUnitSyncData(const SyncDataInterface&, UnitSyncData&, bool) override {}
  bool CanReplaceWhenSameFrame(const SyncDataInterface&) const override { return true; }
  ControllerType GetDataControllerType() const override { return ControllerType::CT_SyncTargetMove; }
  std::string ToString() const override;

  Vector3 StartPos, TargetPos;
  int StartAngle = -1;
  int StartFitAngle = -1, TargetFitAngle = -1;  // To turn to before leaving, and after arriving.
  int Gear = 100;
  int Speed = 0;  // At the start.
  int RotSpeed = 0;
  bool UseAcc = false;
  uint64_t GameFrame = 0;

 protected:
  void OnReset() override { Init(kZero, -1, -1, kZero, -1, Gear, 0, 0, 0, false); }
};

}  // namespace qx
