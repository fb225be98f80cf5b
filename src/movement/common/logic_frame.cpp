/*
 * Advances the logical movement of a unit in frames of fixed length and feeds view drags into it.
 * In each frame the orders are turned into speeds, the heading follows the facing, the position
 * moves along both axes, and the vertical motion comes last. These steps meet in the running data,
 * in the unit's speed properties and in m_rCurProtoRunningMoveParam, which carries orders,
 * directions and slope factors from one step and frame to the next. Ground planes from the sloper
 * decide how far a slope slows or stops each axis.
 */
#include "animation/anim_util.h"
#include "engine/scene/scene_object.h"
#include "movement/common/common_move_controller.h"
#include "movement/ground/sloper.h"
#include "movement/unit_access.h"
#include "units/sync/frame_clock.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum ControlEvent;
using StepType = GroundDesc::StepType;

// A drag gives a new order after this many game frames, or once it has turned further than this.
constexpr uint64_t kDragOrderFrames = 6;
constexpr int kDragOrderAngle = 2000;
// A slope factor below this stops its axis.
constexpr float kBlockedBySlope = -0.9f;

// 1 for the orders that begin and end the motion forward or to the right, -1 for the opposite ones, and else
// 0.
int SenseOf(ControlEvent order) {
  if (order == ForwardBegin || order == ForwardEnd || order == ShiftRightBegin || order == ShiftRightEnd)
    return 1;
  return order == None ? 0 : -1;
}

// Only the stick's direction counts, so the larger gear is made full. Gears above full, for running, stay.
std::pair<uint32_t, uint32_t> EffectiveGears(uint32_t move, uint32_t shift) {
  if (move > 100 || shift > 100) return {move, shift};
  // Equal gears are split off first, because two zeros have no direction to normalise. Past this
  // line the larger gear is above 0, so it can be divided by. A move of 80 with a shift of 40
  // becomes 100 and 50.
  if (move == shift) return {move == 0 ? 0 : 100, 100};
  const Vector2 stick = Normalized(Vector2(shift, move));
  if (move > shift) return {100, TruncateToInt<uint32_t>(100 * stick.x / stick.y)};
  return {TruncateToInt<uint32_t>(100 * stick.y / stick.x), 100};
}

}  // namespace

void CommonMoveController::RotateBegin() {
  if (!Actived() || !Owner()) return;
  const int yaw = Owner()->FaceYaw();
  // Heading, facing and the simulated yaw all start from where the owner faces now, so no earlier
  // difference between them is left when the drag begins.
  Running().FaceDirYaw = Running().MoveDir = m_rCurSimulateRunningData.FaceDirYaw = yaw;
  drag_ = {.active = true, .begin = {yaw, Running().FaceDirPitch()}, .ordered_frame = ExcuteFrame()};
  Start(Running());
  SyncdRotate(drag_.begin, OriBegin);
}

// The offsets count from the beginning of the drag, not from the last call. The facing follows at
// each call, but an order is given only when one is due.
void CommonMoveController::RotateDist(int yaw_offset, int pitch_offset) {
  if (!Actived() || !drag_.active) return;
  // Measured from the last offset that gave an order. After an order at 1500, an offset of 3000
  // within six frames only turns the view, while 3600 gives the next order.
  const Vector2Int offset(yaw_offset, pitch_offset), change = glm::abs(offset - drag_.ordered_offset);
  const bool is_due = ExcuteFrame() - drag_.ordered_frame >= kDragOrderFrames ||
                      std::max(change.x, change.y) > kDragOrderAngle;
  SyncdRotate(drag_.begin + offset, is_due ? OriChanging : None);
  if (!is_due) return;
  drag_.ordered_frame = ExcuteFrame();
  drag_.ordered_offset = offset;
}

void CommonMoveController::RotateEnd() {
  if (!Actived() || !Owner()) return;
  drag_ = {};
  SyncdRotate({Running().FaceDirYaw, Running().FaceDirPitch()}, OriEnd);
  Set(MoveStateType::RotLeft, false);
  Set(MoveStateType::RotRight, false);
}

