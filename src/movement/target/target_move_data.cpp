/*
 * Turns either form of the server's move order into a pooled record, and compares, copies and
 * prints such records. Both factories draw a record, reset it and fill it through Init, which
 * CopyFrom and OnReset use too, so a new field has to pass through Init to reach them all. The
 * factories do not judge the values; that is left to IsSound. IsSame builds on IsEqual, and
 * CompareDuplicate departs from it only for records of another class.
 */
#include "movement/target/target_move_data.h"

#include "core/game_util.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "protocol/world/map_logic.pb.h"
#include "protocol/world/map_logic.script.h"

namespace qx {
namespace {

// Metres. A packed position can name no tile further out.
constexpr float kWorldReach = 128.0f * GameUtil::kTileSize;
// Percent of the maximum speed. A hundred times full speed is more than any order needs, and keeps the speeds
// that gears make within an int.
constexpr int kMostGear = 10000;

// Casting the pointer gives null for a record of another class, where casting the reference would
// throw.
const TargetMoveData* AsOrder(const SyncDataInterface& record) {
  return dynamic_cast<const TargetMoveData*>(&record);
}

// Orders come in bursts as a crowd moves, and each is reset before use, so stocking ahead is unseen.
constexpr int kOrdersStockedAtOnce = 8;

std::shared_ptr<TargetMoveData> NewOrder() {
  const auto record = GameUtil::GetValidPoolObject<TargetMoveData>(kOrdersStockedAtOnce);
  record->Reset();
  return record;
}

}  // namespace

void TargetMoveData::Init(const Vector3& start, int start_angle, int start_fit_angle, const Vector3& target,
                          int target_fit_angle, int gear, int speed, int rot_speed, uint64_t game_frame,
                          bool use_acc) {
  StartPos = start;
  StartAngle = start_angle;
  StartFitAngle = start_fit_angle;
  TargetPos = target;
  TargetFitAngle = target_fit_angle;
  Gear = gear;
  Speed = speed;
  RotSpeed = rot_speed;
  GameFrame = game_frame;
  UseAcc = use_acc;
}

// Each axis is checked by itself, height included. A NaN fails too, since it compares as neither
// less nor equal. A gear of 10000 passes and 10001 does not.
bool TargetMoveData::IsSound() const {
  const auto is_in_world = [](const Vector3& p) {
    return glm::all(glm::lessThanEqual(glm::abs(p), Vector3(kWorldReach)));
  };
  return is_in_world(StartPos) && is_in_world(TargetPos) && Speed >= 0 && Gear >= 0 && Gear <= kMostGear;
}

// The message's terminal position is where the move starts. A position that the message lacks
// reads as its default values here, whereas the script form throws.
std::shared_ptr<TargetMoveData> TargetMoveData::GetTargetMoveDataFromNetMessage(
    const ProtoMapLogic::TargetMoveData& order) {
  const auto place = [](const ProtoMapLogic::Position& p) { return Vector3(p.x(), p.y(), p.z()); };
  const auto record = NewOrder();
  record->Init(place(order.terminal_pos()), order.m_istartangle(), order.m_istartfitangle(),
               place(order.target_pos()), order.m_itargetfitangle(), order.m_imultygear(),
               order.m_imovespeed(), order.m_irotspeed(), order.m_igameframe(), order.m_buseacc());
  return record;
}

std::shared_ptr<TargetMoveData> TargetMoveData::GetTargetMoveDataFromNetLuaMessage(
    const Network::Info::PROTO_MAP_LOGIC::TargetMoveData& order) {
  // Checked before a record is drawn, so a bad message takes nothing from the pool.
  if (!order._terminal_pos || !order._target_pos) throw Error("a target move needs both of its positions");
  const auto place = [](const auto& p) { return Vector3(p->_x, p->_y, p->_z); };
  const auto record = NewOrder();
  record->Init(place(order._terminal_pos), order._m_iStartAngle, order._m_iStartFitAngle,
               place(order._target_pos), order._m_iTargetFitAngle, order._m_iMultyGear, order._m_iMoveSpeed,
               order._m_iRotSpeed, order._m_iGameFrame, order._m_bUseAcc);
  return record;
}

// A record of another class leaves this one as it was.
void TargetMoveData::CopyFrom(const SyncDataInterface& other) {
  if (const TargetMoveData* from = AsOrder(other)) {
    Init(from->StartPos, from->StartAngle, from->StartFitAngle, from->TargetPos, from->TargetFitAngle,
         from->Gear, from->Speed, from->RotSpeed, from->GameFrame, from->UseAcc);
  }
}

// Places may differ by a millimetre, but the rest must match exactly: a target 0.0005 m off still
// counts as equal, while frame 100 against 101 does not.
bool TargetMoveData::IsEqual(const SyncDataInterface& other, bool) const {
  const auto exact = [](const TargetMoveData& d) {
    return std::tie(d.GameFrame, d.UseAcc, d.StartAngle, d.StartFitAngle, d.TargetFitAngle, d.RotSpeed);
  };
  const TargetMoveData* that = AsOrder(other);
  return that && Distance(StartPos, that->StartPos) <= 0.001f &&
         Distance(TargetPos, that->TargetPos) <= 0.001f && exact(*this) == exact(*that);
}

bool TargetMoveData::IsSame(const SyncDataInterface& other) const {
  const TargetMoveData* that = AsOrder(other);
  // IsEqual has to come first: it is false when the cast gave null, which keeps the later terms
  // from reading through it.
  return IsEqual(other, false) && Approximately(StartPos, that->StartPos) &&
         Approximately(TargetPos, that->TargetPos) && Gear == that->Gear && Speed == that->Speed;
}

bool TargetMoveData::CompareDuplicate(const SyncDataInterface& other) const {
  // A record of another class counts as a duplicate.
  return !AsOrder(other) || IsEqual(other, false);
}

std::string TargetMoveData::ToString() const {
  // The first number is the frame in which the text is made; the order's own frame follows as
  // GameFrame.
  return fmt::format(
      "GF {} Poped? {} start {} target {} Speed {} GameFrame {} useAcc {} startAngle {} startFitAngle {} "
      "targetFitAngle {} Gear {}",
      Time::FrameCount(), BoolText(IsPoped()), StartPos, TargetPos, Speed, GameFrame, BoolText(UseAcc),
      StartAngle, StartFitAngle, TargetFitAngle, Gear);
}

}  // namespace qx
