/*
 * Answers questions about a unit's state flags by checking the unit pointer and then asking the
 * unit itself, so that a caller may pass null.
 */
#include "units/state/unit_state_define.h"

#include "units/unit_base.h"

namespace qx {

// The flag set that is found may be null as well, because the ActorState overload checks its
// pointer before reading.
bool UnitStateDefine::IsUnitMoving(const UnitBase* unit) {
  return unit && IsUnitMoving(unit->FindUnitState(StateType::MoveState));
}

bool UnitStateDefine::IsUnitHasState(const UnitBase* unit, StateType type, StateFlag flag) {
  return unit && unit->HasState(type, flag);
}

bool UnitStateDefine::IsUnitJumping(const UnitBase* unit) {
  return unit && unit->HasState(MoveStateType::Jump);
}

bool UnitStateDefine::IsUnitPreJumping(const UnitBase* unit) {
  return unit && unit->HasState(MoveStateType::PreJump);
}

bool UnitStateDefine::IsUnitSwiming(const UnitBase* unit) {
  return unit && unit->HasState(MoveStateType::Swiming);
}

bool UnitStateDefine::IsUnitInWater(const UnitBase* unit) {
  return unit && unit->HasState(MoveStateType::InWater);
}

// The closing enumerator equals the number of values before it, which count up from 0: 25 for
// MoveState, 3 for PoseState. StateCount is no set, so it gives 0.
int UnitStateDefine::GetStateMaxCount(StateType type) {
  switch (type) {
    case StateType::MoveState:
      return static_cast<int>(MoveStateType::Max);
    case StateType::MoveBehaviorState:
      return static_cast<int>(MoveBehaviorType::Max);
    case StateType::BodyState:
      return static_cast<int>(BodyStateType::StateCount);
    case StateType::PoseState:
      return static_cast<int>(PoseStateType::Max);
    default:
      return 0;
  }
}

}  // namespace qx