void CommonMoveController::SyncdRotate(const Vector2Int& yaw_and_pitch, ControlEvent order) {
  Running().GameFrame = ExcuteFrame();
  Running().FaceDirYaw = yaw_and_pitch.x;
  Running().SetFaceDirPitch(yaw_and_pitch.y);
  // None turns the facing and stamps the frame without giving an order.
  if (order != None) Move(order);
}

Vector3 CommonMoveController::GetCurProtoMoveDir() const {
  return Running().MoveDirV() *
         static_cast<float>(MoveMethod::MoveFlag(m_rCurProtoRunningMoveParam.CurMoveDir));
}

Vector3 CommonMoveController::GetCurProtoShiftDir() const {
  return Running().RightDirV() *
         static_cast<float>(MoveMethod::ShiftFlag(m_rCurProtoRunningMoveParam.CurShiftDir));
}

Vector3 CommonMoveController::GetCurProtoRealMotionDir() const {
  if (!Owner()) return kZero;
  // The speeds weigh the two axes: 3000 along and 4000 across give 0.6 of the one and 0.8 of the
  // other.
  return Normalized(GetCurProtoMoveDir() * PropertyF(*Owner(), ActPropDef::CurMoveSpeed) +
                    GetCurProtoShiftDir() * PropertyF(*Owner(), ActPropDef::CurShiftSpeed));
}

void CommonMoveController::SetSloper(Sloper* sloper) { m_rSloper = sloper; }

const StepPlane* CommonMoveController::GetStepPlane(StepType type) const {
  return m_rSloper ? m_rSloper->OwnerGroundDesc().GetStepPlane(type) : nullptr;
}

const StepPlane* CommonMoveController::GetStepPlane() const {
  using enum GroundDesc::StepType;
  // Rows go from back to forward and columns from left to right, each indexed by the sense plus
  // one. ForwardBegin without a shift order gives row 2, column 1, which is Foward; no orders at
  // all give Center. An order that ends a motion still points the way of that motion.
  constexpr StepType kTowards[3][3] = {
      {BackLeft, Back, BackRight}, {Left, Center, Right}, {FowardLeft, Foward, FowardRight}};
  const MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  return GetStepPlane(kTowards[SenseOf(axes.NextMoveOrder) + 1][SenseOf(axes.NextShiftOrder) + 1]);
}

void CommonMoveController::UpdateDetailSyncTask(uint64_t frames) {
  // Frames beyond the cap are not run in this call. The order of the steps matters: speeds must be
  // known before the position moves, and CalcVerMove works on the position that CalcDest leaves.
  for (uint64_t frame = 0; frame < std::min(frames, kMostFramesInAStep); ++frame) {
    UpdateOrder();
    CalcRot();
    CalcDest();
    CalcVerMove();
    Running().IncreaseGameFrame(1);
  }
}

void CommonMoveController::UpdateOrder() {
  ActorProperty* properties = Owner()->GetActorProperty();
  if (!properties) return;
  MoveLogicParam& p = m_rCurProtoRunningMoveParam;
  if (m_bStop) {
    for (ControlEvent* pending : {&p.NextMoveOrder, &p.NextRotOrder, &p.NextShiftOrder}) {
      // Each order that begins a motion is odd, and is followed by the one that ends it.
      if (static_cast<int>(*pending) % 2 == 0) continue;
      *pending = static_cast<ControlEvent>(static_cast<int>(*pending) + 1);
      Running().AddOrder(*pending);
    }
  }

  const int length = EventSyncFrameCounter::Instance().FrameLength();
  const auto [move_gear, shift_gear] = EffectiveGears(Running().MoveGear(), Running().ShiftGear());
  // The slope factors passed here were set by CheckSlope, which runs later in the frame within
  // CalcDest. A change of slope therefore reaches the speeds one frame afterwards.
  MoveMethod::UpdateOrder(length,
                          {p.CurMoveDir, MotionDir::Forward, p.MoveStat, MotionStat::MoveAcc, p.NextMoveOrder,
                           ForwardBegin, p.RunningAccParamForward, p.RunningAccParamBackward},
                          *properties, move_gear, p.MoveSlopMul);
  MoveMethod::UpdateOrder(length,
                          {p.CurRotDir, MotionDir::Left, p.RotStat, MotionStat::RotAcc, p.NextRotOrder,
                           LeftBegin, p.RunningAccParamRot, p.RunningAccParamRot},
                          *properties, 100, 1);
  MoveMethod::UpdateOrder(length,
                          {p.CurShiftDir, MotionDir::ShiftLeft, p.ShiftStat, MotionStat::ShiftAcc,
                           p.NextShiftOrder, ShiftLeftBegin, p.RunningAccParamShift, p.RunningAccParamShift},
                          *properties, shift_gear, p.ShiftSlopMul);
  CheckJump();
  // Comes last, so that speeds just worked out from the orders do not outlast the end of the sync.
  if (IsSyncFinished()) ZeroSpeeds();
}

