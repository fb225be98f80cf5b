/*
 * Runs the game manager frame by frame and checks the order of work in a frame, the measured frame
 * rate, console commands sent to a server and countdowns. The fixture starts the manager without a
 * network and with a wall clock that moves when a test changes `wall_clock`. Frame time, set
 * through `Step`, and wall time are thus independent of each other. The network test talks to a
 * gateway inside the test itself.
 */
#include "core/game_manager.h"

#include "core/debug/console_commands.h"
#include "core/debug/debug_console.h"
#include "core/log_subsystem.h"
#include "core/services/timer_subsystem.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_text.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "resources/sync_catalog.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"
#include "ui/ui_root_manager.h"
#include "units/kinds/world_unit.h"
#include "units/sync/sync_transforms_executor.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_manager.h"
#include "units/visual/world_unit_visual.h"

namespace qx {
namespace {

struct GameFrame : EngineTest {
  GameFrame() {
    // These settings and the clock are in place before the manager starts, so its start already
    // sees them.
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    Time::SetWallClock([this] { return wall_clock; });
    GameManager::StartGameManager();
  }
  ~GameFrame() override {
    // The clock function captures this fixture, so it must be replaced before the object is gone.
    Time::SetWallClock([] { return 0; });
  }
  int64_t wall_clock = 1'000'000;
};

TEST_F(GameFrame, SubsystemsRunBeforeTheUnitsWhichGetWholeMilliseconds) {
  // Local classes cannot use the function's ordinary variables, so the record of steps is static.
  static std::vector<std::string> steps;
  struct Watcher : WorldUnitVisual, ISyncTransformsEventReceiver {
    void OnUpdate(int delta) override { steps.push_back(fmt::format("units {}", delta)); }
    void OnSyncTransformsExecute() override { steps.push_back("physics"); }
    void Wake() {
      m_bValid = true;
      SetHasFrameStep(true);
    }
  };
  struct Bystander : Component {
    void Update() override { steps.push_back("component"); }
  };
  constexpr double kSeconds = 0.0169;
  // Units get a smoothed frame time, so it has to settle on 16.9 ms first. They then receive 16,
  // the whole milliseconds.
  Step(40, kSeconds);  // The smoothed delta settles.

  const auto watcher = std::make_shared<Watcher>();
  UnitBase* unit =
      UnitManager::Instance().CreateUnit("1", 1, UnitTypeDefine::WorldUnit, kZero, kZero, 0, nullptr);
  unit->InitWithVisual(watcher);
  TakeErrors();  // It has no model.
  watcher->Wake();
  SyncTransformsExecutor::RegistEventReceiver(*watcher);
  CreatePersistent<Bystander>("Bystander");
  GameManager::Manager()->Gate = 2;
  LogSubsystem::Log("queued");
  // With no time to run, this countdown fires in the next frame. Its checks show that by then
  // `Gate` has reached the sync controller and the queued log line has been written.
  GameManager::GetSubsystem<TimerSubsystem>()->RegisteTime(0, 0, [this] {
    EXPECT_EQ(UnitSyncController::s_fMoveSyncDistGate, 2);
    EXPECT_TRUE(WasLogged("queued"));
    steps.push_back("countdown");
  });

  Step(1, kSeconds);
  EXPECT_THAT(steps, ElementsAre("countdown", "units 16", "component", "physics"));
}

TEST_F(GameFrame, TheFrameRateIsMeasuredOverScaledTime) {
  Step(10, 0.025);
  // After 0.25 seconds there is no measurement yet, which reads as -1. After 45 frames, or 1.125
  // seconds, the rate is 1 / 0.025, so 40.
  EXPECT_EQ(GameManager::Manager()->GetCurrentGameFPS(), -1);
  Step(35, 0.025);
  // At scale 0 no scaled time passes, so these slow frames must not pull the rate down.
  Time::SetScale(0);
  Step(30, 0.1);
  EXPECT_EQ(GameManager::Manager()->GetCurrentGameFPS(), 40);
  EXPECT_NEAR(GameManager::AverageFPS(), 40.5f, 0.01f);
}

TEST_F(GameFrame, TheHudShowsTheFrameRateOnceItIsMeasured) {
  UIRootManager::InitUIRoot();
  SceneObject& hud = Catalogue::Require<Template>("GUI/Template/Hud.template.json")
                         ->Instantiate(UIRootManager::GetUIRoot()->Find("Camera/Canvas"));
  const UiText& label = *hud.Find("Top/Stats/Fps")->GetComponent<UiText>();
  Step(1, 0.025);
  EXPECT_EQ(label.text, "FPS:-1");
  Step(45, 0.025);
  EXPECT_EQ(label.text, "FPS:40");
}

TEST_F(GameFrame, ConsoleLinesReachTheServerAsGameMasterCommands) {
  TestGateway server;
  ConnectInfoCollection endpoints;
  endpoints.Add("127.0.0.1", server.port, 1);
  NetSubsystem& net = *GameManager::GetSubsystem<NetSubsystem>();
  net.Connect(endpoints);
  server.Accept();
  // The client counts as connected only after it has received the set-up packet; its gate packet
  // is read here so that the first packet read below is a command.
  server.Write(server.SetUpPacket(0, 0));
  ASSERT_EQ(server.Read().value().type, CMD_TYPE_GATE);
  ASSERT_TRUE(StepUntil([&] { return net.IsConnect(); }));

  // `kill` becomes a command because the server announced it, and its spelling is matched exactly,
  // so `Kill all` is not sent.
  DebugLogConsoleRegister::OnReceivedGMCmds({{"kill", "ends a life"}});
  for (const char* line : {"addItem 1001", "spawnUnit 3", "Kill all", "kill all", "transmit 1.5 2 -3"})
    DebugConsole::Execute(line);
  // Packets are read in the order they were sent, so an unwanted one for `spawnUnit` or `Kill all`
  // would show up as a mismatch. An item without a count is sent with 1.
  for (const char* sent : {"create_item 1001 1", "kill all", "map_transfer 1.5 2 -3"}) {
    const TestGateway::Packet packet = server.Read().value();
    EXPECT_EQ(std::pair(packet.type, packet.command), std::pair(52, 1));
    // The text starts after the first two bytes of the body.
    EXPECT_EQ(AsText(packet.body).substr(2), sent);
  }
}

TEST_F(GameFrame, CountdownsFollowAWallClockThatNeverGoesBack) {
  Step();
  TimerSubsystem& countdowns = *GameManager::GetSubsystem<TimerSubsystem>();
  EXPECT_EQ(countdowns.SystemName, "TimerSubsystem");
  bool fired = false;
  countdowns.RegisteTime(1, 10, [&] { fired = true; });
  // Moving on by 4 seconds leaves 6 of the 10. Moving back by 9 must not lengthen the wait, so it
  // still shows 6.
  for (const int change : {4000, -9000}) {
    wall_clock += change;
    Step();
    EXPECT_NEAR(countdowns.GetRemainTime(1), 6, 0.01f);
  }
  // The clock now stands 4 - 9 + 16 = 11 seconds after the start, past the 10 that were asked for.
  wall_clock += 16000;
  Step();
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace qx
