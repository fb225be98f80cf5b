#pragma once

#include "movement/control_define.h"

namespace qx {

// A movement order that waits for the next logic step.
struct InputOrderInfo {
  bool IsValid() const { return GameFrame != 0; }
  // Along the unit's forward axis, and along its right axis.
  bool IsZ() const { return Order >= ControlEvent::ForwardBegin && Order <= ControlEvent::BackwardEnd; }
  bool IsX() const { return Order >= ControlEvent::ShiftLeftBegin && Order <= ControlEvent::ShiftRightEnd; }
  // An order that ends a movement has no speed.
  void CheckGear() {
    using enum ControlEvent;
    if (Order == ForwardEnd || Order == BackwardEnd || Order == ShiftLeftEnd || Order == ShiftRightEnd)
      Gear = 0;
  }

  ControlEvent Order = ControlEvent::None;
  uint32_t Gear = 0;       // Percent of full speed.
  uint64_t GameFrame = 0;  // When it was given.
};

}  // namespace qx
