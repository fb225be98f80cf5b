#include "core/game_manager.h"

#include "core/services/timer_subsystem.h"
#include "engine/base/time.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct GameFrame : EngineTest {
  GameFrame() {
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    Time::SetWallClock([this] { return wall_clock; });
    GameManager::StartGameManager();
  }
  ~GameFrame() override {
    Time::SetWallClock([] { return 0; });
  }
  int64_t wall_clock = 1'000'000;
};

TEST_F(GameFrame, TheFrameRateIsMeasuredOverScaledTime) {
  Step(10, 0.025);
  EXPECT_EQ(GameManager::Manager()->GetCurrentGameFPS(), -1);
  Step(35, 0.025);
  Time::SetScale(0);
  Step(30, 0.1);
  EXPECT_EQ(GameManager::Manager()->GetCurrentGameFPS(), 40);
  EXPECT_NEAR(GameManager::AverageFPS(), 40.5f, 0.01f);
}

TEST_F(GameFrame, CountdownsFollowAWallClockThatNeverGoesBack) {
  Step();
  TimerSubsystem& countdowns = *GameManager::GetSubsystem<TimerSubsystem>();
  EXPECT_EQ(countdowns.SystemName, "TimerSubsystem");
  bool fired = false;
  countdowns.RegisteTime(1, 10, [&] { fired = true; });
  for (const int change : {4000, -9000}) {
    wall_clock += change;
    Step();
    EXPECT_NEAR(countdowns.GetRemainTime(1), 6, 0.01f);
  }
  wall_clock += 16000;
  Step();
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace qx
