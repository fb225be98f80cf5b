/*
 * Derives the unit's idle, accelerating, steady and slowing states from the last and current axis
 * parameters and from how far the visual trails the logic position. UpdateMoveState passes the
 * level step and the order word to the owner, then refreshes these states for the forward and
 * sideways axes separately.
 */
#include "movement/common/common_move_controller.h"

namespace qx {
namespace {

enum class Phase { Idle, Faster, Steady, Slower };

// `lag` is how far the visual still has to go along the axis.
Phase PhaseOf(float speed_before, float speed_now, float lag) {
  if (speed_before != speed_now) return speed_before < speed_now ? Phase::Faster : Phase::Slower;
  // At zero speed the axis stays Steady until the visual has caught up: a lag of 0.05 is Steady,
  // 0.005 is Idle.
  return speed_now == 0 && std::abs(lag) < 0.01f ? Phase::Idle : Phase::Steady;
}

float MoveSpeedPart(const MoveLogicParam& axes, const ActorProperty& properties, bool has_changed) {
  // When the order has just changed, the side without one counts as standing, so a start shows as
  // Faster and a stop as Slower.
  if (axes.NextMoveOrder == ControlEvent::None && has_changed) return 0;
  const bool forward =
      axes.NextMoveOrder == ControlEvent::ForwardBegin || axes.NextMoveOrder == ControlEvent::ForwardEnd;
  return (forward ? axes.RunningAccParamForward : axes.RunningAccParamBackward).GetSpeedPart(properties);
}

}  // namespace

void CommonMoveController::UpdateMoveState(const Vector3& step) {
  Owner()->UpdateMoveState(Flattened(step), Running().Order);
  UpdateMoveStateDetail();
}

void CommonMoveController::UpdateMoveStateDetail() {
  using enum MoveStateType;
  const ActorProperty* properties = Owner()->GetActorProperty();
  if (!properties) return;
  const MoveLogicParam &before = m_rLastRunningMoveParam, &now = m_rCurProtoRunningMoveParam;
  const MoveData& visual = m_rCurSimulateRunningData;
  const Vector3 lag = Running().Pos - visual.Pos;
  const bool has_changed = before.NextMoveOrder != now.NextMoveOrder;
  // Both parameter sets read the same current properties, so a difference comes from their gear,
  // chosen properties or order.
  const Phase move = PhaseOf(MoveSpeedPart(before, *properties, has_changed),
                             MoveSpeedPart(now, *properties, has_changed), Dot(lag, visual.MoveDirV()));
  const Phase shift =
      PhaseOf(before.RunningAccParamShift.GetSpeedPart(*properties),
              now.RunningAccParamShift.GetSpeedPart(*properties), Dot(lag, visual.RightDirV()));

  // Idel needs both axes at rest, while an idle axis clears its own three states.
  Set(Idel, move == Phase::Idle && shift == Phase::Idle);
  Set(MoveAcc, move == Phase::Faster);
  Set(MoveUnif, move == Phase::Steady);
  Set(MoveDec, move == Phase::Slower);
  Set(ShiftAcc, shift == Phase::Faster);
  Set(ShiftUnif, shift == Phase::Steady);
  Set(ShiftDec, shift == Phase::Slower);
}

// A unit that is blocked still looks as if it tried to go where it is told.
Vector3 CommonMoveController::GetPredictMoveDistWhenOverSlopeGate() const {
  using enum ControlEvent;
  const MoveData& running = Running();
  // Opposite orders cancel out to 0.
  const float ahead = running.HasOrder(ForwardBegin) - running.HasOrder(BackwardBegin);
  const float right = running.HasOrder(ShiftRightBegin) - running.HasOrder(ShiftLeftBegin);
  return (running.MoveDirV() * ahead + running.RightDirV() * right) * 0.1f;
}

}  // namespace qx
