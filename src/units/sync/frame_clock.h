#pragma once

namespace qx {

class ServerTimeAdjuster;

// Turns elapsed time into game frames, whose length follows the target frame rate, and keeps the client's
// estimate of the server's time.
class EventSyncFrameCounter {
 public:
  static constexpr int TIME_ADJUST_GATE = 30000;  // Milliseconds between time adjustments.

  static EventSyncFrameCounter& Instance();

  // Once in each engine frame, before the units are updated. Any number of game frames may pass.
  void Tick();
  uint64_t GameFrame() const { return m_iTimeFrameCount; }
  // In whole milliseconds.
  int FrameLength() const { return m_iFrameLength / kTicksPerMillisecond; }

  // Stamps are milliseconds of server time.
  int GetDeltaFrame(int64_t server_stamp) const;
  int64_t GetSelfServerTime() const;
  void OnReceiveTimeAdjust(int64_t server_stamp, int64_t client_stamp);
  void StartTimeAdjust();

  // The server's frame number does not steer the clock.
  void SyncServerFrameCount(uint64_t /*server_frame*/) { m_iSeverFrameCount = m_iTimeFrameCount; }
  void Reset();

 private:
  static constexpr int kTicksPerMillisecond = 10;

  EventSyncFrameCounter();

  uint64_t m_iTimeFrameCount = 0, m_iSeverFrameCount = 0;
  int m_iTickTime = 0, m_iFrameLength = 300;  // Both in ticks.
  std::unique_ptr<ServerTimeAdjuster> m_rTimeAdjuster;
  double m_rLastDtDateTime;
};

// One unit's place on the clock: the last game frame that it has run.
class FrameExcutor {
 public:
  uint64_t ExcuteFrame() const { return m_iTimeFrameCount; }

  void Init() { m_iTimeFrameCount = EventSyncFrameCounter::Instance().GameFrame(); }
  void Reset() { m_iTimeFrameCount = 0; }
  void OnFrameCounterRecover(uint64_t frame) { m_iTimeFrameCount = frame; }

  bool CanExcute() const { return EventSyncFrameCounter::Instance().GameFrame() != m_iTimeFrameCount; }
  // Catches up with the clock, or goes on by one frame. Gives the number of frames.
  uint64_t Excute(bool all);

 private:
  uint64_t m_iTimeFrameCount = 0;
};

}  // namespace qx
