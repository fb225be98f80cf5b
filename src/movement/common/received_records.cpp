#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"
#include "protocol/world/map_logic.pb.h"
#include "units/sync/frame_clock.h"
#include "units/sync/unit_sync_controller.h"

namespace qx {
namespace {

// A sample with the same orders as the last record only corrects it, if it comes within this many game frames
// and metres.
constexpr uint64_t kFoldFrames = 5;
constexpr float kFoldDistance = 0.5f;

}  // namespace

void CommonMoveController::OnReceiveSyncData(const UnitSyncData& data, int delta_frames) {
  using enum ControlEvent;
  if (!data.has_movedata() || !Owner() || Owner()->IsDead()) return;
  SetActive(true);
  const MoveData* last = GetLastDataRecord();
  const auto record = MoveData::GetMoveDataFromNetMessage(data.movedata(), last ? last : &Running());
  const auto drop = [&] { GameUtil::RecyclePoolObject(record); };
  if (!record->HasSoundOrders()) {
    WarnInFrame("dropped a movement sample with the order word {:#x}", record->Order);
    return drop();
  }
  if (s_bShowLog) {
    LogSubsystem::LogError(
        "GF {} Receive Data >>>>>>>>>>>>>>>>>>>>>>>  11111111111111111   CommonMOve CurPos {} data {}",
        Time::FrameCount(), Running().Pos, record->ToString());
  }
  if (record->GetFallOrder() == FallBegin) WarnInFrame("Receive Order FallBegin");

  // Each client flies a jump by itself, from the take-off alone.
  const bool jumps = record->GetJumpOrder() == JumpBegin;
  if (!jumps && record->GetJumpOrder() != None) return drop();
  if (jumps) {
    record->AddOrder(JumpPre);
    WarnInFrame("Other Player Jump on Receive Msg NewData {}", record->ToString());
  }

  record->GameFrame = EventSyncFrameCounter::Instance().GameFrame() + delta_frames;
  if (record->GameFrame < m_rCurProtoData.GameFrame) {
    LogSubsystem::LogError("GF {} receive data {} ealier than cur so throw it DeltaGameFrame {}",
                           Time::FrameCount(), record->ToString(), delta_frames);
    return drop();
  }

  m_bStop = false;
  if (!jumps && FoldIntoLastRecord(*record)) return drop();
  if (s_bShowLog || jumps) {
    WarnInFrame(
        "Receive Data #$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$#$$#$#$#$#$ CommonMOve CurPos {} data {}",
        Running().Pos, record->ToString());
  }
  Move(record);
}

bool CommonMoveController::FoldIntoLastRecord(const MoveData& record) {
  MoveData* last = GetLastDataRecord();
  if (!last || record.GetMoveOrder() != last->GetMoveOrder() ||
      record.GetShiftOrder() != last->GetShiftOrder())
    return false;
  const uint64_t now = EventSyncFrameCounter::Instance().GameFrame(), frame = last->GameFrame;
  if (std::max(now, frame) - std::min(now, frame) >= kFoldFrames ||
      Distance(record.Pos, last->Pos) >= kFoldDistance)
    return false;

  const bool is_running = last->IsSame(m_rCurProtoData);
  last->CopyFrom(record);
  last->GameFrame = frame;
  if (is_running) {
    const uint64_t reached = Running().GameFrame;
    Running().CopyFrom(record);
    Running().SetFaceDirPitch(record.FaceDirPitch());
    Running().GameFrame = reached;
  }
  return true;
}

bool CommonMoveController::CheckNextProtoDataFit(const MoveData& candidate) {
  if (Owner()->IsLocalPlayer()) return true;
  const Vector3 way = candidate.Pos - VisualPos();
  if (GameUtil::Get2DMag(way) < UnitSyncController::s_fMoveSyncDistGate) return true;

  // It has merely run ahead of the sender, and must not be turned round for that.
  const bool has_passed = Dot(GetCurProtoRealMotionDir(), GameUtil::Get2DDir(way)) < -0.95f;
  if (has_passed && !candidate.IsOrderMotionless() && candidate.GetMoveOrder() == Running().GetMoveOrder() &&
      candidate.GetShiftOrder() == Running().GetShiftOrder())
    return true;

  Running().Pos = candidate.Pos;
  MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  if (candidate.IsOrderMotionless()) axes.Reset();
  // The catch-up puts the visual down along the ground without the capsule, so the capsule's last step on the
  // ground says nothing of it. Kept, a step that a unit was pushed back along, by a monster that walked into
  // it, would have the ground placement refuse every catch-up step the same way as the step before that push,
  // and hold the unit where it stands for good while its records pile up. Nothing else sees the two before
  // the catch-up ends: its steps touch no side, and taking the record that it reaches resets them anyway.
  if (!m_bFixingNextProtoData) axes.LastRealDeltaOnGround = axes.LastMoveDistOnGround = kZero;
  CalcVerMove();
  return false;
}

bool CommonMoveController::IsIdleNewcomer() const {
  return IsProcessingFirstDataPack() && Running().IsOrderMotionless() && !Owner()->IsLocalPlayer();
}

}  // namespace qx
