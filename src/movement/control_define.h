#pragma once

namespace qx {

struct ControlDefine {
// clang-format off
// The orders of movement and climbing. The numbers go over the wire.
#define QX_CONTROL_EVENTS(X) \
  X(None) X(ForwardBegin) X(ForwardEnd) X(BackwardBegin) X(BackwardEnd) \
  X(ShiftLeftBegin) X(ShiftLeftEnd) X(ShiftRightBegin) X(ShiftRightEnd) \
  X(JumpBegin) X(JumpPre) X(JumpDuring) X(JumpOver) \
  X(LeftBegin) X(LeftEnd) X(RightBegin) X(RightEnd) X(OriBegin) X(OriChanging) X(OriEnd) \
  X(FallBegin) X(FallOver) \
  X(ClimbPrepareTakeOn) X(ClimbTakeOnOver) X(ClimbUp) X(ClimbDown) X(ClimbLeft) X(ClimbRight) \
  X(ClimbPrepareTakeOff) X(ClimbTakeOffOver) X(ClimbPause) \
  X(ClimbBreakBegin) X(ClimbBreakProcess) X(ClimbBreakOver) X(Count)
  // clang-format on

  enum class ControlEvent {
#define QX_ENUMERATOR(name) name,
    QX_CONTROL_EVENTS(QX_ENUMERATOR)
#undef QX_ENUMERATOR
  };
};

using ControlEvent = ControlDefine::ControlEvent;

}  // namespace qx
