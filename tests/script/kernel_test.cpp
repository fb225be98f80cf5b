/*
 * Runs the script kernel through start-up, restarts, errors, networking and scene switches, mostly
 * by means of small scripts that call `note` and whose notes are then compared. A test writes its
 * script files, starts the game, asks for a restart from within the scripts where it needs one,
 * and steps the frame in which that happens. A last group calls the functions offered to scripts,
 * and the file loader, without a game.
 */
#include <httplib.h>

#include "core/debug/debug_console.h"
#include "engine/lua/binder.h"
#include "engine/math/geometry.h"
#include "net/web/web_request.h"
#include "resources/sync_catalog.h"
#include "script/lua_loader.h"
#include "script/proxies/ui_proxies.h"
#include "tests/net/test_gateway.h"
#include "tests/support/game_test.h"

namespace qx {
namespace {

// `note(...)` keeps its lines outside the script state, so they outlast a restart.
class KernelTest : public GameTest {
 protected:
  // Registered before a game starts, so that the first state and those made by restarts all find
  // it.
  KernelTest() {
    lua::Module("").Static("note", [this](std::string line) { notes_.push_back(std::move(line)); });
  }
  std::vector<std::string> TakeNotes() { return std::exchange(notes_, {}); }

  std::vector<std::string> notes_;
};

TEST_F(KernelTest, StartUpRunsTheEntryThenTheModulesAndThenEntersTheGame) {
  for (const char* module : {"Scene/GameSceneProxy", "Network/NetworkProxy", "Network/WebRequestProxy",
                             "UI/Waiting/UIWaitingProxy", "UI/LuaUIInitializer"}) {
    // `require` passes a module its own name, so each stub notes the name it was loaded under,
    // with dots for slashes.
    WriteScript(fmt::format("{}.lua", module), "note(...)");
  }
  WriteScript("Common/LuaFrameUpdater.lua",
              "note(...) frames = 0 function LuaFrameUpdate(delta) frames = frames + 1 end");
  StartGame(R"(function Main() note("Main") end
               function SetIsOpenPoint(open) note("point " .. tostring(open)) end
               function SwitchSceneGameEntrance(target) note("enter " .. target) end)");
  EXPECT_THAT(notes_, ElementsAre("Main", "point true", "Scene.GameSceneProxy", "Network.NetworkProxy",
                                  "Network.WebRequestProxy", "UI.Waiting.UIWaitingProxy",
                                  "Common.LuaFrameUpdater", "UI.LuaUIInitializer", "enter 1"));
  Lua("frames = 0");
  Step(3);
  EXPECT_EQ(Lua("return frames"), "3");
}

TEST_F(KernelTest, TheScriptLoadIsLoggedFromTheFirstStartOn) {
  StartGame();
  EXPECT_TRUE(WasLogged("开始加载lua"));
  EXPECT_TRUE(WasLogged(fmt::format("lua加载完成：{}", SyncCatalog::LoadAllLuaAssets().size())));
}

TEST_F(KernelTest, AnErrorInMainIsLoggedAndTheGameStillStarts) {
  StartGame("function Main() error('no luck') end");
  EXPECT_THAT(TakeErrors(), testing::Contains("LuaException: main.lua:2: no luck"));
  EXPECT_TRUE(lua::ScriptError::occurred);
  EXPECT_TRUE(GameManager::Manager());
  Step(5);
  TakeErrors();
}

TEST_F(KernelTest, ARestartLoadsTheNewScriptsEvenIfTheOldOnesFailToQuit) {
  StartGame("function OnApplicationQuit() note('quit') error('clumsy') end");
  // Kept past the restart on purpose: it belongs to a state that will be gone, and must then
  // answer 0 instead of failing. The new state has its own proxy.
  const auto old_proxy = LuaKernel::GetProxy<LuaLanguageManagerProxy>();
  WriteMain("function Main() note('new') end function ConnectGameServerGameEntrance() note('connect') end");
  Lua("LuaKernelProxy.ResetLuaKernel(2, 0)");
  // ResetLuaKernel is called from the very state it replaces and merely asks; the swap comes with
  // the next frame. The old quit hook runs first, and its error must not stop the new Main. A
  // first argument of 2 ends in the connect entrance, where 1 leads to SwitchSceneGameEntrance.
  EXPECT_THAT(notes_, IsEmpty());
  Step();
  EXPECT_THAT(notes_, ElementsAre("quit", "new", "connect"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("clumsy")));
  EXPECT_EQ(old_proxy->GetLanguage(), 0u);
  EXPECT_EQ(LuaKernel::GetProxy<LuaLanguageManagerProxy>()->GetLanguage(), 10u);
}

TEST_F(KernelTest, ARestartWhoseScriptsFailToStartIsReportedAndEntersNothing) {
  StartGame("function SwitchSceneGameEntrance() note('entered') end");
  TakeNotes();
  const struct {
    const char* main;  // None makes no state at all.
    const char* error;
  } cases[] = {{"function Main() error('no luck') end function SwitchSceneGameEntrance() note('entered') end",
                "no luck"},
               {"function SwitchSceneGameEntrance() note('entered') end", "Main"},
               {nullptr, "catalogue"}};
  for (const auto& [main, error] : cases) {
    if (main) WriteScript("main.lua", main);
    SyncCatalog::s_Initialized = main != nullptr;
    // The second and third cases call this in the state that the failed restart before them left,
    // so a failed start must still leave one that can run scripts.
    Lua("LuaKernelProxy.ResetLuaKernel(1, 1)");
    Step();
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, Contains(HasSubstr(error)));
    EXPECT_THAT(errors, Contains(HasSubstr("did not restart")).Times(1)) << error;
    EXPECT_THAT(TakeNotes(), IsEmpty()) << error;
  }
}

TEST_F(KernelTest, AFrameTickThatFailsHoldsNoProxyPastTheFrame) {
  WriteScript("Common/LuaFrameUpdater.lua", "function LuaFrameUpdate() error('tripped') end");
  StartGame();
  TakeErrors();
  // A weak pointer watches without keeping the proxy alive. DestroyProxy gives up the kernel's own
  // hold, so the pointer has expired just when the failed tick has left no other.
  const std::weak_ptr<LuaUpdaterProxy> ticker = LuaKernel::GetProxy<LuaUpdaterProxy>();
  Step();
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("tripped")));
  LuaKernel::DestroyProxy<LuaUpdaterProxy>();
  EXPECT_TRUE(ticker.expired());
}

