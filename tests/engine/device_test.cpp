/*
 * Feeds scripted input, a made-up wall clock and a damaged file to the device layer, and starts
 * the real client to check its command line. The input tests queue events or a script first and
 * read the result after Step, since input takes effect frame by frame. The replay tests call
 * Advance before Step, so that a script's commands count in that same frame.
 */
#include "engine/device/device.h"

#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/input/replay.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/engine_test.h"
#include "tests/support/process.h"

namespace qx {
namespace {

using DeviceTest = EngineTest;

// The release, and the move just before it, wait for the second frame so that the press can be
// seen first: frame one has the touch at (10, 20), frame two ends it with a delta of 5.
TEST_F(DeviceTest, AClickWithinOneFrameIsATouchOverTwo) {
  Input::InjectMouseMove({10, 20});
  Input::InjectMouseButton(0, true);
  Input::InjectMouseMove({15, 20});
  Input::InjectMouseButton(0, false);

  Step();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_EQ(Input::Touches()[0].finger_id, 0);
  EXPECT_EQ(Input::Touches()[0].position, Vector2(10, 20));
  EXPECT_TRUE(Input::WasMousePressed(0));
  Step();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Touches()[0].delta, Vector2(5, 0));
  EXPECT_TRUE(Input::WasMouseReleased(0));
  Step();
  EXPECT_THAT(Input::Touches(), IsEmpty());
}

TEST_F(DeviceTest, AReplayWaitsForTimeAndForTheLog) {
  InputReplay replay("# a walk\nuntil ready\nhold w\nwait 100\nrelease W\ndown 0.5 0.25 1\nquit");
  int held = 0;
  for (int frame = 0; !FrameLoop::IsQuitRequested(); ++frame) {
    if (frame == 3) Log::Info("all ready now");
    replay.Advance();
    Step();
    held += Input::IsHeld(Key::W);
    ASSERT_EQ(Input::WasPressed(Key::W), frame == 3);
  }
  // The log line comes before Advance in frame 3, so W goes down in that same frame and stays down
  // through the wait of 100, in frames 3 to 7.
  EXPECT_EQ(held, 5);
  EXPECT_TRUE(Input::IsMouseHeld(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(640, 180));
  EXPECT_EQ(ErrorOf([] { InputReplay("wait 1\nhold Sausage"); }), "input line 2: unknown key \"Sausage\"");
}

TEST_F(DeviceTest, AReplayGivesUpOnALogLineThatNeverComes) {
  int64_t now = 1'000'000;
  Time::SetWallClock([&] { return now; });
  InputReplay replay("until never said\npress W");
  // A stalled machine, and a clock set back, use none of the wait; a frame counts for a second at most.
  for (const int64_t frame : {300'000, -50'000, 2'000}) {
    replay.Advance();
    Step();
    now += frame;
  }
  // The three uneven frames count for 1, 0 and 1 seconds. The last second added in this loop is
  // seen by the Advance after it, so the wait stands at 119 here and reaches 120 there.
  for (int frame = 0; frame < 118; ++frame, now += 1'000) {
    replay.Advance();
    Step();
  }
  EXPECT_TRUE(replay.IsWaitingForLog());
  EXPECT_FALSE(FrameLoop::IsQuitRequested());

  replay.Advance();
  EXPECT_FALSE(replay.IsWaitingForLog());
  EXPECT_EQ(FrameLoop::ExitCode(), 2);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("waited 120 s for a log line with \"never said\"")));
  Log::Info("never said");
  replay.Advance();
  Step();
  EXPECT_FALSE(Input::WasPressed(Key::W));
  // The clock reads a local of this test, so it must be taken out before the test returns.
  Time::SetWallClock(nullptr);
}

TEST_F(DeviceTest, PreferencesKeepTheirKindAndADamagedFileIsSetAside) {
  Preferences::SetFloat("volume", 1);
  Preferences::SetInt("level", 3);
  Step();
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetFloat("volume"), 1);
  // A whole number set as a float is still a float after the reload, so asking for an int gives
  // the fallback.
  EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
  EXPECT_EQ(Preferences::GetInt("level"), 3);

  WriteFile(Device::DataFolder() / "preferences.json", "{\"level\": ");
  Preferences::Reload();
  EXPECT_FALSE(Preferences::Has("level"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("damaged")));
  EXPECT_TRUE(FileExists(Device::DataFolder() / "preferences.json.damaged"));
}

TEST(CommandLine, TheHelpNamesEachValueByItsKind) {
  Process client("qxclient", {"--help"});
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_THAT(client.Output(),
              AllOf(HasSubstr("--step MS "), HasSubstr("--input FILE "), HasSubstr("--scripts DIR "),
                    Not(HasSubstr("TEXT")), Not(HasSubstr("FLOAT"))));
}

TEST(CommandLine, AMistakeGivesOneLineAndAFailure) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--fly"}, "--fly"},
      {{"--content", "/nowhere"}, "no packed content in /nowhere"},
      {{"--set", "memory"}, "KEY=VALUE"},
      {{"--step", "0"}, "--step"}};
  for (const auto& [arguments, complaint] : cases) {
    Process client("qxclient", arguments);
    EXPECT_EQ(client.Wait(), 2);
    // The log ends in a line break, so splitting its one line yields the complaint and an empty
    // string.
    EXPECT_THAT(Split(client.LogText(), '\n'), ElementsAre(HasSubstr(complaint), ""));
  }
}

}  // namespace
}  // namespace qx
