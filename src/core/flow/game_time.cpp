/*
 * Keeps the game's clock and frame-rate figures in file-level variables that the static getters
 * read. UpdateGameTime refreshes the clock and frame lengths, UpdateFps averages the rate over
 * short windows, and CountFrames separately measures a whole number about once a second.
 */
#include "core/game_manager.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"

namespace qx {
namespace {

constexpr float kFpsWindowSeconds = 0.1f;

// A mean that is built up one sample at a time.
struct Mean {
  float Add(float sample) { return (sum += sample) / static_cast<float>(++count); }
  float sum = 0;
  int count = 0;
};

float real_time = -1, system_delta = 0, smooth_delta = 0;
float fps = 0, average_fps = 0, window_left = 0;
Mean frames_of_window, windows;

}  // namespace

float GameManager::RealtimeSinceStartup() {
  // real_time starts at -1, so the engine's clock answers until UpdateGameTime has run.
  return real_time > 0 ? real_time : static_cast<float>(Time::Real());
}
float GameManager::RealDeltaTime() { return smooth_delta; }
float GameManager::SystemDeltaTime() { return system_delta; }
float GameManager::FPS() { return fps + 0.5f; }
float GameManager::AverageFPS() { return average_fps + 0.5f; }

void GameManager::UpdateGameTime() {
  // It takes over from the engine's clock where that stands.
  static const int64_t start = Time::UnixMilliseconds() - TruncateToInt<int64_t>(Time::Real() * 1000);
  // Here start is the wall time at the engine's zero: 12500 ms past it gives 12.5. The max holds
  // the value still if the device's clock is set back.
  real_time = std::max(real_time, static_cast<float>(Time::UnixMilliseconds() - start) / 1000);
  system_delta = Time::Delta();
  smooth_delta = Time::SmoothDelta();
}

float GameManager::GetTimeLapses() {
  static double previous = 0;
  const double now = Time::Real();
  return static_cast<float>((now - std::exchange(previous, now)) * 1000);
}

void GameManager::UpdateFps() {
  // A frame without length has no rate, and would spoil the average for good.
  if (Time::Delta() <= 0) return;
  const float window_mean = frames_of_window.Add(Time::Scale() / Time::Delta());
  window_left -= Time::Delta();
  // window_left starts at 0, so the very first frame closes a window. After that, frames of 0.03 s
  // leave 0.07, 0.04, 0.01 and -0.02, and the fourth closes it.
  if (window_left >= 0) return;
  fps = window_mean;
  average_fps = windows.Add(fps);
  frames_of_window = {};
  window_left = kFpsWindowSeconds;
}

void GameManager::ResetFpsUpdate() {
  frames_of_window = windows = {};
  fps = average_fps = Time::Delta() > 0 ? 1 / Time::Delta() : 0;
}

Routine GameManager::CountFrames() {
  while (true) {
    const double start = Time::UnscaledNow();
    const int first_frame = Time::FrameCount();
    co_await WaitSeconds{1};
    // The wait may overrun, so the count is divided by the time that really passed. Adding 0.5
    // before the floor rounds to nearest: 60 frames in 1.008 s are 59.52, which gives 60.
    CachedFPS = FloorToInt((Time::FrameCount() - first_frame) / (Time::UnscaledNow() - start) + 0.5);
  }
}

}  // namespace qx
