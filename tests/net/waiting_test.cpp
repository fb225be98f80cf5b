/*
 * Checks the waiting overlay over a real loopback connection. The fixture has Lua turn the proxy's
 * signals into words in one string, registers the waits and connects the network to the gateway. A
 * test then sends requests or replies, moves time on with Wait, and reads and empties the string
 * with TakeCalls, so an expectation covers just what happened since the one before.
 */
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "net/waiting_manager.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// Requests (20, 1) and (20, 2) time out after 2 s. The reply (20, 11) answers the first, and a lost
// connection ends all waits.
class Waiting : public EngineTest, public IReceivedByteMessageEventReceiver {
 protected:
  Waiting() {
    SyncCatalog::s_Initialized = true;
    LuaKernel::InitKernel();
    Run(R"(
      calls = ""
      for name, signal in pairs(require("UI.Waiting.UIWaitingProxy")) do
        signal:Connect(function(text) calls = calls .. (name == "timedOut" and text or name) .. " " end)
      end
      WaitingManager.EnableHostNetworkTrigger(true)
      WaitingManager.AddHideLoadingCondition(20, 11, WaitingManager.AddShowWaitingConditionWithTimeOut(20, 1, 0, 2, "first"))
      WaitingManager.AddShowWaitingConditionWithTimeOut(20, 2, 0, 2, "second")
      WaitingManager.AddResetLoadingCondition(-1, 3))");
    net_.AddByteMessageReceiver(*this);
    ConnectInfoCollection endpoints;
    endpoints.Add("127.0.0.1", gateway_.port, 8);
    net_.Connect(endpoints);
    gateway_.Accept();
    AwaitRecord();
  }

  static lua::Value Run(const char* code) { return LuaKernel::GetMainState()->Run(code); }
  static std::string TakeCalls() { return Run("local all = calls calls = '' return all").As<std::string>(); }
  void OnReceivedByteMessage(const ReceivedMessageInfo&) override { received_ = true; }
  // Clears the flag as it succeeds, so the next call needs a record of its own. Wait does not
  // update the network, so what the gateway sends is taken in here.
  void AwaitRecord() {
    EXPECT_TRUE(StepUntil([&] { return net_.Update(), std::exchange(received_, false); }, 0));
  }
  static void Wait(int quarter_seconds) {
    for (int i = 0; i < quarter_seconds; ++i) Step(1, 0.25), WaitingManager::Update();
  }

  TestGateway gateway_;
  NetSubsystem net_;
  bool received_ = false;
};

TEST_F(Waiting, AReplyHidesTheOverlayEvenInTheLastFrame) {
  net_.SendMessage(20, 1);
  // Seven quarters make 1.75 s, one step short of the limit of 2 s.
  Wait(7);
  EXPECT_EQ(TakeCalls(), "shown ");
  gateway_.Write(gateway_.Frame(20, 11));
  AwaitRecord();
  Wait(20);
  EXPECT_EQ(TakeCalls(), "hidden ");
}

TEST_F(Waiting, SilenceGivesOneDialogAndRepeatingARequestDoesNotDelayIt) {
  net_.SendMessage(20, 1);
  net_.SendMessage(20, 2);
  Wait(7);
  // Had this restarted the timer, it would run out at 3.75 s. The dialog comes at 2 s, one quarter
  // from now.
  net_.SendMessage(20, 1);
  EXPECT_EQ(TakeCalls(), "shown shown ");
  Wait(1);
  EXPECT_EQ(TakeCalls(), "first hidden ");
  Wait(20);
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(Waiting, TheOverlayStaysForTheLastRequestUntilAReset) {
  net_.SendMessage(20, 1);
  net_.SendMessage(20, 2);
  gateway_.Write(gateway_.Frame(20, 11));
  AwaitRecord();
  // The second request is still waiting, so the overlay must not hide yet.
  Wait(1);
  EXPECT_EQ(TakeCalls(), "shown shown ");
  gateway_.Close();
  AwaitRecord();
  Wait(20);
  EXPECT_EQ(TakeCalls(), "hidden ");
}

}  // namespace
}  // namespace qx
