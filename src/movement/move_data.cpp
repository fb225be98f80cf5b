/*
 * Edits, compares and serialises the record of a walking unit's movement. Orders share one 32-bit
 * word, four bits to a group, and the group table drives adding, reading and checking them. When
 * sending by differences, a record leaves out heading, gears and facing that the next one has not
 * noticeably changed. The reader fills such gaps from the previous record, so the bit layouts on
 * both sides must change together.
 */
#include "movement/move_data.h"

#include "core/game_util.h"
#include "engine/base/text.h"
#include "engine/reflection/type_info.h"
#include "protocol/world/map_logic.pb.h"

namespace qx {
namespace {

using enum ControlEvent;

// Each group's orders, which it stores as 1 and up.
struct OrderRange {
  ControlEvent first, last;
};
// Rows are indexed by OrderGroup, so they must stand in the enum's order. The orders of a range
// need consecutive numbers, at most 15 of them, because a field has four bits and keeps zero for
// none.
constexpr OrderRange kGroups[] = {{ForwardBegin, BackwardEnd}, {ShiftLeftBegin, ShiftRightEnd},
                                  {OriBegin, OriEnd},          {JumpBegin, JumpOver},
                                  {LeftBegin, RightEnd},       {FallBegin, FallOver}};

// A smaller turn is not worth a message.
constexpr int kSendAngle = 5000;

// Exactly 5000 apart still counts as the same. Widening to 64 bits keeps the subtraction from
// overflowing.
bool Differ(int a, int b) { return std::abs(int64_t{a} - b) > kSendAngle; }

bool FacingsDiffer(const MoveData& a, const MoveData& b) {
  return Differ(a.FaceDirPitch(), b.FaceDirPitch()) || Differ(a.FaceDirYaw, b.FaceDirYaw);
}

// Peers compare the results, so the order of the arithmetic is part of the format.
uint32_t PackAngle(int angle) {
  // Drags add up without end.
  if (angle <= -kFullTurn || angle > kFullTurn) angle %= kFullTurn;
  // The remainder keeps its sign, so -90000 becomes 270000 here. Exactly 360000 passes the test
  // above unchanged and packs to 65535, not 0.
  if (angle < 0) angle += kFullTurn;
  return TruncateToInt<uint32_t>(static_cast<float>(angle) / kFullTurn * 65535);
}

// Reads the low 16 bits alone, so a caller may pass a whole word. Fractions are dropped both ways:
// 270000 goes out as 49151 and returns as 269998.
int UnpackAngle(uint32_t bits) {
  return TruncateToInt(static_cast<float>(bits & 0xFFFF) / 65535 * 360 * 1000);
}

const MoveData* AsMoveData(const SyncDataInterface& record) { return dynamic_cast<const MoveData*>(&record); }

}  // namespace

int HeadingOf(const Vector3& direction) { return TruncateToInt(GameUtil::GetVectorAngle(direction) * 1000); }

Vector3 DirectionOf(int heading) { return GameUtil::GetAngleVector(static_cast<float>(heading) / 1000); }

const char* NameOf(ControlEvent order) {
  const auto& names = TypeOf<ControlEvent>().enumerators;
  // The order's number serves as an index, which fits while the enumerators count up from 0
  // without gaps.
  return HasIndex(names, static_cast<int>(order)) ? names[static_cast<size_t>(order)].first.c_str() : "?";
}

std::optional<OrderGroup> GroupOf(ControlEvent order) {
  for (const OrderRange& range : kGroups) {
    // The row's position is the group, so the loop must bind a reference to the row, not a copy.
    if (order >= range.first && order <= range.last) return static_cast<OrderGroup>(&range - kGroups);
  }
  return std::nullopt;
}

// OnReset and CopyFrom both go through here, so a new field belongs in this list too. The pitch is
// stored without the limits of SetFaceDirPitch.
void MoveData::Init(const Vector3& position, int move_dir, int yaw, uint32_t order, uint32_t gears, int pitch,
                    int move_speed, int rot_speed, int fall_speed, uint64_t game_frame) {
  Pos = position;
  MoveDir = move_dir;
  FaceDirYaw = yaw;
  Order = order;
  m_iMultyGear = gears;
  m_usFacePitch = pitch;
  MoveSpeed = move_speed;
  RotSpeed = rot_speed;
  FallSpeed = fall_speed;
  GameFrame = game_frame;
}

// The inner remainder may be negative, hence the added turn: -450000 gives -90000, then 270000.
int MoveData::MoveDirFitted() const { return (MoveDir % kFullTurn + kFullTurn) % kFullTurn; }

void MoveData::SetFaceDirPitch(int pitch) {
  m_usFacePitch = std::max(std::min(pitch, GameUtil::PitchAngleUp * 1000), GameUtil::PitchAngleDown * 1000);
}

ControlEvent MoveData::GetOrder(uint32_t word, OrderGroup group) {
  const int index = static_cast<int>(group), field = word >> 4 * index & 0xF;
  return field == 0 ? None : static_cast<ControlEvent>(static_cast<int>(kGroups[index].first) + field - 1);
}

void MoveData::AddOrder(ControlEvent order) {
  const std::optional<OrderGroup> group = GroupOf(order);
  if (!group) return;
  const int index = static_cast<int>(*group);
  // The field must be empty before the OR below, or the bits would mix: 1 over 2 would read as 3.
  ResetOrder(*group);
  Order |= (static_cast<uint32_t>(order) - static_cast<uint32_t>(kGroups[index].first) + 1) << 4 * index;
}

void MoveData::AddOrder(ControlEvent order, uint32_t gear) {
  AddOrder(order);
  if (GroupOf(order) == OrderGroup::Move) SetMoveGear(gear);
  if (GroupOf(order) == OrderGroup::Shift) SetShiftGear(gear);
}

bool MoveData::HasOrder(ControlEvent order) const {
  const std::optional<OrderGroup> group = GroupOf(order);
  return group && group != OrderGroup::Fall ? GetOrder(Order, *group) == order : order == None;
}

// A field can hold up to 15, and GetOrder does not check it against the range, so a number past
// the last order shows up here.
bool MoveData::HasSoundOrders() const {
  return std::ranges::all_of(kGroups, [this](const OrderRange& range) {
    return GetOrder(Order, static_cast<OrderGroup>(&range - kGroups)) <= range.last;
  });
}

bool MoveData::IsOrderNotMove() const { return !HasOrder(ForwardBegin) && !HasOrder(BackwardBegin); }
bool MoveData::IsOrderNotShift() const { return !HasOrder(ShiftLeftBegin) && !HasOrder(ShiftRightBegin); }
bool MoveData::IsOrderNotOrit() const { return !HasOrder(OriBegin) && !HasOrder(OriChanging); }
bool MoveData::IsOrderNotRot() const { return !HasOrder(LeftBegin) && !HasOrder(RightBegin); }
bool MoveData::IsOrderNotJump() const { return !HasOrder(JumpBegin) && !HasOrder(JumpPre); }

// The Fall group is not asked, so a falling unit without other orders counts as motionless.
bool MoveData::IsOrderMotionless() const {
  return IsOrderNotMove() && IsOrderNotShift() && IsOrderNotOrit() && IsOrderNotRot() && IsOrderNotJump();
}

void MoveData::CopyFrom(const SyncDataInterface& other) {
  if (const MoveData* from = AsMoveData(other)) {
    Init(from->Pos, from->MoveDir, from->FaceDirYaw, from->Order, from->m_iMultyGear, from->m_usFacePitch,
         from->MoveSpeed, from->RotSpeed, FallSpeed, from->GameFrame);
  }
}

// Position, game frame, move speed and turn speed are not compared. Angles have a tolerance, so a
// chain of equal records can still add up to a real turn.
bool MoveData::IsEqual(const SyncDataInterface& other, bool sync) const {
  const MoveData* that = AsMoveData(other);
  return that && !Differ(MoveDir, that->MoveDir) && !FacingsDiffer(*this, *that) && Order == that->Order &&
         m_iMultyGear == that->m_iMultyGear && (sync || FallSpeed == that->FallSpeed);
}

bool MoveData::IsSame(const SyncDataInterface& other) const {
  const auto exact = [](const MoveData& d) {
    return std::tie(d.MoveDir, d.FaceDirYaw, d.m_usFacePitch, d.Order, d.m_iMultyGear, d.MoveSpeed,
                    d.RotSpeed, d.FallSpeed, d.GameFrame);
  };
  const MoveData* that = AsMoveData(other);
  return that && Approximately(Pos, that->Pos) && exact(*this) == exact(*that);
}

bool MoveData::CompareDuplicate(const SyncDataInterface& other) const {
  const MoveData* that = AsMoveData(other);
  if (!that) return true;
  const bool ends_motion = that->HasOrder(ForwardEnd) || that->HasOrder(BackwardEnd) ||
                           that->HasOrder(ShiftLeftEnd) || that->HasOrder(ShiftRightEnd);
  // A record that ends a motion is not a duplicate, even when nothing differs.
  return IsEqual(other, false) && !ends_motion;
}

std::string MoveData::ToString() const {
  return fmt::format(
      "MoveData  Poped ? {} GF {} pos {} dir {} MO {} SO {} OO {} JO {} RO {} FO{} Pit {} Yaw {} MoveGear {} "
      "FallSpeed{}",
      BoolText(IsPoped()), GameFrame, Pos, MoveDir, NameOf(GetMoveOrder()), NameOf(GetShiftOrder()),
      NameOf(GetOriOrder()), NameOf(GetJumpOrder()), NameOf(GetRotOrder()), NameOf(GetFallOrder()),
      m_usFacePitch, FaceDirYaw, MoveGear(), FallSpeed);
}

void MoveData::FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool by_difference) {
  ProtoMapLogic::UnitMoveData& sample = *message.mutable_movedata();
  const MoveData* now = AsMoveData(next);
  if (!now) return;
  FillPosToSyncData(sample, now->Pos);
  sample.set_m_iorder(now->Order);

  // A changed orientation order sends direction, gears and facing again, however small the turn.
  const bool full = !by_difference || GetOriOrder() != now->GetOriOrder();
  if (full || Differ(MoveDir, now->MoveDir) || MoveGear() != now->MoveGear() ||
      ShiftGear() != now->ShiftGear())
    FillDirAndGearToSyncData(sample, now->MoveDir, now->MoveGear(), now->ShiftGear());
  if (full || FacingsDiffer(*this, *now)) FillPitchYawToSyncData(sample, now->m_usFacePitch, now->FaceDirYaw);
}

