#pragma once

#include <cstdint>
#include <functional>

namespace qx {

struct CalendarTime {
  int year, month, day;  // Month and day count from 1.
  int hour, minute, second, millisecond;
};

// The engine's clocks, in seconds unless a name says otherwise.
class Time {
 public:
  // The length of this frame, multiplied by the time scale. Inside a fixed step it is the step's length.
  static float Delta() { return delta_; }
  static float UnscaledDelta() { return unscaled_delta_; }
  static float SmoothDelta() { return smooth_delta_; }
  static constexpr float kFixedDelta = 0.02f;

  // The sum of all deltas so far; the same throughout a frame.
  static double Now() { return now_; }
  static double UnscaledNow() { return unscaled_now_; }
  // Since start-up, unscaled. It runs on during a frame, unless frames are stepped.
  static double Real();
  // 1 in the first frame.
  static int FrameCount() { return frame_count_; }

  static float Scale() { return scale_; }
  static void SetScale(float scale);
  // Frames a second that the host paces itself to; 0 or less leaves that to the host.
  static int TargetFrameRate() { return target_frame_rate_; }
  static void SetTargetFrameRate(int rate) { target_frame_rate_ = rate; }

  // The wall clock: since 1970 in UTC, the same shifted by the local time zone, and the local date.
  static int64_t UnixMilliseconds();
  static int64_t LocalMilliseconds();
  static CalendarTime LocalCalendar();
  static void SetWallClock(std::function<int64_t()> unix_milliseconds);

  // For the host and the frame loop.
  static void FollowRealClock();
  static void BeginFrame(double seconds);
  // True while another fixed step is due in this frame.
  static bool NextFixedStep();

 private:
  static inline float delta_ = 0, unscaled_delta_ = 0, smooth_delta_ = 0, scale_ = 1;
  static inline double now_ = 0, unscaled_now_ = 0;
  static inline int frame_count_ = 0, target_frame_rate_ = -1;
};

}  // namespace qx
