/*
 * Advances the speed of one movement axis frame by frame and keeps its direction, phase and
 * pending order in step. UpdateOrder reads the pending order to choose between speeding up and
 * braking, then DoAccelerate works out the new speed and writes it to the unit's ActorProperty.
 * AccelerateParam holds property ids and a gear, not the speed itself, so parameters with the same
 * CurSpeed share one speed. ChangePose and ChangeSwiming only switch which properties supply the
 * top speeds.
 */
#include "movement/common/motion_axes.h"

#include "engine/base/text.h"
#include "movement/common/common_move_controller.h"

namespace qx {
namespace {

template <class Enum>
Enum After(Enum first, int steps) {
  return static_cast<Enum>(static_cast<int>(first) + steps);
}

// Counted from an axis's first phase.
constexpr int kBraking = 2, kEnded = 3;

void SetTopSpeeds(MoveLogicParam& param, ActPropDef forward, ActPropDef backward, ActPropDef shift) {
  param.RunningAccParamForward.MaxSpeed = forward;
  param.RunningAccParamBackward.MaxSpeed = backward;
  param.RunningAccParamShift.MaxSpeed = shift;
}

}  // namespace

float AccelerateParam::GetSpeedPart(const ActorProperty& properties) const {
  if (Gear == 0) return 0;
  const int top = GetMaxSpeed(properties);
  // A top speed of 0 counts as 1000, which avoids a division by zero. Speed 1500 with top 4000 and
  // Gear 50 gives 1500 / 2000 = 0.75.
  return std::min(1.0f, GetCurSpeed(properties) / ((top ? top : 1000) * static_cast<float>(Gear) / 100));
}

void AccelerateParam::DoAccelerate(ActorProperty& properties, int milliseconds, bool accelerate,
                                   uint32_t gear, float slope_factor) const {
  if (!IsValid()) return;
  const int acceleration = properties.GetActorPropertyI(Accelerate),
            braking = properties.GetActorPropertyI(Desc);
  const int speed = GetCurSpeed(properties), top = GetMaxSpeed(properties);
  // A negative slope factor counts as 1. With gear 50, top 4000 and slope 0.8 the cap is 1600; a
  // unit at 3000 that brakes by 120 this frame goes to 2880, not straight to 1600.
  const int cap =
      TruncateToInt((slope_factor < 0 ? 1 : slope_factor) * (static_cast<float>(gear) / 100 * top));
  const int braked = speed - TruncateToInt(braking / 1000.0 * milliseconds);

  int next =
      accelerate ? speed + TruncateToInt(static_cast<float>(acceleration) / 1000 * milliseconds) : braked;
  // A unit that is above its cap slows down to it no faster than it brakes.
  if (next >= cap) next = std::max(cap, braked);
  // UpdateOrder ends braking on a speed of exactly 0, so overshoot must not go negative.
  properties.SetActorProperty(CurSpeed, std::max(next, 0));

  if (CommonMoveController::s_bShowLog) {
    LogSubsystem::LogWarning(" Is Acc = {} curSpeed = {} max = {} slopeMul = {} acc = {} des = {} dt = {}",
                             BoolText(accelerate), next, top, slope_factor, acceleration, braking,
                             milliseconds);
  }
}

void AccelerateParam::Reset(ActorProperty& properties) {
  // This has to come first, because the assignment below clears the CurSpeed id.
  properties.SetActorProperty(CurSpeed, 0);
  *this = {};
}

void MoveLogicParam::Reset() {
  *this = {.RunningAccParamForward = RunningAccParamForward,
           .RunningAccParamBackward = RunningAccParamBackward,
           .RunningAccParamShift = RunningAccParamShift,
           .RunningAccParamRot = RunningAccParamRot};
}

void MoveLogicParam::ChangePose(PoseStateType pose) {
  using enum ActPropDef;
  if (pose == PoseStateType::Stand) SetTopSpeeds(*this, MaxMoveSpeed, MaxMoveBackSpeed, MaxShiftSpeed);
  if (pose == PoseStateType::Crouch) SetTopSpeeds(*this, CrouchMaxSpeed, CrouchMaxSpeed, CrouchShiftMaxSpeed);
  if (pose == PoseStateType::Prone) SetTopSpeeds(*this, CrewMaxSpeed, CrewMaxSpeed, CrewShiftMaxSpeed);
}

void MoveLogicParam::ChangeSwiming(bool swimming) {
  using enum ActPropDef;
  if (!swimming) return ChangePose(PoseStateType::Stand);
  SetTopSpeeds(*this, SwimingMaxSpeed, SwimingMaxBackSpeed, SwimingMaxShiftSpeed);
}

bool MoveMethod::UpdateOrder(int milliseconds, const Axis& axis, ActorProperty& properties, uint32_t gear,
                             float slope_factor) {
  if (axis.pending == ControlEvent::None) {
    properties.SetActorProperty(axis.first_speed.CurSpeed, 0);
    return false;
  }

  // The four orders begin and end the first direction, and then the second.
  const int order = static_cast<int>(axis.pending) - static_cast<int>(axis.first_order);
  // Orders 0 and 1 want the first direction, 2 and 3 the second; the even ones begin a motion.
  const MotionDir wanted = After(axis.first_direction, order < 2 ? 0 : 1);
  if (axis.direction == MotionDir::None) axis.direction = wanted;
  const bool reverses = axis.direction != wanted, accelerates = order % 2 == 0 && !reverses;
  axis.phase = After(axis.first_phase, accelerates ? 0 : kBraking);

  // While reversing, the axis still brakes with the parameters of the direction it is moving in.
  const AccelerateParam& speed =
      axis.direction == axis.first_direction ? axis.first_speed : axis.second_speed;
  // Pushing against the motion brakes twice as hard as letting go.
  for (int step = reverses ? 2 : 1; step > 0; --step)
    speed.DoAccelerate(properties, milliseconds, accelerates, gear, slope_factor);
  if (accelerates || !speed.IsSpeedZero(properties)) return true;

  // After a reversal the order stays pending, so the next frame acts on it in the new direction.
  axis.direction = reverses ? wanted : MotionDir::None;
  if (reverses) return true;
  axis.phase = After(axis.first_phase, kEnded);
  axis.pending = ControlEvent::None;
  return false;
}

int MoveMethod::FitRotRange(int angle, int scale) {
  const int turn = 360 * scale;
  // The remainder of a negative angle is negative, hence the added turn: at scale 1000, -90000
  // becomes 270000.
  return turn == 0 ? angle : (angle % turn + turn) % turn;
}

}  // namespace qx
