/*
 * Names the flag sets that make up a unit's state, and the flags in each set. A StateType picks
 * the set, and the enum that goes with it picks the flag inside. The aliases at the end let other
 * code use these enums without naming the struct.
 */
#pragma once

#include "units/state/actor_state.h"

namespace qx {

class UnitBase;

// The flag sets of a unit, the flags of each, and questions about them. All answer false for null.
struct UnitStateDefine {
  enum class StateType { MoveState, MoveBehaviorState, BodyState, PoseState, StateCount };
  // clang-format off
  enum class MoveStateType {
    // Max must stay last, because GetStateMaxCount returns it as the number of flags.
    Idel, Walk, Run, Foward, Back, RotLeft, RotRight, ShiftLeft, ShiftRight,
    PreJump, Jump, OnGround, LandOnGroundLock, IgnoreSendJumpMsg,
    Climb, ClimbTakingOn, ClimbTakingOff,
    MoveAcc, MoveUnif, MoveDec, ShiftAcc, ShiftUnif, ShiftDec,
    InWater, Swiming, Max,
  };
  enum class MoveBehaviorType {
    Empty, StandIdle, SquatIdle, GrovelIDle, StandWalk, StandRun, StandQuickRun, SquatWalk, SquatRun,
    GrovelWalk, Jump, Fall, Climb, Swimming, InWaterIdle, FastJump, Max,
  };
  // clang-format on
  enum class BodyStateType { Visible, PreDeath, Death, StateCount };
  // The order matters: the pose sync compares these values to see whether a unit rises, and shifts
  // a bit by them.
  enum class PoseStateType { Stand, Crouch, Prone, Max };

  static bool IsUnitMoving(const ActorState* move) {
    using enum MoveStateType;
    // Turning on the spot counts as moving, while Walk or Run without a direction flag does not.
    return move && move->HasAny(Foward, Back, ShiftLeft, ShiftRight, RotLeft, RotRight);
  }
  static bool IsUnitMoving(const UnitBase* unit);
  static bool IsUnitHasState(const UnitBase* unit, StateType type, StateFlag flag);
  static bool IsUnitJumping(const UnitBase* unit);
  static bool IsUnitPreJumping(const UnitBase* unit);
  static bool IsUnitSwiming(const UnitBase* unit);
  static bool IsUnitInWater(const UnitBase* unit);
  static int GetStateMaxCount(StateType type);
};

using StateType = UnitStateDefine::StateType;
using MoveStateType = UnitStateDefine::MoveStateType;
using MoveBehaviorType = UnitStateDefine::MoveBehaviorType;
using BodyStateType = UnitStateDefine::BodyStateType;
using PoseStateType = UnitStateDefine::PoseStateType;

}  // namespace qx
