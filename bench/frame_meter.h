#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "tests/support/allocations.h"

namespace qx {

// Reports the counters `allocs` (heap allocations per frame) and `worst_ms` (the longest frame, in this
// thread's CPU time) for the frames that it measures. Warm up before using it.
class FrameMeter {
 public:
  explicit FrameMeter(benchmark::State& state) : state_(state) {}
  ~FrameMeter() {
    state_.counters["allocs"] = static_cast<double>(allocations_) / std::max(frames_, 1);
    state_.counters["worst_ms"] = worst_;
  }

  template <class Frame>
  void Measure(Frame frame) {
    const double start = ThreadMilliseconds();
    allocations_ += AllocationsIn(frame);
    worst_ = std::max(worst_, ThreadMilliseconds() - start);
    ++frames_;
  }

 private:
  static double ThreadMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  benchmark::State& state_;
  uint64_t allocations_ = 0;
  double worst_ = 0;
  int frames_ = 0;
};

}  // namespace qx
