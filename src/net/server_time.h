#pragma once

#include "engine/scene/component.h"

namespace qx {

// Estimates how far the client's clock is ahead of the server's, in milliseconds.
class ServerTimeAdjuster {
 public:
  static constexpr int ADJUST_CYCLE_COUNT = 10;

  ServerTimeAdjuster();

  void Tick(float milliseconds) { base_time_ += static_cast<double>(milliseconds); }
  // Each answer weighs as much as all the earlier ones together.
  void OnTimeAdjust(int64_t server_stamp, int64_t client_stamp);
  void TimeAdjust() { steps_left_ = std::max(steps_left_ - 1, 0); }
  void StartTimeAdjust() { steps_left_ = ADJUST_CYCLE_COUNT - 1; }
  // Despite its name, true outside a period of adjustment.
  bool IsAdjusting() const { return steps_left_ == 0; }

  int64_t GetSelfServerTime() const;
  // How old the stamp is; 0 while IsAdjusting, or if it is too far off to be believed.
  int64_t GetServerDeltaTime(int64_t other_server_stamp) const;

 private:
  double base_time_;  // Since the start of 2021, in local time.
  int64_t offset_ = 0;
  int steps_left_ = 0;
};

// A server time in seconds that the scripts set, and that runs on in real time.
class ServerTimeManager : public Component {
 public:
  static ServerTimeManager& Instance();

  void SetServerTime(double server_time, double day_cycle = 0);
  // 0 until it is set.
  double GetServerTime() const { return server_time_; }

  void Update() override;

 private:
  double server_time_ = 0, last_real_time_ = 0;
};

}  // namespace qx
