#pragma once

#include "engine/math/vector.h"
#include "movement/control_define.h"
#include "units/sync/sync_data.h"

namespace qx {

namespace ProtoMapLogic {
class UnitMoveData;
}

// Angles of movement are whole thousandths of a degree.
constexpr int kFullTurn = 360000;

// The heading of a direction, and back.
int HeadingOf(const Vector3& direction);
Vector3 DirectionOf(int heading);

// An order word holds one order of each group, in four bits each, from the lowest bits up.
enum class OrderGroup { Move, Shift, Ori, Jump, Rot, Fall };

// None for the climbing orders.
std::optional<OrderGroup> GroupOf(ControlEvent order);

// What a walking unit does from some game frame on. Positions are metres in server coordinates, speeds are
// millimetres a second, and gears are percent of full speed.
class MoveData : public SyncDataBase {
 public:
  void Init(const Vector3& position, int move_dir, int yaw, uint32_t order, uint32_t gears, int pitch,
            int move_speed, int rot_speed, int fall_speed, uint64_t game_frame);

  Vector3 MoveDirV() const { return DirectionOf(MoveDir); }
  Vector3 RightDirV() const { return Cross(kUp, MoveDirV()); }
  int MoveDirFitted() const;
  // Negative when looking down. The setter keeps it within the camera's limits.
  int FaceDirPitch() const { return m_usFacePitch; }
  void SetFaceDirPitch(int pitch);

  uint32_t MultyGear() const { return m_iMultyGear; }
  uint32_t MoveGear() const { return m_iMultyGear & 0xFFFF; }
  uint32_t ShiftGear() const { return m_iMultyGear >> 16 & 0xFFF; }
  void SetMoveGear(uint32_t gear) { m_iMultyGear = ShiftGear() << 16 | (gear & 0xFFFF); }
  void SetShiftGear(uint32_t gear) { m_iMultyGear = (gear & 0xFFF) << 16 | MoveGear(); }

  // Replaces the order of its group. One without a group changes nothing.
  void AddOrder(ControlEvent order);
  // The same, with the gear that goes with a move or shift order.
  void AddOrder(ControlEvent order, uint32_t gear);
  // True for None, and false for the fall and climbing orders.
  bool HasOrder(ControlEvent order) const;

  static ControlEvent GetOrder(uint32_t word, OrderGroup group);
  static ControlEvent GetMoveOrder(uint32_t word) { return GetOrder(word, OrderGroup::Move); }
  static ControlEvent GetShiftOrder(uint32_t word) { return GetOrder(word, OrderGroup::Shift); }
  ControlEvent GetMoveOrder() const { return GetMoveOrder(Order); }
  ControlEvent GetShiftOrder() const { return GetShiftOrder(Order); }
  ControlEvent GetOriOrder() const { return GetOrder(Order, OrderGroup::Ori); }
  ControlEvent GetJumpOrder() const { return GetOrder(Order, OrderGroup::Jump); }
  ControlEvent GetRotOrder() const { return GetOrder(Order, OrderGroup::Rot); }
  ControlEvent GetFallOrder() const { return GetOrder(Order, OrderGroup::Fall); }
  void ResetOrder(OrderGroup group) { Order &= ~(0xFu << 4 * static_cast<int>(group)); }
  void ResetJumpOrder() { ResetOrder(OrderGroup::Jump); }
  void ResetAllOrder() { Order = 0; }
  // False if a group holds a number that names no order.
  bool HasSoundOrders() const;

  // An order that ends a motion stays in the word, and counts as none here.
  bool IsOrderNotMove() const;
  bool IsOrderNotShift() const;
  bool IsOrderNotOrit() const;
  bool IsOrderNotRot() const;
  bool IsOrderNotJump() const;
  bool IsOrderMotionless() const;

  // All but the fall speed, which each controller works out for itself.
  void CopyFrom(const SyncDataInterface& other) override;
  bool IsEqual(const SyncDataInterface& other, bool sync) const override;
  bool IsSame(const SyncDataInterface& other) const override;
  bool CompareDuplicate(const SyncDataInterface& other) const override;
  uint64_t GetGameFrame() const override { return GameFrame; }
  void IncreaseGameFrame(uint64_t frames) override { GameFrame += frames; }
  void FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) override;
  bool CanReplaceWhenSameFrame(const SyncDataInterface&) const override { return true; }
  ControllerType GetDataControllerType() const override { return ControllerType::CT_SyncCommonMove; }
  std::string ToString() const override;

  // A pooled record. What the sample leaves out is taken from `previous`, if there is one.
  static std::shared_ptr<MoveData> GetMoveDataFromNetMessage(const ProtoMapLogic::UnitMoveData& sample,
                                                             const MoveData* previous);
  static void FillPosToSyncData(ProtoMapLogic::UnitMoveData& sample, const Vector3& position);
  static void FillDirAndGearToSyncData(ProtoMapLogic::UnitMoveData& sample, int heading, uint32_t move_gear,
                                       uint32_t shift_gear);
  static void FillPitchYawToSyncData(ProtoMapLogic::UnitMoveData& sample, int pitch, int yaw);

  Vector3 Pos;
  int MoveDir = 0, FaceDirYaw = 0;
  uint32_t Order = 0;
  int MoveSpeed = 0, RotSpeed = 0;
  int FallSpeed = 0;  // Negative while rising.
  uint64_t GameFrame = 0;

 protected:
  void OnReset() override { Init(kZero, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

 private:
  int m_usFacePitch = 0;
  uint32_t m_iMultyGear = 0;
};

const char* NameOf(ControlEvent order);

}  // namespace qx