void MoveData::FillPosToSyncData(ProtoMapLogic::UnitMoveData& sample, const Vector3& position) {
  uint32_t cell = 0, tile_and_height = 0;
  GameUtil::GetCompressedPosition(position, cell, tile_and_height);
  sample.set_m_icellxz(cell);
  sample.set_m_iscenexz_cellheight(tile_and_height);
}

void MoveData::FillDirAndGearToSyncData(ProtoMapLogic::UnitMoveData& sample, int heading, uint32_t move_gear,
                                        uint32_t shift_gear) {
  // Heading in bits 0 to 15, move gear in 16 to 23, shift gear in 24 to 31. Heading 90000 with
  // gears 100 and 50 gives 0x32643FFF.
  sample.set_m_imovedir_gear(PackAngle(heading) | (move_gear & 0xFF) << 16 | (shift_gear & 0xFF) << 24);
}

void MoveData::FillPitchYawToSyncData(ProtoMapLogic::UnitMoveData& sample, int pitch, int yaw) {
  sample.set_m_ifacepitchyaw(PackAngle(pitch) << 16 | PackAngle(yaw));
}

std::shared_ptr<MoveData> MoveData::GetMoveDataFromNetMessage(const ProtoMapLogic::UnitMoveData& sample,
                                                              const MoveData* previous) {
  const auto record = GameUtil::GetValidPoolObject<MoveData>();
  // A pooled record may hold old values, and CopyFrom would not replace the fall speed.
  record->Reset();
  if (previous) record->CopyFrom(*previous);
  if (sample.has_m_icellxz() && sample.has_m_iscenexz_cellheight())
    record->Pos = GameUtil::GetDeCompressedPosition(sample.m_icellxz(), sample.m_iscenexz_cellheight());
  if (sample.has_m_imovedir_gear()) {
    const uint32_t word = sample.m_imovedir_gear();
    record->MoveDir = UnpackAngle(word);
    // Spreads the gears to the record's wider fields: 0x32643FFF gives 0x320064, move gear 100 and
    // shift gear 50.
    record->m_iMultyGear = (word >> 16 & 0xFF) | (word >> 24) << 16;
  }
  if (sample.has_m_ifacepitchyaw()) {
    const int pitch = UnpackAngle(sample.m_ifacepitchyaw() >> 16);
    // Pitches below level travel as the upper half of the circle: -30000 is sent as 60073, unpacks
    // to 329995 and becomes -30005.
    record->m_usFacePitch = pitch > kFullTurn / 2 ? pitch - kFullTurn : pitch;
    record->FaceDirYaw = UnpackAngle(sample.m_ifacepitchyaw());
  }
  if (sample.has_m_iorder()) record->Order = sample.m_iorder();
  return record;
}

}  // namespace qx
