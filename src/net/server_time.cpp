/*
 * Keeps two separate clocks: an estimate of the offset between client and server from pairs of
 * stamps, and a server time that scripts set and each frame carries on.
 */
#include "net/server_time.h"

#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

constexpr int64_t kStartOf2021 = 1'609'459'200'000;  // Milliseconds since 1970.
constexpr int64_t kMaxBelievableDelta = 500;         // Milliseconds.

}  // namespace

ServerTimeAdjuster::ServerTimeAdjuster()
    : base_time_(static_cast<double>(Time::LocalMilliseconds() - kStartOf2021)) {}

void ServerTimeAdjuster::OnTimeAdjust(int64_t server_stamp, int64_t client_stamp) {
  if (server_stamp != 0 && client_stamp != 0) {
    const int64_t sample = client_stamp - server_stamp;
    // An offset of 0 counts as not yet measured, so the first sample is taken whole. After that,
    // an offset of 100 and a sample of 60 give 80.
    offset_ = offset_ == 0 ? sample : (offset_ + sample) / 2;
  }
  TimeAdjust();
}

int64_t ServerTimeAdjuster::GetSelfServerTime() const { return TruncateToInt<int64_t>(base_time_) - offset_; }

int64_t ServerTimeAdjuster::GetServerDeltaTime(int64_t other_server_stamp) const {
  const int64_t delta = GetSelfServerTime() - other_server_stamp;
  // A delta of 500 still counts, 501 gives 0.
  return IsAdjusting() || delta > kMaxBelievableDelta || delta < -kMaxBelievableDelta ? 0 : delta;
}

ServerTimeManager& ServerTimeManager::Instance() {
  static Handle<ServerTimeManager> instance;
  if (!instance) instance = CreatePersistent<ServerTimeManager>("_ServerTimeManager_");
  return *instance;
}

void ServerTimeManager::SetServerTime(double server_time, double /*day_cycle*/) {
  server_time_ = server_time;
  // Without this, the next Update would also add the time from before the call.
  last_real_time_ = Time::Real();
}

void ServerTimeManager::Update() {
  if (server_time_ <= 0) return;
  const double now = Time::Real();
  server_time_ += now - std::exchange(last_real_time_, now);
}

}  // namespace qx
