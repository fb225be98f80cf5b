#include <httplib.h>

#include "core/game_manager.h"
#include "engine/base/time.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct Launcher : EngineTest {
  Launcher() {
    server.Get("/launcher", [this](const httplib::Request& request, httplib::Response& response) {
      EXPECT_EQ(request.get_param_value("version"), "1.8.5");
      response.status = reply ? 200 : 500;
      if (reply) response.set_content(reply.load(), "application/json");
      ++requests;
    });
    Device::Set("launcher", fmt::format("127.0.0.1:{}", server.bind_to_any_port("127.0.0.1")));
    thread = std::jthread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~Launcher() override { server.stop(); }

  httplib::Server server;
  std::atomic<const char*> reply = nullptr;
  std::atomic<int> requests = 0;
  std::jthread thread;
};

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
