/*
 * Converts real time into numbered game frames and lets each unit's executor follow that count.
 * Tick must run first in an engine frame, since it moves the shared clock that the executors
 * compare themselves with. Time too short for a whole frame is carried over to the next Tick.
 */
#include "units/sync/frame_clock.h"

#include "core/log_subsystem.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "net/server_time.h"
#include "units/sync/unit_sync_controller.h"

namespace qx {
namespace {

constexpr float kDebugDeltaMilliseconds = 33;
// An executor further ahead of the clock than this is taken to have been put there on purpose.
constexpr uint64_t kLongestReportedLead = 100;

}  // namespace

EventSyncFrameCounter& EventSyncFrameCounter::Instance() {
  // Allocated and never deleted, so the clock stays usable while other static objects are
  // destroyed at exit.
  static EventSyncFrameCounter& clock = *new EventSyncFrameCounter;
  return clock;
}

EventSyncFrameCounter::EventSyncFrameCounter()
    : m_rTimeAdjuster(std::make_unique<ServerTimeAdjuster>()), m_rLastDtDateTime(Time::Real()) {}

void EventSyncFrameCounter::Tick() {
  // Without a target rate, the last frame length stays.
  if (const int rate = Time::TargetFrameRate(); rate > 0)
    m_iFrameLength = std::max(1000 * kTicksPerMillisecond / rate, 1);

  const double now = Time::Real();
  const auto measured = static_cast<float>((now - std::exchange(m_rLastDtDateTime, now)) * 1000);
  const float elapsed = UnitSyncController::s_bUseDebugDeltaTime ? kDebugDeltaMilliseconds : measured;
  m_rTimeAdjuster->Tick(elapsed);

  // Summed in 64 bits and then capped, so a very long pause cannot overflow the int.
  const int64_t sum = int64_t{m_iTickTime} + TruncateToInt(elapsed * kTicksPerMillisecond);
  m_iTickTime = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
  if (m_iTickTime < 0) return;
  // At a target rate of 30 a frame is 10000 / 30 = 333 ticks. An elapsed 50 ms is 500 ticks: one
  // frame passes and 167 ticks remain.
  m_iTimeFrameCount += m_iTickTime / m_iFrameLength;
  m_iTickTime %= m_iFrameLength;

  // Counted in game frames: 30000 / 33 = 909. Above a rate of 1000 the length in whole
  // milliseconds is 0, hence the guard against dividing by it.
  const uint64_t period = FrameLength() > 0 ? TIME_ADJUST_GATE / FrameLength() : 0;
  if ((period > 0 ? m_iTimeFrameCount % period : m_iTimeFrameCount) == 0) StartTimeAdjust();
}

int EventSyncFrameCounter::GetDeltaFrame(int64_t server_stamp) const {
  return FrameLength() > 0
             ? static_cast<int>(m_rTimeAdjuster->GetServerDeltaTime(server_stamp) / FrameLength())
             : 0;
}

int64_t EventSyncFrameCounter::GetSelfServerTime() const { return m_rTimeAdjuster->GetSelfServerTime(); }

void EventSyncFrameCounter::OnReceiveTimeAdjust(int64_t server_stamp, int64_t client_stamp) {
  m_rTimeAdjuster->OnTimeAdjust(server_stamp, client_stamp);
}

void EventSyncFrameCounter::StartTimeAdjust() { m_rTimeAdjuster->StartTimeAdjust(); }

// The frame length and the time of the last Tick are kept, and executors keep their own frame
// numbers.
void EventSyncFrameCounter::Reset() {
  m_iTimeFrameCount = m_iSeverFrameCount = 0;
  m_iTickTime = 0;
}

uint64_t FrameExcutor::Excute(bool all) {
  const uint64_t clock = EventSyncFrameCounter::Instance().GameFrame();
  if (clock == m_iTimeFrameCount) return 0;
  // The subtraction is unsigned. An executor behind the clock wraps to a huge number and is not
  // reported; only a lead of 1 to 100 frames is.
  if (m_iTimeFrameCount - clock <= kLongestReportedLead) {
    LogSubsystem::LogError(" Error FrameExcutor Excute() deltaFrame < 0 curMaxFrame{} curFrame {}", clock,
                           m_iTimeFrameCount);
  }
  const uint64_t frames = all ? clock - m_iTimeFrameCount : 1;
  m_iTimeFrameCount += frames;
  return frames;
}

}  // namespace qx