TEST_F(KernelTest, ConsoleCommandsOfTheOldScriptsMakeWayForTheNew) {
  // Main runs in both states and so adds the command twice. If the old entry stayed, one call of
  // "wave" could reach a closed state or leave a second note.
  StartGame(
      "function Main() DebugLogConsoleRegister.AddCommand('wave', '', function() note('waved') end) end");
  Lua("LuaKernelProxy.ResetLuaKernel(1, 1)");
  Step();
  DebugConsole::Execute("wave");
  EXPECT_THAT(notes_, ElementsAre("waved"));

  // Scripts that add none leave none behind.
  WriteMain("");
  Lua("LuaKernelProxy.ResetLuaKernel(1, 1)");
  Step();
  EXPECT_THAT(DebugConsole::Usages("wave"), IsEmpty());
}

TEST_F(KernelTest, WhatOldStatesLeftUnderWayDoesNoHarm) {
  static const auto keepsake = std::make_shared<Bounds>();
  lua::Module("").Static("keepsake", [] { return keepsake; });
  StartGame(R"(
    function SwitchSceneGameEntrance()
      kept = keepsake()
      TimerTask.NewTimer(0.5, -1, function() note("timer") end)
      coroutine.start(function() coroutine.wait(0.5) note("coroutine") end)
      LuaResourceLoader.LoadResource(TextAsset, "main", function() end, false, 0, -1)
      LuaWebRequest.ReqeustTextContent("http://127.0.0.1:1/", "", "id", 0)
    end)");
  const auto settle = [&] {
    return StepUntil([] { return !Scenes::FindComponent<Network::WebRequest>(); }, 0);
  };
  ASSERT_TRUE(settle());
  // Fifty restarts with steps of 0.001 seconds take 0.05 in all, far less than the 0.5 of the
  // timers, so none is due before its state is replaced. With the first start that makes 51
  // states, and only the last may note its timer and its coroutine.
  for (int i = 0; i < 50; ++i) {
    Lua("LuaKernelProxy.ResetLuaKernel(1, 1)");
    Step(1, 0.001);
  }
  ASSERT_TRUE(settle());
  Step(30);
  EXPECT_THAT(notes_, testing::UnorderedElementsAre("timer", "coroutine"));
  EXPECT_EQ(keepsake.use_count(), 2);  // This one, and the last state's.
}

TEST_F(KernelTest, AfterRestartsEachMessageReachesTheScriptsOnce) {
  WriteScript("Network/NetworkProxy.lua",
              "function OnReceivedByteMessage(type, id, body) note(type .. ' ' .. id .. ' ' .. #body) end");
  StartGame();
  // Three states have listened for messages once this is done. Were an old one still subscribed, a
  // message would be noted more than once.
  for (int i = 0; i < 2; ++i) {
    Lua("LuaKernelProxy.ResetLuaKernel(1, 1)");
    Step();
  }
  TestGateway gateway;
  Lua(
      fmt::format("local endpoints = ConnectInfoCollection.New() endpoints:Add('127.0.0.1', {}, 8) "
                  "LuaNetworkInterface.Connect(endpoints)",
                  gateway.port));
  gateway.Accept();
  gateway.Write(gateway.Frame(9, 1, AsBytes("pong")));
  ASSERT_TRUE(StepUntil([&] { return notes_.size() >= 2; }, 0));
  Step(3);
  // A note is type, id and body length: "pong" with type 9 and id 1 gives "9 1 4". The one of type
  // -1 before it does not come from the gateway's Write.
  EXPECT_THAT(notes_, ElementsAre(testing::StartsWith("-1 1 "), "9 1 4"));
}