// A moving unit heads where it faces. A standing one steps round only when it has turned its head far enough.
void CommonMoveController::CalcRot() {
  if (!Actived()) return;
  UnitVisualBase* visual = Owner()->GetUnitVisual();
  const auto show_turn = [visual](int sense) {
    if (visual) visual->SetAnimParam(AnimUtil::RotateOnlyHash, sense);
  };
  // Once the simulated heading has come within 10 of the logical one, the turn counts as done.
  // From then on a standing unit must pass the gate again before it steps round.
  if (std::abs((Running().MoveDir - m_rCurSimulateRunningData.MoveDir) % kFullTurn) <= 10) {
    m_bRotatingToFace = false;
    show_turn(0);
  }

  const int turn = Running().FaceDirYaw - Running().MoveDir;
  const float gate = (visual ? visual->GetViewRotateGate() : 1) * 1000;
  // With a gate of 60, which is 60000 here, a standing unit keeps its heading for a turn of 30000.
  // Once a turn has begun, smaller changes are followed too.
  if (PropertyI(*Owner(), ActPropDef::CurMoveSpeed) <= 0 && std::abs(turn) <= gate && !m_bRotatingToFace)
    return;
  Running().MoveDir = Running().FaceDirYaw;
  m_bRotatingToFace = true;
  if (turn != 0) show_turn(turn > 0 && turn <= kFullTurn / 2 ? 1 : -1);
}

void CommonMoveController::CheckSlope() {
  const StepPlane* ground = GetStepPlane(StepType::Center);
  // Leaving here keeps the factors of the last check, since they are reset only further down.
  if (!ground || IsSwimming() || Has(MoveStateType::InWater) || IsJumping() || m_bFixingNextProtoData) return;
  const UnitBase& unit = *Owner();
  MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  const float slope = GameUtil::GetNormalAngleToHori(ground->Normal);
  const float least = PropertyF(unit, ActPropDef::SlopeMinAngle, 15),
              most = PropertyF(unit, ActPropDef::SlopeMaxAngle, 60);
  axes.MoveSlopMul = axes.ShiftSlopMul = 1;
  // Gentle ground leaves both factors at 1. The second test also keeps the division below from
  // meeting a zero or negative range.
  if (slope < least || most <= least) return;

  // With limits of 15 and 60, a slope of 37.5 gives 0.5. With multipliers of 0.8 and 0.5, heading
  // straight up then yields 1 - 0.4 = 0.6 and straight down 1.25, while a heading along the slope
  // stays near 1.
  const float steepness = (slope - least) / (most - least);
  const float uphill = -PropertyF(unit, ActPropDef::SlopeUpMul, 0.8f) * steepness;
  const float downhill = PropertyF(unit, ActPropDef::SlopeDownMul, 0.5f) * steepness;
  // By the angle between the axis and the way down.
  const auto factor = [&](ControlEvent order, float angle) {
    if (order == None) return 1.0f;
    // An angle up to 90 means that the positive sense of the axis leads down, and a larger one
    // that the negative sense does.
    const bool descends = (SenseOf(order) > 0) == (angle <= 90);
    return std::abs(std::cos(angle * kDegreesToRadians)) * (descends ? downhill : uphill) + 1;
  };
  axes.MoveSlopMul = factor(Running().GetMoveOrder(),
                            GameUtil::GetNormalAngleToDestFoward(ground->Normal, unit.Direction()));
  axes.ShiftSlopMul = factor(Running().GetShiftOrder(),
                             GameUtil::GetNormalAngleToDestRight(ground->Normal, unit.Direction()));
  // -1 lies under kBlockedBySlope, so CalcDest stops both axes. An axis without an order has the
  // factor 1, so this needs orders on both, each leading uphill.
  if (slope >= PropertyF(unit, ActPropDef::SlopeOffAngleGate, 60) && axes.MoveSlopMul < 1 &&
      axes.ShiftSlopMul < 1)
    axes.MoveSlopMul = axes.ShiftSlopMul = -1;
}

