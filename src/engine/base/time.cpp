/*
 * Advances the game's clocks once a frame and hands out the fixed steps that fall due. The frame
 * loop calls BeginFrame, then NextFixedStep until it returns false. FollowRealClock sets
 * `real_start`; without it frames count as stepped, and Real() stands still within a frame.
 */
#include "engine/base/time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds. After a longer stall the game slows down instead of simulating it all in one leap.
constexpr double kLongestRealFrame = 1.0 / 3;
// The share of the newest frame in the smoothed delta.
constexpr float kSmoothing = 0.2f;
constexpr double kFixedStep = 0.02;

std::optional<Clock::time_point> real_start;
std::function<int64_t()> wall_clock;
// This frame's scaled delta, kept so that NextFixedStep can put it back after the steps.
float frame_delta = 0;
// Counted whole and multiplied by the step, so no rounding error builds up over a long run.
int64_t fixed_steps = 0;

std::tm LocalParts(int64_t unix_milliseconds) {
  const std::time_t seconds = unix_milliseconds / 1000;
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

}  // namespace

double Time::Real() {
  return real_start ? std::chrono::duration<double>(Clock::now() - *real_start).count() : unscaled_now_;
}

// Negative scales and NaN fail the comparison and become 0, which halts scaled time.
void Time::SetScale(float scale) { scale_ = scale > 0 ? std::min(scale, 100.0f) : 0; }

int64_t Time::UnixMilliseconds() {
  if (wall_clock) return wall_clock();
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

int64_t Time::LocalMilliseconds() {
  const int64_t now = UnixMilliseconds();
  return now + LocalParts(now).tm_gmtoff * 1000;
}

CalendarTime Time::LocalCalendar() {
  const int64_t now = UnixMilliseconds();
  const std::tm t = LocalParts(now);
  return {
      t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(now % 1000)};
}

void Time::SetWallClock(std::function<int64_t()> unix_milliseconds) {
  wall_clock = std::move(unix_milliseconds);
}

void Time::FollowRealClock() { real_start = Clock::now(); }

void Time::BeginFrame(double seconds) {
  // Only scaled time is capped: after a stall of 1 s at scale 1, `now_` gains a third of a second
  // and `unscaled_now_` the whole one.
  const double scaled =
      (real_start ? std::min(seconds, kLongestRealFrame) : seconds) * static_cast<double>(scale_);
  delta_ = frame_delta = static_cast<float>(scaled);
  unscaled_delta_ = static_cast<float>(seconds);
  smooth_delta_ = frame_count_ == 0 ? delta_ : smooth_delta_ + (delta_ - smooth_delta_) * kSmoothing;
  now_ += scaled;
  unscaled_now_ += seconds;
  ++frame_count_;
}

bool Time::NextFixedStep() {
  constexpr double kRoundingSlack = 1e-9;
  // With `now_` at 0.05, steps 0.02 and 0.04 run and the rest waits for later frames. The slack
  // admits a step when summed deltas land a hair short of it.
  const bool due = static_cast<double>(fixed_steps + 1) * kFixedStep <= now_ + kRoundingSlack;
  fixed_steps += due;
  delta_ = due ? kFixedDelta : frame_delta;
  return due;
}

}  // namespace qx
