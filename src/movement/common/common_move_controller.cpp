/*
 * Takes in orders and records for a walking unit and manages the life of its running record, from
 * activation to stop, teleport and recycling. An order goes through Move, which may hold it back
 * during a jump, and then through ProcessInputOrderInfo, which writes it into the running record.
 * A received target is copied into that record by OnCheckCurProtoData. Stopping at once and
 * teleporting both build a fresh record of the unit and restart the target, running and simulated
 * copies from it, so that these agree. Gears and speeds are also published as properties of the
 * owner.
 */
#include "movement/common/common_move_controller.h"

#include "animation/anim_interfaces.h"
#include "movement/ground/sloper.h"
#include "movement/unit_access.h"
#include "protocol/world/map_logic.pb.h"
#include "units/sync/unit_sync_controller.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum ControlEvent;

// Strides are the orders that a jump holds back. Turning and jumping orders are not among them.
bool IsStride(ControlEvent order) {
  return GroupOf(order) == OrderGroup::Move || GroupOf(order) == OrderGroup::Shift;
}

bool EndsStride(ControlEvent order) {
  return order == ForwardEnd || order == BackwardEnd || order == ShiftLeftEnd || order == ShiftRightEnd;
}

}  // namespace

CharacterController* CommonMoveController::Capsule() const { return CapsuleOf(*Owner()); }
Vector3 CommonMoveController::VisualPos() const { return VisualPosOf(*Owner()); }

Vector3 CommonMoveController::VisualClientPos() const {
  const UnitVisualBase* visual = Owner()->GetUnitVisual();
  // A unit without a visual is taken to be drawn where its logic has it.
  return visual ? visual->GetVisualPos(true) : Owner()->ClientPosition();
}

void CommonMoveController::SetVisualPos(const Vector3& position) {
  if (UnitVisualBase* visual = Owner()->GetUnitVisual()) visual->SetVisualPos(position);
}

void CommonMoveController::SetVisualHeight(float height) {
  SetVisualPos(Flattened(VisualPos()) + kUp * height);
}

void CommonMoveController::OnInit() {
  DataBasedSyncController::OnInit();
  if (!Owner()) return;
  AddMutexController(ControllerType::CT_SyncClimb);
  SetActive(true);
  ListenToStates(true);
}

void CommonMoveController::Reset() {
  DataBasedSyncController::Reset();
  m_rSloper = nullptr;
  m_rCurProtoRunningMoveParam.Reset();
  m_rLastRunningMoveParam.Reset();
  m_rHorSmoother.Reset();
  m_rVerSmoother.Reset();
  drag_ = {};
  unsafe_footing_ = nullptr;
  m_rWaterFall = {};
  m_vLastFinalDelta = kZero;
  // The rest needs the owner. The state callbacks removed here are added again by OnInit.
  if (!Owner()) return;
  ListenToStates(false);
  m_vLastOnGroundPos = Owner()->Position();
}

void CommonMoveController::OnRecycle() {
  DataBasedSyncController::OnRecycle();
  // Replaces both parameters outright, and below clears the kept orders and the turn to face,
  // which Reset leaves alone.
  m_rCurProtoRunningMoveParam = m_rLastRunningMoveParam = {};
  m_rJumpLockMoveInfo.Reset();
  m_bRotatingToFace = false;
}

void CommonMoveController::ListenToStates(bool listen) {
  for (const auto& [type, method] :
       {std::pair(StateType::MoveState, &CommonMoveController::OnMoveStateChange),
        std::pair(StateType::PoseState, &CommonMoveController::OnPoseStateChange)}) {
    ActorState* state = listen ? Owner()->GetUnitState(type) : Owner()->FindUnitState(type);
    if (!state) continue;
    // Removal has to name the same object and method as the adding did, so both go through this
    // one list.
    listen ? state->AddStateStateOnChangedCallback({this, method})
           : state->RemoveStateStateOnChangedCallback({this, method});
  }
}

void CommonMoveController::OnSetActive(bool active) {
  if (active || !Owner()) return;
  // A unit that is switched off in mid-jump gets no landing from this controller later, so the
  // jump and its animation are ended here.
  if (IsJumping()) {
    SetJump(false);
    if (IAnimControlInterface* animation = AnimationOf(*Owner())) animation->LandOnGround({});
  }
  const auto present = GetCurOwnerData();
  // The last word to others is where the unit stands, without orders. The sender works on a copy,
  // so the pooled record can go back right after.
  SendUniqueMoveData(*present);
  GameUtil::RecyclePoolObject(present);
}

void CommonMoveController::SyncUpdate() {
  // Has to come before the base update, which advances the current parameters. Afterwards the two
  // could no longer be compared.
  m_rLastRunningMoveParam = m_rCurProtoRunningMoveParam;
  DataBasedSyncController::SyncUpdate();
}