bool CommonMoveController::IsAgainstWaterFall(int move_speed, int shift_speed) const {
  const WaterFall* fall = GetCurrentWaterFall();
  if (!fall || !Has(MoveStateType::InWater) || fall->FallType == WaterFall::WaterFallType::Top) return false;
  const Vector3 face = fall->Object().Up();
  if (GameUtil::GetNormalAngleToHori(face) <= 5) return false;
  const Vector3 flow = GameUtil::GetFowardFromNormal(face);
  // One axis against the flow is enough, but an axis without speed is not asked.
  return (move_speed != 0 && Dot(flow, GetCurProtoMoveDir()) < 0) ||
         (shift_speed != 0 && Dot(flow, GetCurProtoShiftDir()) < 0);
}

void CommonMoveController::CalcDest() {
  CheckSlope();
  const UnitBase& unit = *Owner();
  const MoveLogicParam& axes = m_rCurProtoRunningMoveParam;
  int move = PropertyI(unit, ActPropDef::CurMoveSpeed), shift = PropertyI(unit, ActPropDef::CurShiftSpeed);
  // Gives up the whole step: neither axis moves, and the turn by rotation speed is skipped as
  // well.
  if (IsAgainstWaterFall(move, shift)) return;

  if (std::min(axes.MoveSlopMul, axes.ShiftSlopMul) < kBlockedBySlope) {
    const StepPlane* ahead = GetStepPlane();
    const bool is_excused = ahead && Dot(ahead->Normal, GetCurProtoRealMotionDir()) < 0;
    // Only the local copies are zeroed; the speed properties keep their values.
    if (!is_excused && axes.MoveSlopMul < kBlockedBySlope) move = 0;
    if (!is_excused && axes.ShiftSlopMul < kBlockedBySlope) shift = 0;
  }
  if (IsJumping()) {
    // The share is in ten-thousandths, so 5000 halves both speeds in the air.
    const float share = PropertyF(unit, ActPropDef::JumpToSpeed) / 10000;
    move = TruncateToInt(share * move);
    shift = TruncateToInt(share * shift);
  }

  const int length = EventSyncFrameCounter::Instance().FrameLength();
  if (const int turn = PropertyI(unit, ActPropDef::CurRotSpeed)) {
    // A turning speed of 90000 over 50 ms gives 4500, and DirFlag supplies the sign.
    const float angle =
        static_cast<float>(turn) / 1000 * length * MoveMethod::DirFlag(axes.CurRotDir, axes.CurMoveDir);
    Running().MoveDir = MoveMethod::FitRotRange(Running().MoveDir + TruncateToInt(angle), 1000);
  }
  // Milliseconds times thousandths of a metre per second, hence the million: 50 ms at 6000 is 0.3
  // m.
  if (move != 0) Running().Pos += GetCurProtoMoveDir() * static_cast<float>(length * move) / 1e6f;
  if (shift != 0) Running().Pos += GetCurProtoShiftDir() * static_cast<float>(length * shift) / 1e6f;
}

}  // namespace qx
