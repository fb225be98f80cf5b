/*
 * Exercises the developer tools: console commands from scripts and from the program, the frame
 * rate overlay, the sky clock commands and the remote inspector. Console tests execute a line of
 * text and then look at the log or at the state it changed. `InitCommand` has to run before the
 * built-in commands can be used. The inspector is tested twice, once by handing it requests
 * directly and once through real sockets.
 */
#include <arpa/inet.h>

#include "core/debug/console_commands.h"
#include "core/debug/debug_console.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/debug/inspection.h"
#include "core/debug/remote_debug_server.h"
#include "engine/device/device.h"
#include "engine/graphics/sky.h"
#include "engine/scene/scene.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using DebugTools = EngineTest;

TEST_F(DebugTools, ScriptCommandsGetTypedArgumentsUntilTheyAreCleared) {
  RunScript(R"(
    seen = ""
    DebugLogConsoleRegister.AddCommand2("int", "string", "give", "help", function(a, b) seen = seen .. type(a) .. a .. b end, "count", "what"))");
  DebugConsole::Execute("give 3 \"red apples\"");
  // `many` is no int, so the function is not called and the usage line is logged instead. The text
  // in `seen` at the end therefore stems from the first command alone.
  DebugConsole::Execute("give many apples");
  EXPECT_TRUE(WasLogged("give <int count> <text what>"));
  RunScript("DebugLogConsoleRegister.ClearCommand()");
  DebugConsole::Execute("give 4 pears");
  EXPECT_EQ(RunScript("return seen").As<std::string>(), "number3red apples");
}

TEST_F(DebugTools, TheOverlayFollowsStatsAndShowsCustomTextOnce) {
  DebugLogConsoleRegister::InitCommand();
  auto& overlay = CreatePersistent<FrameRateOverlay>("overlay");
  DebugConsole::Execute("stats 2");
  EXPECT_TRUE(overlay.shown && !overlay.counts_frames);
  CustomCounterData::AddData("1, 2, 3");
  // A frame of 0.6 seconds is long enough for the overlay to refresh. The text is used up by the
  // first refresh, so the second one shows nothing.
  Step(1, 0.6);
  EXPECT_EQ(overlay.custom_counter.Text(), "1, 2, 3");
  Step(1, 0.6);
  EXPECT_EQ(overlay.custom_counter.Text(), "");
}

TEST_F(DebugTools, TheTimeCommandsWorkTheSkysClock) {
  DebugLogConsoleRegister::InitCommand();
  DebugConsole::Execute("timeinfo");
  EXPECT_TRUE(WasLogged("天气系统无效")) << "without a sky";
  DebugConsole::Execute("setTime 3");  // Nothing to set.

  auto& sky = SceneObject::Create("Sky").AddComponent<Sky>();
  // The length is in seconds, while `timeinfo` reports minutes, hence 4.
  sky.day_length = 240;
  DebugConsole::Execute("setTime 6");
  DebugConsole::Execute("timeinfo");
  EXPECT_TRUE(WasLogged("DayLength = 4\nHour = 6\n"));
  const struct {
    const char* command;
    float hour;
  } steps[] = {{"stopTime", 6}, {"stopTime", 6}, {"openTime", 6.1f}, {"openTime", 6.2f}};
  // A day of 240 seconds moves the clock 0.1 hours per second, and each pass steps one second.
  // Stopping twice is harmless, and the clock resumes from 6.
  for (const auto& [command, hour] : steps) {
    DebugConsole::Execute(command);
    Step(1, 1);
    EXPECT_NEAR(sky.time_of_day, hour, 1e-4f) << command;
  }
}

TEST_F(DebugTools, TheInspectorEditsStoredFieldsAndRefusesTheRest) {
  auto& overlay = CreatePersistent<FrameRateOverlay>("overlay");
  const auto change = [&](const char* fields) {
    // A request names the object by its serial number and gives new values for each component; the
    // answer shows the values after the change.
    return AnswerInspection(
        Json::Object{{"id", overlay.Object().Life().Serial()}, {"components", Json::Parse(fields)}});
  };
  EXPECT_TRUE(
      change(R"({"FrameRateOverlay": {"shown": true}})")["components"]["FrameRateOverlay"]["shown"].AsBool());
  EXPECT_TRUE(overlay.shown);
  // This object has no `GameManager` component, and -1 below belongs to no object. Both must be
  // refused with an error.
  EXPECT_ANY_THROW(change(R"({"GameManager": {"Gate": 1}})"));
  EXPECT_ANY_THROW(AnswerInspection(Json::Object{{"id", -1}}));
}

TEST_F(DebugTools, TheInspectorListensOnlyWhereItIsTold) {
  // The temporary gateway is destroyed at the end of this line, which frees its port for the
  // inspector.
  const int port = TestGateway().port;  // One that is free.
  const auto answers_at = [&](const char* address) {
    const sockaddr_in place{AF_INET, htons(port), {inet_addr(address)}};
    const int peer = socket(AF_INET, SOCK_STREAM, 0);
    const bool connected = connect(peer, reinterpret_cast<const sockaddr*>(&place), sizeof place) == 0;
    close(peer);
    return connected;
  };
  Device::Set("inspector_port", std::to_string(port));
  SceneObject& inspector = CreatePersistent<RemoteDebugServerFactory>("inspector").Object();
  EXPECT_TRUE(answers_at("127.0.0.1"));
  // Both addresses are loopback ones, so a listener bound to all interfaces would answer here as
  // well and fail the test.
  EXPECT_FALSE(answers_at("127.0.0.2"));

  // The address is taken up when the component becomes active, so it is changed while the object
  // is off.
  inspector.SetActive(false);
  Device::Set("inspector_address", "127.0.0.2");
  inspector.SetActive(true);
  EXPECT_TRUE(answers_at("127.0.0.2"));
}

}  // namespace
}  // namespace qx
