/*
 * Ties the text of each movement order to its value for the engine's reflection, through a macro
 * that lives only as long as the list.
 */
#include "movement/control_define.h"

#include "engine/reflection/declare.h"

namespace qx {

// clang-format off
#define NAMED(name) {#name, ControlEvent::name}
// Count is left out because it marks the end of the range and is no order. NAMED(JumpPre) gives
// {"JumpPre", ControlEvent::JumpPre}, so text and value cannot drift apart.
QX_ENUM(ControlEvent,
        NAMED(None), NAMED(ForwardBegin), NAMED(ForwardEnd), NAMED(BackwardBegin),
        NAMED(BackwardEnd), NAMED(ShiftLeftBegin), NAMED(ShiftLeftEnd), NAMED(ShiftRightBegin),
        NAMED(ShiftRightEnd), NAMED(JumpBegin), NAMED(JumpPre), NAMED(JumpDuring),
        NAMED(JumpOver), NAMED(LeftBegin), NAMED(LeftEnd), NAMED(RightBegin),
        NAMED(RightEnd), NAMED(OriBegin), NAMED(OriChanging), NAMED(OriEnd),
        NAMED(FallBegin), NAMED(FallOver), NAMED(ClimbPrepareTakeOn), NAMED(ClimbTakeOnOver),
        NAMED(ClimbUp), NAMED(ClimbDown), NAMED(ClimbLeft), NAMED(ClimbRight),
        NAMED(ClimbPrepareTakeOff), NAMED(ClimbTakeOffOver), NAMED(ClimbPause), NAMED(ClimbBreakBegin),
        NAMED(ClimbBreakProcess), NAMED(ClimbBreakOver));
#undef NAMED
// clang-format on

}  // namespace qx
