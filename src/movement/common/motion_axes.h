#pragma once

#include "engine/math/vector.h"
#include "movement/control_define.h"
#include "units/state/actor_property.h"
#include "units/state/unit_state_define.h"

// A unit moves along three independent axes: forward and back, turning, and sideways.
namespace qx {

// Each axis has a pair of directions, and four phases.
enum class MotionDir { None, Forward, backward, Left, Right, ShiftLeft, ShiftRight };
// clang-format off
enum class MotionStat {
  None,
  MoveAcc, MoveFull, MoveDec, MoveEnd,
  RotAcc, RotFull, RotDec, RotEnd,
  ShiftAcc, ShiftFull, ShiftDec, ShiftEnd,
};
// clang-format on

// The properties that make up one speed. It lives among them so that scripts and animation see it too.
struct AccelerateParam {
  bool IsValid() const { return CurSpeed != ActPropDef::Invalid; }
  int GetCurSpeed(const ActorProperty& properties) const { return properties.GetActorPropertyI(CurSpeed); }
  int GetMaxSpeed(const ActorProperty& properties) const { return properties.GetActorPropertyI(MaxSpeed); }
  bool IsSpeedZero(const ActorProperty& properties) const { return GetCurSpeed(properties) == 0; }
  // The share of the gear's top speed, up to 1.
  float GetSpeedPart(const ActorProperty& properties) const;
  // One logic frame towards the top speed for this gear and slope, or towards rest.
  void DoAccelerate(ActorProperty& properties, int milliseconds, bool accelerate, uint32_t gear,
                    float slope_factor) const;
  void Reset(ActorProperty& properties);

  ActPropDef CurSpeed{}, MaxSpeed{}, Accelerate{}, Desc{};
  uint32_t Gear = 100;
};

struct MoveLogicParam {
  // Keeps the speed parameters.
  void Reset();
  // Both choose the properties that hold the top speeds.
  void ChangePose(PoseStateType pose);
  void ChangeSwiming(bool swimming);

  MotionDir CurMoveDir{}, CurRotDir{}, CurShiftDir{};
  ControlEvent NextMoveOrder{}, NextRotOrder{}, NextShiftOrder{};
  MotionStat MoveStat{}, RotStat{}, ShiftStat{};
  AccelerateParam RunningAccParamForward{ActPropDef::CurMoveSpeed, ActPropDef::MaxMoveSpeed,
                                         ActPropDef::MoveAccelerate, ActPropDef::MoveDesc};
  AccelerateParam RunningAccParamBackward{ActPropDef::CurMoveSpeed, ActPropDef::MaxMoveBackSpeed,
                                          ActPropDef::MoveAccelerate, ActPropDef::MoveDesc};
  AccelerateParam RunningAccParamShift{ActPropDef::CurShiftSpeed, ActPropDef::MaxShiftSpeed,
                                       ActPropDef::ShiftAccelerate, ActPropDef::ShiftDesc};
  AccelerateParam RunningAccParamRot{ActPropDef::CurRotSpeed, ActPropDef::MaxRotSpeed,
                                     ActPropDef::RotAccelerate, ActPropDef::RotDesc};
  // Below 1 uphill and above 1 downhill; -1 where the slope is too steep to move at all.
  float MoveSlopMul = 1, ShiftSlopMul = 1;
  // The last step on the ground, as it came out and as it was asked for.
  Vector3 LastRealDeltaOnGround, LastMoveDistOnGround;
};

struct MoveMethod {
  // One axis of a MoveLogicParam. Its other direction, later phases and other orders follow the first ones.
  struct Axis {
    MotionDir& direction;
    MotionDir first_direction;
    MotionStat& phase;
    MotionStat first_phase;
    ControlEvent& pending;
    ControlEvent first_order;
    const AccelerateParam &first_speed, &second_speed;
  };

  // Advances the axis by one logic frame. False once it is at rest.
  static bool UpdateOrder(int milliseconds, const Axis& axis, ActorProperty& properties, uint32_t gear,
                          float slope_factor);

  static int MoveFlag(MotionDir dir) {
    return dir == MotionDir::None ? 0 : dir == MotionDir::backward ? -1 : 1;
  }
  static int ShiftFlag(MotionDir dir) {
    return dir == MotionDir::None ? 0 : dir == MotionDir::ShiftLeft ? -1 : 1;
  }
  // Going backwards, a turn swings the heading the other way.
  static int DirFlag(MotionDir rot, MotionDir move) {
    return (move == MotionDir::backward ? -1 : 1) * (rot == MotionDir::Left ? -1 : 1);
  }
  // Wraps into one turn of 360 * `scale`.
  static int FitRotRange(int angle, int scale);
};

}  // namespace qx