void CommonMoveController::Move(ControlEvent order, uint32_t gear, bool send_unique) {
  if (!Owner() || Owner()->IsDead()) return;
  // Comes before the jump check, so even an order that is kept or dropped wakes the controller.
  SetActive(true);
  if (IsJumping() || Has(MoveStateType::LandOnGroundLock)) {
    if (IsStride(order)) m_rJumpLockMoveInfo.AddOrder(order, gear);
    return;
  }
  m_bStop = false;
  if (send_unique) {
    // The order is added to a copy. The running record changes only once the order has been
    // accepted in ProcessInputOrderInfo.
    MoveData record = Running();
    record.AddOrder(order);
    SendUniqueMoveData(record);
  }
  // A jump starts with its preparing phase, though the message above carries the order as it was
  // given.
  ReceiveInputOrder(order == JumpBegin ? JumpPre : order, gear);
}

CommonMoveController::ProcessResult CommonMoveController::ProcessInputOrderInfo(InputOrderInfo& order) {
  // In a jump or its preparation, the end of a stride has to wait, or the unit would walk on after
  // landing. The start of one is dropped here, since Move keeps those given in the air.
  if (IsStride(order.Order) && (IsJumping() || Has(MoveStateType::PreJump)))
    return EndsStride(order.Order) ? ProcessResult::Buffered : ProcessResult::Ingore;

  // A repeated order counts as new only if its gear differs: forward at gear 100 is ignored while
  // already running at 100, but taken at 50. Orders on neither axis have no gear to compare.
  const bool has_gear = (!order.IsZ() || Running().MoveGear() == order.Gear) &&
                        (!order.IsX() || Running().ShiftGear() == order.Gear);
  if (Running().HasOrder(order.Order) && has_gear) return ProcessResult::Ingore;

  Running().GameFrame = order.GameFrame;
  Running().AddOrder(order.Order, order.Gear);
  PublishGears();
  return ProcessResult::Success;
}

void CommonMoveController::OnCheckCurProtoData() {
  const MoveData& target = m_rCurProtoData;
  MoveData& running = Running();
  // Heights are rounded up on the wire, and would make a walking unit hop.
  const bool keeps_height = !target.IsOrderMotionless() && target.Pos.y - running.Pos.y > 0.001f;
  // While moving, a target at 10.004 leaves a unit at 10.002 where it is, but one at 9.9 is taken.
  // A motionless target sets the height either way.
  running.Pos = {target.Pos.x, keeps_height ? running.Pos.y : target.Pos.y, target.Pos.z};
  running.MoveDir = target.MoveDir;
  running.FaceDirYaw = target.FaceDirYaw;
  running.SetFaceDirPitch(target.FaceDirPitch());
  for (const ControlEvent order : {target.GetMoveOrder(), target.GetShiftOrder(), target.GetOriOrder(),
                                   target.GetRotOrder(), target.GetFallOrder(), target.GetJumpOrder()})
    running.AddOrder(order);
  running.SetMoveGear(target.MoveGear());
  running.SetShiftGear(target.ShiftGear());
  RefreshRunningParam();
}

// The speeds are left alone, so the motion goes on without a jolt.
void CommonMoveController::RefreshRunningParam() {
  MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  axes.Reset();
  axes.NextMoveOrder = Running().GetMoveOrder();
  axes.NextRotOrder = Running().GetRotOrder();
  axes.NextShiftOrder = Running().GetShiftOrder();
  // Forward and backward share the move gear, as at most one of them is the running move order.
  axes.RunningAccParamForward.Gear = axes.RunningAccParamBackward.Gear = Running().MoveGear();
  axes.RunningAccParamShift.Gear = Running().ShiftGear();
  PublishGears();
}

void CommonMoveController::PublishGears() {
  SetProperty(*Owner(), ActPropDef::MoveGear, Running().MoveGear());
  SetProperty(*Owner(), ActPropDef::ShiftGear, Running().ShiftGear());
}

void CommonMoveController::ZeroSpeeds() {
  for (const ActPropDef speed :
       {ActPropDef::CurMoveSpeed, ActPropDef::CurRotSpeed, ActPropDef::CurShiftSpeed})
    SetProperty(*Owner(), speed, 0);
}

bool CommonMoveController::IsSyncFinished() {
  const MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  // An unfinished drag, jump or turn keeps the run going even when no order is left on the three
  // axes.
  return axes.NextMoveOrder == None && axes.NextRotOrder == None && axes.NextShiftOrder == None &&
         !drag_.active && !IsJumping() && !m_bRotatingToFace;
}

