/*
 * Runs the start-up update against a local HTTP server and checks the query it sends, its retries,
 * the dialog after them and how it takes good and bad replies. The server thread and the test
 * thread share the atomics reply and requests. While reply is null the server answers 500, so a
 * test picks the outcome by setting it before the next request.
 */
#include <httplib.h>

#include "core/game_manager.h"
#include "engine/canvas/ui_controls.h"
#include "engine/scene/scene.h"
#include "net/web/web_request.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct Launcher : EngineTest {
  // Put into the query unescaped, the & and # would cut this value short.
  static constexpr const char* kAwkwardName = "a&version=2 #%";

  Launcher() {
    Device::Set("package", kAwkwardName);
    SyncCatalog::s_Initialized = true;
    server.Get("/launcher", [this](const httplib::Request& request, httplib::Response& response) {
      EXPECT_EQ(request.get_param_value("version"), "1.8.5");
      EXPECT_EQ(request.get_param_value("packagename"), kAwkwardName);
      response.status = reply ? 200 : 500;
      if (reply) response.set_content(reply.load(), "application/json");
      ++requests;
    });
    server.set_keep_alive_max_count(1);
    Device::Set("launcher", fmt::format("127.0.0.1:{}", server.bind_to_any_port("127.0.0.1")));
    thread = std::jthread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  // Stopping makes listen_after_bind return. The thread is declared last, so it is destroyed and
  // joined first, while the server and the atomics its handler uses still exist.
  ~Launcher() override { server.stop(); }

  httplib::Server server;
  std::atomic<const char*> reply = nullptr;
  std::atomic<int> requests = 0;
  std::jthread thread;
};

TEST_F(Launcher, FifteenFailedRoundsEndInADialogWhoseButtonTriesAgain) {
  struct Screens : ICDNEventDispatcher {
    void ShowWaitUI(bool, E_CDNErrorLogCode) override { ++waits; }
    int waits = 0;
  };
  GameManager::StartGameManager();
  const auto screens = std::make_shared<Screens>();
  CDNEventManager::RegisteCDNEventHandler(screens);

  // Game time stands still while requests are under way, so only the pauses count.
  for (int round = 1; round < 15; ++round) {
    // The handler counts a request before the client has its answer, so the wait also needs the
    // WebRequest gone. Six requests make a round: 84 after round 14, 90 after the last.
    ASSERT_TRUE(
        StepUntil([&] { return requests == 6 * round && !Scenes::FindComponent<Network::WebRequest>(); }, 0));
    EXPECT_EQ(screens->waits, round - 1);
    // 0.2 + 17 * 0.1 gives 1.9 s without a request; 0.11 more makes 2.01 s and lets the next round
    // begin.
    Step(1, 0.2);
    Step(17, 0.1);
    EXPECT_FALSE(Scenes::FindComponent<Network::WebRequest>());
    Step(1, 0.11);
  }
  ASSERT_TRUE(StepUntil([] { return !!Scenes::FindComponent<UiButton>(); }));
  EXPECT_EQ(requests, 90);

  reply = R"({"Param": {"open_debug": "1"}})";
  Scenes::FindComponent<UiButton>()->on_click();
  EXPECT_TRUE(StepUntil([] { return GameManager::Manager()->IsOpenDebug; }));
  TakeErrors();  // Each failed request is logged.
}

TEST_F(Launcher, ANumberSwitchesDebuggingOnAndAnUnusableReplyEndsTheUpdate) {
  reply = R"({"Param": {"open_debug": 1}})";
  GameManager::StartGameManager();
  ASSERT_TRUE(StepUntil([] { return GameManager::Manager()->IsOpenDebug; }));
  reply = "<html>";
  GameManager::Manager()->StartUpdate();
  EXPECT_TRUE(StepUntil([&] {
    return requests == 2 && CDNUpdateStater::CDNUpdateData()->UpdateState() == E_CDNUpdateStage::None;
  }));
}

}  // namespace
}  // namespace qx
