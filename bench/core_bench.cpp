/*
 * Times one frame of a thousand timers, once through TimerTask's own update and once through a
 * plain vector of callbacks that serves as the floor.
 */
#include <benchmark/benchmark.h>

#include "bench/frame_meter.h"
#include "core/services/timer_task.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

constexpr int kTimers = 1000;
constexpr float kInterval = 0.1f;

void TimersOurs(benchmark::State& state) {
  int fired = 0;
  for (int i = 0; i < kTimers; ++i) TimerTask::NewTimer(kInterval, -1, [&](int) { ++fired; });
  const auto host = Scenes::FindComponent<TimerTask>();
  Time::BeginFrame(0.02);
  FrameMeter meter(state);
  for (auto _ : state) meter.Measure([&] { host->Update(); });
  // The callbacks refer to the local fired, so they must be gone before it is.
  TimerTask::Clear();
}
BENCHMARK(TimersOurs)->Name("Timers/ours");

void TimersFloor(benchmark::State& state) {
  int fired = 0;
  std::vector<std::pair<float, std::function<void()>>> timers(kTimers, {0, [&] { ++fired; }});
  FrameMeter meter(state);
  for (auto _ : state) {
    meter.Measure([&] {
      for (auto& [elapsed, call] : timers) {
        // The remainder carries over, so the rate holds: at 0.02 a frame, a timer fires about
        // every fifth frame.
        for (elapsed += 0.02f; elapsed >= kInterval; elapsed -= kInterval) call();
      }
    });
  }
}
BENCHMARK(TimersFloor)->Name("Timers/floor");

}  // namespace
}  // namespace qx