TEST_F(KernelTest, WebRequestsReportUnderTheirOwnIdAndGoEvenIfTheScriptFails) {
  httplib::Server server;
  server.Get("/hello", [](const httplib::Request& in, httplib::Response& out) {
    out.body = "  hi " + in.get_param_value("to") + "\n";
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::jthread serving([&] { server.listen_after_bind(); });
  StartGame();
  Lua(fmt::format(R"(local Web, host = require("Network.WebRequestProxy"), "http://127.0.0.1:{}"
                     Web.Get(host .. "/hello", "to=ada", function(text) note(text) error("butterfingers") end)
                     Web.Get(host .. "/missing", "", function(text, problem) note(problem) end))",
                  port));
  // Not an ASSERT, which would leave the test before server.stop(): the jthread joins at the end
  // of the scope and would wait for listen_after_bind for good.
  EXPECT_TRUE(StepUntil([&] { return notes_.size() == 2; }));
  Step();
  server.stop();
  EXPECT_THAT(notes_, testing::UnorderedElementsAre("hi ada", "HTTP/1.1 404"));
  EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("butterfingers")));
  EXPECT_FALSE(Scenes::FindComponent<Network::WebRequest>());
}

TEST_F(KernelTest, ASwitchReportsTheLoadingSceneAndThenItsTarget) {
  StartGame();
  Lua(R"(local scenes = require("Scene.GameSceneProxy")
         scenes.started:Connect(function(...) note(table.concat({...}, " ")) end)
         scenes.finished:Connect(function(stage, ok) note(stage .. tostring(ok)) end)
         LuaGameSceneSwitcher.EnterArenaScene())");
  // Two stages with a start and a finish each make four notes, and the target must not start
  // before the loading scene has finished.
  ASSERT_TRUE(StepUntil([&] { return notes_.size() == 4; }));
  EXPECT_THAT(notes_, ElementsAre("1 SceneCore/LoadingScene 4", "1true", "2 Scenes/GameWorld/Gamemap/Game 4",
                                  "2true"));
}

using ScriptFunctionsTest = EngineTest;

TEST_F(ScriptFunctionsTest, BitsKeepTheKindOfTheirFirstOperand) {
  // Plain numbers work as signed 32-bit values: 1 shifted by 31 is the lowest of them, and a shift
  // by 32 counts as 0 and leaves 1. A 64-bit first operand sets the kind, so the top bit shifted
  // back by 63 gives 1 for UInt64 but -1 for Int64. randomI(3, 4.9) has to be 3, so 4 lies outside
  // its range. `select(2, pcall(...))` skips the false and yields the message.
  const std::pair<const char*, const char*> cases[] = {
      {"num_shl(1, 31)", "-2147483648"},
      {"num_shl(1, 32)", "1"},
      {"num_shr(-8, 1)", "-4"},
      {"num_and(0xFFFFFFFF, 255)", "255"},
      {"num_not(0)", "-1"},
      {"num_shr(num_shl(UInt64.New(1), 63), 63)", "1"},
      {"num_shr(num_shl(Int64.New(1), 63), 63)", "-1"},
      {"num_xor(UInt64.New(1), Int64.New(-1))", "18446744073709551614"},
      {"randomI(3, 4.9)", "3"},
      {"select(2, pcall(num_or, 1, Int64.New(1)))",
       "num_or: invalid arguments method: num_or，left and right argument different!"},
      {"select(2, pcall(num_shl, 1, Int64.New(1)))",
       "num_shl: invalid arguments method: num_shl，right argument type must be number!"},
      {"select(2, pcall(randomI))", "invalid arguments to method: randomI"},
      {"select(2, pcall(LuaIntIntDic.New, 1))", "invalid arguments to ctor method: LuaIntIntDic.New"}};
  for (const auto& [code, expected] : cases)
    EXPECT_EQ(RunScript(fmt::format("return {}", code)).ToText(), expected) << code;

  RunScript("LuaLog.LogW('a', nil, true, 3)");
  EXPECT_TRUE(WasLogged("a    nil    true    3\r\n"));
}

TEST_F(ScriptFunctionsTest, TheFileLoaderPrefersTheDataFolderAndSaysWhereItLooked) {
  UseContent({{"Resources/Lua/a.lua", "built in"}, {"Resources/Lua/b.lua", "built in"}});
  // Both places have a.lua, and the data folder's copy wins; b falls back to the built-in content.
  // The extension may be given or left out.
  WriteFile(LuaConst::luaResDir() + "/a.lua", "downloaded");
  LuaResLoader loader;
  EXPECT_EQ(loader.ReadFile("a"), "downloaded");
  EXPECT_EQ(loader.ReadFile("b.lua"), "built in");
  EXPECT_EQ(loader.ReadFile("x"), std::nullopt);
  EXPECT_EQ(loader.FindFileError("x.lua"),
            "\n\tno file './Resources/x.lua'\n\tno file '" + LuaConst::luaResDir() + "/x.lua'");
}

}  // namespace
}  // namespace qx