void CommonMoveController::OnRealFinish() {
  using enum MoveStateType;
  Running().ResetAllOrder();
  Running().SetMoveGear(0);
  Running().SetShiftGear(0);
  // The simulated record takes over the final facing, so that both end up looking the same way.
  m_rCurSimulateRunningData.FaceDirYaw = Running().FaceDirYaw;
  ZeroSpeeds();
  Set(Idel, true);
  for (const MoveStateType phase : {MoveAcc, MoveUnif, MoveDec, ShiftAcc, ShiftUnif, ShiftDec})
    Set(phase, false);
}

void CommonMoveController::OnStop() {
  if (!Owner()) return;
  // The orders are updated while the drag is still known, and only then is it dropped.
  UpdateOrder();
  drag_ = {};
}

void CommonMoveController::StopImmidate() {
  if (!Owner()) return;
  m_bStarted = m_bFinished = false;
  ZeroSpeeds();
  // Restarts from where the unit really is, as the running record knows nothing of obstacles and
  // may be ahead. The smoothers are reset too, or they would carry on the old motion.
  const auto present = GetCurOwnerData();
  RestartFrom(*present);
  GameUtil::RecyclePoolObject(present);
  m_rHorSmoother.Reset();
  m_rVerSmoother.Reset();
  drag_ = {};
  Owner()->UpdateMoveState(kZero, 0);
}

void CommonMoveController::Teleport(Vector3 position, float heading, float pitch, float height_offset) {
  // One test covers three numbers, since an infinity or NaN in any of them makes the sum
  // non-finite.
  if (!Owner() || !IsFinite(position) || !std::isfinite(heading + pitch + height_offset)) return;
  // A unit put elsewhere is off any ladder. The climb would otherwise draw it back through the air.
  SetActive(true);
  if (Owner()->IsLocalPlayer()) {
    // His records from before, which may have waited out a climb, would walk him back. His arrival takes
    // their place below.
    m_rDataContainer.Reset();
    ClearInputInfo();
    position.y += height_offset;
  }
  const auto arrival = GetCurOwnerData();
  arrival->Pos = position;
  // Headings are kept in thousandths of a degree: 90.5 becomes 90500.
  arrival->MoveDir = TruncateToInt(heading * 1000);
  // With the old facing, the next logic frame would turn the unit straight back.
  arrival->FaceDirYaw = arrival->MoveDir;
  RestartFrom(*arrival);
  m_rLastRunningMoveParam.Reset();

  // The unit is placed before the capsule and the sloper are refreshed below, because both look at
  // the ground where it stands.
  PlaceUnit(*Owner(), position);
  TurnUnit(*Owner(), GameUtil::GetAngleVector(heading));
  Owner()->SetFaceYaw(arrival->MoveDir);
  Owner()->SetFacePitch(TruncateToInt(pitch * 1000));
  // Otherwise the capsule would think that it still has ground under it, and hang in the air.
  if (CharacterController* capsule = Capsule()) capsule->Move(kZero);
  if (m_rSloper) m_rSloper->ForceUpdate();
  // The record is handed on here, so unlike in StopImmidate it must not be recycled.
  ProcessDataPerspect(arrival);
}

void CommonMoveController::RestartFrom(const MoveData& record) {
  // If one copy kept the old place, the unit would be drawn back towards it.
  for (MoveData* copy : {&m_rCurProtoData, &m_rCurProtoRunningData, &m_rCurSimulateRunningData})
    copy->CopyFrom(record);
  m_rCurProtoRunningMoveParam.Reset();
}

// Needs an owner. The record comes from the pool, and the caller has to recycle it or hand it on.
// Position and heading are the unit's own, and only the pitch is taken from the running record.
std::shared_ptr<MoveData> CommonMoveController::GetCurOwnerData() {
  const auto record = NewRecord();
  const int heading = HeadingOf(Owner()->Direction());
  record->Init(Owner()->Position(), heading, heading, 0, 0, Running().FaceDirPitch(), 0, 0, 0, ExcuteFrame());
  return record;
}

void CommonMoveController::SendUniqueMoveData(MoveData record) {
  auto* sender = Owner() ? Owner()->GetController<UnitSyncController>() : nullptr;
  if (!sender) return;
  UnitSyncData message;
  // The record stands in as its own successor, and with differences off the message does not
  // depend on an earlier one.
  record.FillUnitSyncData(record, message, false);
  sender->SendUniqueMessage(message);
}

void CommonMoveController::SimUpdateOnNotStartOrFinished() {
  const UnitVisualBase* visual = Owner()->GetUnitVisual();
  if (visual && visual->IsValid()) Owner()->ClearUnitMoveState();
}

}  // namespace qx
