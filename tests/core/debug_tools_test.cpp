#include "core/debug/console_commands.h"
#include "core/debug/debug_console.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/debug/inspection.h"
#include "engine/scene/scene.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using DebugTools = EngineTest;

TEST_F(DebugTools, ScriptCommandsGetTypedArgumentsUntilTheyAreCleared) {
  RunScript(R"(
    seen = ""
    DebugLogConsoleRegister.AddCommand2("int", "string", "give", "help", function(a, b) seen = seen .. type(a) .. a .. b end, "count", "what"))");
  DebugConsole::Execute("give 3 \"red apples\"");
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
  Step(1, 0.6);
  EXPECT_EQ(overlay.custom_counter.Text(), "1, 2, 3");
  Step(1, 0.6);
  EXPECT_EQ(overlay.custom_counter.Text(), "");
}

TEST_F(DebugTools, TheInspectorEditsStoredFieldsAndRefusesTheRest) {
  auto& overlay = CreatePersistent<FrameRateOverlay>("overlay");
  const auto change = [&](const char* fields) {
    return AnswerInspection(
        Json::Object{{"id", overlay.Object().Life().Serial()}, {"components", Json::Parse(fields)}});
  };
  EXPECT_TRUE(
      change(R"({"FrameRateOverlay": {"shown": true}})")["components"]["FrameRateOverlay"]["shown"].AsBool());
  EXPECT_TRUE(overlay.shown);
  EXPECT_ANY_THROW(change(R"({"GameManager": {"Gate": 1}})"));
  EXPECT_ANY_THROW(AnswerInspection(Json::Object{{"id", -1}}));
}

}  // namespace
}  // namespace qx
