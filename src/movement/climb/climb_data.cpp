/*
 * Holds one sample of a climb and turns it into a network message and back. Position, heading,
 * order and mark travel; the frame number does not, and the receiver has to set it. The heading is
 * kept as a 16-bit fraction of a turn, so local and received records have the same precision. The
 * comparisons decide with a tolerance whether two samples differ enough to matter.
 */
#include "movement/climb/climb_data.h"

#include "core/game_util.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "movement/move_data.h"
#include "protocol/world/map_logic.pb.h"

namespace qx {
namespace {

// Smaller changes are not worth a message: metres, and units of the 16-bit heading.
constexpr float kSendDistance = 0.2f;
// 150 of 65535 units is about 0.8 degrees.
constexpr int kSendTurn = 150;

const ClimbData* AsClimbData(const SyncDataInterface& record) {
  return dynamic_cast<const ClimbData*>(&record);
}

}  // namespace

void ClimbData::Init(const Vector3& position, const Vector3& direction, ControlEvent order,
                     uint64_t game_frame) {
  Pos = position;
  SetDir(direction);
  ClimbOrder = order;
  GameFrame = game_frame;
}

Vector3 ClimbData::Dir() const { return GameUtil::GetAngleVector(static_cast<float>(m_iDir) / 65535 * 360); }

void ClimbData::SetDir(const Vector3& direction) {
  // The angle is scaled to thousandths of a degree, then to 16 bits, and truncated. 90 degrees
  // gives 16383.75, is stored as 16383 and comes back from Dir as just under 90.
  SetShortDir(TruncateToInt(GameUtil::GetVectorAngle(direction) * 1000 / kFullTurn * 65535));
}

bool ClimbData::IsSound() const {
  using enum ControlEvent;
  // Relies on the enumerators from ClimbPrepareTakeOn to ClimbBreakOver being in one run; a new
  // phase has to lie between them to be accepted. The mark is checked because ToString uses it as
  // an index.
  return (ClimbOrder == None || (ClimbOrder >= ClimbPrepareTakeOn && ClimbOrder <= ClimbBreakOver)) &&
         MarkType >= LadderOperatorType::None && MarkType <= LadderOperatorType::Bottom;
}

void ClimbData::CopyFrom(const SyncDataInterface& other) {
  const ClimbData* from = AsClimbData(other);
  // A record of another type leaves this one unchanged.
  if (!from) return;
  Pos = from->Pos;
  m_iDir = from->m_iDir;
  ClimbOrder = from->ClimbOrder;
  MarkType = from->MarkType;
  GameFrame = from->GameFrame;
}

bool ClimbData::IsEqual(const SyncDataInterface& other, bool) const {
  const ClimbData* that = AsClimbData(other);
  // Any change of order or mark counts, however small the movement. With both the same, 0.15 m and
  // 100 heading units still count as equal, while 0.25 m does not.
  return that && ClimbOrder == that->ClimbOrder && MarkType == that->MarkType &&
         Distance(Pos, that->Pos) <= kSendDistance && std::abs(m_iDir - that->m_iDir) <= kSendTurn;
}

bool ClimbData::IsSame(const SyncDataInterface& other) const {
  const ClimbData* that = AsClimbData(other);
  // IsEqual comes first because it is false for a record of another type, which keeps the null
  // pointer from being read.
  return IsEqual(other, false) && Approximately(Pos, that->Pos) && m_iDir == that->m_iDir &&
         GameFrame == that->GameFrame;
}

bool ClimbData::CompareDuplicate(const SyncDataInterface& other) const {
  // A record of another type is reported as a duplicate.
  return !AsClimbData(other) || IsEqual(other, false);
}

std::string ClimbData::ToString() const {
  constexpr const char* kMarks[] = {"None", "Ver", "Hor", "Top", "Bottom"};
  return fmt::format("GF {} Poped? {} pos {} Dir {} Order {} MarkType {} GameFrame {}", Time::FrameCount(),
                     BoolText(IsPoped()), Pos, TruncateToInt(static_cast<float>(m_iDir) / 65535 * kFullTurn),
                     NameOf(ClimbOrder), IsSound() ? kMarks[static_cast<int>(MarkType)] : "?", GameFrame);
}

void ClimbData::FillUnitSyncData(const SyncDataInterface& next, UnitSyncData& message, bool) {
  ProtoMapLogic::UnitClimbData& sample = *message.mutable_climbdata();
  const ClimbData* now = AsClimbData(next);
  if (!now) return;
  uint32_t cell = 0, tile_and_height = 0;
  GameUtil::GetCompressedPosition(now->Pos, cell, tile_and_height);
  sample.set_m_icellxz(cell);
  sample.set_m_iscenexz_cellheight(tile_and_height);
  // The order takes the upper 16 bits and the heading the lower. Order 3 with heading 16383 gives
  // 3 * 65536 + 16383 = 212991. The cast keeps a negative heading from spilling into the order's
  // bits.
  sample.set_m_idirandorder(static_cast<uint32_t>(now->ClimbOrder) << 16 |
                            static_cast<uint16_t>(now->m_iDir));
  sample.set_m_iopermark(static_cast<uint32_t>(now->MarkType));
}

std::shared_ptr<ClimbData> ClimbData::GetClimbDataFromNetMessage(const ProtoMapLogic::UnitClimbData& sample,
                                                                 const ClimbData* origin) {
  const auto record = GameUtil::GetValidPoolObject<ClimbData>();
  // Pooled records still hold old values, so this one is cleared first. Fields absent from the
  // message then keep what the origin had, or the cleared values if there is no origin.
  record->Reset();
  if (origin) record->CopyFrom(*origin);
  // The position is packed across both numbers, so one without the other is ignored.
  if (sample.has_m_icellxz() && sample.has_m_iscenexz_cellheight())
    record->Pos = GameUtil::GetDeCompressedPosition(sample.m_icellxz(), sample.m_iscenexz_cellheight());
  if (sample.has_m_idirandorder()) {
    record->SetShortDir(sample.m_idirandorder());
    // The casts accept any number, so the caller must ask IsSound before using the record.
    record->ClimbOrder = static_cast<ControlEvent>(sample.m_idirandorder() >> 16);
  }
  if (sample.has_m_iopermark()) record->MarkType = static_cast<LadderOperatorType>(sample.m_iopermark());
  return record;
}

}  // namespace qx
