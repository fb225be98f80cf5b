#pragma once

namespace qx {

struct ControlDefine {
  // Movement orders. Their numbers travel in sync messages.
  // clang-format off
  enum class ControlEvent {
    None,
    ForwardBegin, ForwardEnd, BackwardBegin, BackwardEnd,
    ShiftLeftBegin, ShiftLeftEnd, ShiftRightBegin, ShiftRightEnd,
    JumpBegin, JumpPre, JumpDuring, JumpOver,
    LeftBegin, LeftEnd, RightBegin, RightEnd,
    OriBegin, OriChanging, OriEnd,
    FallBegin, FallOver,
    ClimbPrepareTakeOn, ClimbTakeOnOver, ClimbUp, ClimbDown, ClimbLeft, ClimbRight,
    ClimbPrepareTakeOff, ClimbTakeOffOver, ClimbPause, ClimbBreakBegin, ClimbBreakProcess, ClimbBreakOver,
    Count,
  };
  // clang-format on
};

using ControlEvent = ControlDefine::ControlEvent;

}  // namespace qx
