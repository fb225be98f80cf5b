#pragma once

#include <cstdint>

#include "engine/base/callback.h"

namespace qx {

// Calls that run once after a delay in scaled seconds: in order of their time, after the frame's routines,
// and never in the pass that scheduled them.
class Scheduler {
 public:
  using Id = uint64_t;

  static Id After(float seconds, Callback<void()> call);
  // Harmless for a call that has run, and for 0.
  static void Cancel(Id id);

  static void RunDue();
};

}  // namespace qx
