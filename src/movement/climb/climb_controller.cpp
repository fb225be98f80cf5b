/*
 * Moves a unit through the phases of a climb, one logic frame at a time. StartToClimb and
 * EndClimbing prepare a glide and write the phase into the running record, UpdateOrder acts on
 * that phase each frame, and the glide writes the next phase when it is done. Orders from Climb
 * wait in a buffer until a phase that accepts them looks there. A record from the network replaces
 * the running one and goes through the same UpdateOrder, without a ladder or glide of its own.
 * TakeOffOver ends it in each case and hands the unit back to the common move controller.
 */
#include "movement/climb/climb_controller.h"

#include "animation/anim_interfaces.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"
#include "protocol/world/map_logic.pb.h"
#include "units/sync/frame_clock.h"
#include "units/sync/pose_sync.h"
#include "units/sync/unit_sync_controller.h"

namespace qx {
namespace {

using enum ControlEvent;

// Letting go pushes the climber up and away from the ladder, in metres and milliseconds.
constexpr float kBreakRise = 0.2f, kBreakDistance = 0.4f;
constexpr int kBreakTime = 100;

// Vertical ladders take up and down, horizontal ones left and right, and both take a pause or
// letting go. The other phases are refused, so a caller of Climb cannot jump into the middle of
// getting on or off.
bool Suits(ControlEvent order, LadderOperatorType way) {
  if (order == ClimbUp || order == ClimbDown) return way == LadderOperatorType::Ver;
  if (order == ClimbLeft || order == ClimbRight) return way == LadderOperatorType::Hor;
  return order == ClimbPause || order == ClimbBreakBegin;
}

// The way that an order leads on the ladder, and where that ends, in client coordinates.
std::pair<Vector3, Vector3> CourseOf(ControlEvent order, const Ladder& ladder, const Vector3& climber) {
  const Vector3 up = ladder.GetLadderUpDir();
  if (order == ClimbUp) return {up, ladder.GetTopClimbPos()};
  if (order == ClimbDown) return {-up, ladder.GetBottomClimbPos()};
  const Vector3 side = Cross(up, ladder.GetLadderNormalDir() * (order == ClimbLeft ? 1.0f : -1.0f));
  // Moves the climber along the side axis only, so his height is kept. With a half width of 2 and
  // a climber 0.5 from the centre towards that side, the end is 1.5 further on; at 2.3 it is 0.3
  // back.
  return {side, climber + side * (ladder.HalfSize().x - Dot(climber - ladder.GetCenterClimbPos(), side))};
}

}  // namespace

void ClimbController::OnInit() {
  DataBasedSyncController::OnInit();
  AddMutexController(ControllerType::CT_SyncCommonMove);
  SetActive(false);
}

// m_bIsOver is left alone, because TakeOffOver sets it and then calls this.
void ClimbController::Reset() {
  DataBasedSyncController::Reset();
  m_eLastOrder = None;
}

void ClimbController::OnRecycle() {
  DataBasedSyncController::OnRecycle();
  ForgetLadder();
  m_bIsOver = false;
  m_eBufferedOrder = None;
  m_rYSmoother.Reset();
}

void ClimbController::ForgetLadder() {
  m_rCurrentLadder = nullptr;
  m_rCurrentTakeOn = nullptr;
  m_rTransInfo.reset();
}

void ClimbController::OnSetActive(bool active) {
  // Catches a climb that is cut short by the controller being switched off. A regular end has
  // already cleared the Climb flag before the common mover is switched on, so it returns here and
  // TakeOffOver is not run twice.
  if (active || !Owner() || !Owner()->HasState(MoveStateType::Climb)) return;
  WarnInFrame("EndClimbOnError ");
  TakeOffOver();
  if (IAnimControlInterface* animation = AnimationOf(*Owner()))
    animation->EndClimb(LadderOperatorType::Bottom, true);
}

void ClimbController::OnStop() {
  if (!Owner()) return;
  for (const auto flag : {MoveStateType::Climb, MoveStateType::ClimbTakingOn, MoveStateType::ClimbTakingOff})
    Owner()->SetState(flag, false);
}

void ClimbController::Climb(ControlEvent order) {
  // The order is only stored. CheckCurrentClimbOrder picks it up in a later frame, so one given
  // during the glide onto the ladder takes effect once that is over.
  if (Owner() && !Owner()->IsDead() && m_rCurrentTakeOn && Suits(order, m_rCurrentTakeOn->DirOperType))
    m_eBufferedOrder = order;
}

void ClimbController::StartToClimb(Handle<LadderTakeOn> trigger) {
  if (!Owner() || !trigger || !trigger->Owner()) return;
  if (auto* poses = Owner()->GetController<SyncPoseController>())
    poses->ChangePose(PoseStateType::Stand, true);
  SetActive(true);
  m_bIsOver = false;
  WarnInFrame("StartToClimb >>>>>>>>>>>>");
  m_rCurrentTakeOn = trigger;
  m_rCurrentLadder = trigger->Owner();
  // Replaces whatever an earlier climb left in the buffer, so the climber rests after getting on
  // until he is told otherwise.
  m_eBufferedOrder = ClimbPause;

  const Ladder& ladder = *m_rCurrentLadder;
  const Vector3 top = ladder.GetTopClimbPos() + kUp * trigger->HeightOffset;
  const Vector3 bottom = ladder.GetBottomClimbPos() + kUp * trigger->HeightOffset;
  const float height = trigger->Object().Position().y;
  // Goes to the end whose height is closer to the trigger. With the ends at 0 and 6 and the
  // trigger at 1, the distances are 1 and 5, so it is the bottom; a tie goes to the top. The
  // facing is against the ladder's normal, towards the rungs.
  BeginTransition(std::abs(top.y - height) > std::abs(bottom.y - height) ? bottom : top,
                  -ladder.GetLadderNormalDir(), TruncateToInt(trigger->TransitionTime * 1000));
  Owner()->SetState(MoveStateType::ClimbTakingOn, true);

  // The records have not followed the unit while it walked.
  m_rDataContainer.Reset();
  Running().Init(Owner()->Position(), Owner()->Direction(), ClimbPrepareTakeOn, ExcuteFrame());
  Running().MarkType = trigger->MarkType;
  DoClimbWithCurrentData(true);
}

void ClimbController::EndClimbing(Handle<LadderTakeOff> trigger) {
  // One who has jumped off falls past the triggers.
  if (!Actived() || !Owner() || !trigger || !trigger->Owner()) return;
  WarnInFrame("EndClimbing <<<<<<<<<<<<<<<<<<");
  BeginTransition(trigger->GetTakeOffPos(), Owner()->Direction(),
                  TruncateToInt(trigger->TransitionTime * 1000));
  // Written straight into the record and not buffered, so it interrupts any climbing order at
  // once. The phases of getting off do not look at the buffer.
  Running().ClimbOrder = ClimbPrepareTakeOff;
  Running().MarkType = trigger->MarkType;
  DoClimbWithCurrentData(true);
  Owner()->SetState(MoveStateType::ClimbTakingOff, true);
}

void ClimbController::UpdateDetailSyncTask(uint64_t frames) {
  // One pass per logic frame, up to a limit, so a long stall cannot cause an unbounded loop. The
  // phase runs before the frame number goes up.
  for (uint64_t frame = 0; frame < std::min(frames, kMostFramesInAStep); ++frame) {
    UpdateOrder();
    Running().IncreaseGameFrame(1);
  }
}

void ClimbController::UpdateOrder() {
  UnitBase& unit = *Owner();
  const int length = EventSyncFrameCounter::Instance().FrameLength();
  UpdateClimbAnim();
  // With s_bUseDirectlySet, getting on takes two passes: the first finishes the glide and writes
  // ClimbTakeOnOver, the second takes the buffered pause and clears ClimbTakingOn.
  switch (Running().ClimbOrder) {
    case ClimbPrepareTakeOn:
      unit.SetState(MoveStateType::Climb, true);
      m_bIsOver = false;
      return UpdatePrepareProcess(length, ClimbTakeOnOver);
    case ClimbTakeOnOver:
      CheckCurrentClimbOrder();
      return unit.SetState(MoveStateType::ClimbTakingOn, false);
    case ClimbUp:
    case ClimbDown:
    case ClimbLeft:
    case ClimbRight:
      return UpdateClimb(length);
    case ClimbPause:
      return CheckCurrentClimbOrder();
    case ClimbPrepareTakeOff:
      return UpdatePrepareProcess(length, ClimbTakeOffOver);
    case ClimbTakeOffOver:
      return TakeOffOver();
    case ClimbBreakBegin:
      return BreakClimbBegin();
    case ClimbBreakProcess:
      return UpdatePrepareProcess(length, ClimbBreakOver);
    case ClimbBreakOver:
      TakeOffOver();
      // Must follow TakeOffOver, which gives the mover its position and switches it on; the fall
      // then starts from where the push ended.
      if (auto* mover = unit.GetController<CommonMoveController>()) mover->Fall();
      return;
    default:
      return;
  }
}

void ClimbController::BeginTransition(const Vector3& client_target, const Vector3& facing, int milliseconds) {
  // The target comes in client coordinates and is converted, while the unit's own position is
  // already in server coordinates. The order is left to the caller, and a glide still under way is
  // replaced.
  m_rTransInfo = {Owner()->Position(), ToServer(client_target), Owner()->Direction(), facing, milliseconds};
}

void ClimbController::UpdatePrepareProcess(int milliseconds, ControlEvent next) {
  // Without a glide, as for another player, there is nothing to interpolate. The phase either
  // steps on at once or stays until the next record arrives.
  if (!m_rTransInfo || !m_rCurrentLadder) {
    if (s_bUseDirectlySet) Running().ClimbOrder = next;
    return;
  }
  TransitionInfo& glide = *m_rTransInfo;
  glide.TransTime = s_bUseDirectlySet ? glide.TransTotalTime : glide.TransTime + milliseconds;
  // A total time of 0 fails this test straight away, so the division below never sees a zero.
  if (glide.TransTime < glide.TransTotalTime) {
    const float t = static_cast<float>(glide.TransTime) / glide.TransTotalTime;
    Running().Pos = Lerp(glide.TransSrcPos, glide.TransDestPos, t);
    Running().SetDir(Slerp(glide.TransSrcRot, glide.TransDestRot, t));
    return;
  }

  // The glide is a reference into the optional, so it is read here before the reset. Init leaves
  // MarkType as the trigger set it.
  Running().Init(glide.TransDestPos, glide.TransDestRot, next, Running().GameFrame);
  m_rTransInfo.reset();
  PlaceUnit(*Owner(), Running().Pos);
  TurnUnit(*Owner(), Running().Dir());
  DoClimbWithCurrentData(true);
}

void ClimbController::UpdateClimb(int milliseconds) {
  if (!m_rCurrentLadder) return;
  const auto [direction, client_end] =
      CourseOf(Running().ClimbOrder, *m_rCurrentLadder, Owner()->ClientPosition());
  const int speed = PropertyI(*Owner(), ActPropDef::ClimbSpeed, 5000);
  // The speed is in thousandths of a metre per second and the time in milliseconds, hence the
  // million. At 5000 and a 33 ms frame the step is 165000 / 1e6 = 0.165 m.
  const Vector3 next = Owner()->Position() + direction * static_cast<float>(milliseconds * speed) / 1e6f;
  const Vector3 end = ToServer(client_end);
  // A negative product means the step went past the end. With 0.1 m left and a step of 0.165 m it
  // is -0.065, so the climber is put on the end and stays there while the order holds.
  Running().Pos = Dot(direction, end - next) < 0 || Distance(end, next) < 0.001f ? end : next;
  Running().SetDir(-m_rCurrentLadder->GetLadderNormalDir());
  CheckCurrentClimbOrder();
}

void ClimbController::CheckCurrentClimbOrder() {
  const bool applies = m_eBufferedOrder == ClimbPause || (m_rCurrentTakeOn && m_eBufferedOrder != None);
  // The exchange stores the new order and yields the old one, so an order that merely repeats is
  // not processed again. The change is run locally, without a unique message.
  if (applies && std::exchange(Running().ClimbOrder, m_eBufferedOrder) != m_eBufferedOrder)
    DoClimbWithCurrentData(false);
}

void ClimbController::BreakClimbBegin() {
  if (!m_rCurrentLadder) return;
  const Vector3 push = kUp * kBreakRise + m_rCurrentLadder->GetLadderNormalDir() * kBreakDistance;
  // The push is added to the client position because BeginTransition converts its target. He keeps
  // his facing, so he drifts backwards, 0.2 m up and 0.4 m out.
  BeginTransition(Owner()->ClientPosition() + push, Owner()->Direction(), kBreakTime);
  Running().ClimbOrder = ClimbBreakProcess;
}

void ClimbController::TakeOffOver() {
  UnitBase& unit = *Owner();
  ForgetLadder();
  m_bIsOver = true;
  // The flags must be cleared before the mover is switched on below, since that can switch this
  // controller off and OnSetActive would take a set Climb flag for an aborted climb.
  OnStop();
  Running().ClimbOrder = None;
  // Comes before Reset, while m_eLastOrder still holds the phase that the animation knows, so that
  // the change to None can be noticed.
  UpdateClimbAnim();
  Reset();
  if (auto* mover = unit.GetController<CommonMoveController>()) {
    // The mover did not follow the climb, so it is given the present place and heading before it
    // takes over.
    mover->Teleport(unit.Position(), GameUtil::GetVectorAngle(unit.Direction()), 0, 0);
    mover->SetActive(true);
  }
}

void ClimbController::DoClimbWithCurrentData(bool send) {
  // A copy is processed, one frame ahead, so the running record keeps its own frame number.
  const auto record = CopyOf(Running());
  record->IncreaseGameFrame(1);
  ProcessData(record, true);

  auto* sender = Owner()->GetController<UnitSyncController>();
  if (!send || !sender) return;
  UnitSyncData message;
  Running().FillUnitSyncData(Running(), message, false);
  if (s_bShowLog) WarnInFrame("Climb SendUniqueMsg Data {}", Running().ToString());
  sender->SendUniqueMessage(message);
}

ClimbController::ProcessResult ClimbController::ProcessInputOrderInfo(InputOrderInfo& order) {
  if (order.Order == Running().ClimbOrder) return ProcessResult::Ingore;
  Running().GameFrame = order.GameFrame;
  Running().ClimbOrder = order.Order;
  return ProcessResult::Success;
}

std::shared_ptr<ClimbData> ClimbController::GetCurOwnerData() {
  const auto record = NewRecord();
  record->Init(Owner()->Position(), Owner()->Direction(), None, ExcuteFrame());
  return record;
}

void ClimbController::OnReceiveSyncData(const UnitSyncData& data, int) {
  if (!data.has_climbdata() || !Owner()) return;
  const auto record = ClimbData::GetClimbDataFromNetMessage(data.climbdata(), GetLastDataRecord());
  // The order and mark were cast from raw numbers, so they are checked before anything acts on
  // them. A rejected record goes back to the pool and the present climb is untouched.
  if (!record->IsSound()) {
    WarnInFrame("dropped a climbing sample with the order {}", static_cast<int>(record->ClimbOrder));
    return GameUtil::RecyclePoolObject(record);
  }
  SetActive(true);
  // It is run here and now, so older records, and the end of an earlier climb, have no more to say.
  m_rDataContainer.Reset();
  m_bIsOver = false;
  // The message carries no frame number, so the record is stamped with the local one.
  record->GameFrame = ExcuteFrame();
  record->Poped();
  Running().CopyFrom(*record);
  ProcessData(record, true);

  RecoverClimbState();
  UpdateOrder();
  // Finishes the climb without waiting for another frame. A received ClimbPrepareTakeOff may step
  // to ClimbTakeOffOver in the first call, and the second then hands over to the mover.
  if (Running().ClimbOrder == ClimbTakeOffOver) UpdateOrder();
}

}  // namespace qx
