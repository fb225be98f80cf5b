/*
 * Steps an engine frame by frame and checks what its timers, updaters, worker thread, log and
 * preferences do in each step. Timer and countdown callbacks append a mark to one shared string,
 * so a single comparison covers both the number and the order of the calls. Elapsed time carries
 * over between the steps of a test, so the expectations hold only in the order written.
 */
#include "core/log_subsystem.h"
#include "core/services/timer_subsystem.h"
#include "core/services/timer_task.h"
#include "core/services/update_manager.h"
#include "core/services/worker_thread_queue.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct CoreServices : EngineTest {
  TimerTask::OnTimer Note(char mark) {
    return [this, mark](int) { fired += mark; };
  }
  // The comma runs the frame first; the exchange then hands over the marks and empties the string
  // for the next call.
  std::string FiredIn(double seconds) { return Step(1, seconds), std::exchange(fired, {}); }
  std::string fired;
};

TEST_F(CoreServices, TimersCatchUpInLongFramesAndOnlyRealOnesIgnoreTheTimeScale) {
  TimerTask::NewTimer(0.1f, -1, Note('s'));
  TimerTask::NewTimer(0.1f, 0, Note('o'));
  // Marks come timer by timer, not by due time: 's' makes up 0.1, 0.2 and 0.3 before 'o' has its
  // one turn. The remaining 0.05 is kept, so 0.06 more reaches 0.4.
  EXPECT_EQ(FiredIn(0.35), "ssso");
  EXPECT_EQ(FiredIn(0.06), "s");
  TimerTask::NewBackgroundWorkTimer(0.1f, -1, Note('r'));
  EXPECT_EQ(AllocationsIn([&] { Step(1, 0.11); }), 0u);
  fired.clear();
  Time::SetScale(0);
  // The real timer already stands at 0.11, so 0.25 more takes it past 0.2 and 0.3.
  EXPECT_EQ(FiredIn(0.25), "rr");
}

TEST_F(CoreServices, ATimerPassHonoursChangesAndAlwaysEnds) {
  int victim = 0;
  TimerTask::OnTimer rearm = [&](int) {
    fired += 'a';
    TimerTask::RemoveTimer(victim);
    TimerTask::NewTimer(0.001f, rearm);
  };
  TimerTask::NewTimer(0.001f, rearm);
  victim = TimerTask::NewTimer(0.001f, Note('v'));
  TimerTask::NewTimer(0, -1, Note('z'));
  // The first 'a' removes the victim before its turn, so no 'v' appears. The timer it adds still
  // fires in this pass, after 'z', but the one added by that waits for the next, which lets the
  // pass end.
  EXPECT_EQ(FiredIn(kFrame), "aza");
  EXPECT_EQ(FiredIn(kFrame), "zaa");
}

TEST_F(CoreServices, ATinyIntervalFiresAHundredTimesAPassAtMost) {
  TimerTask::NewTimer(1e-6f, -1, Note('e'));
  TimerTask::NewTimer(1e-6f, 250, Note('c'));
  const auto count = [](const std::string& fired, char mark) { return std::ranges::count(fired, mark); };
  // Some 350,000 calls are due in each pass, so the limit decides, for each timer by itself. The
  // 250 calls are spread over passes, not lost.
  for (const int counted : {100, 100, 50}) {
    const std::string fired = FiredIn(0.35);
    EXPECT_EQ(count(fired, 'e'), 100);
    EXPECT_EQ(count(fired, 'c'), counted);
  }
}

TEST_F(CoreServices, TimersWaitForTheirStartAndFollowTheirObject) {
  SceneObject& object = SceneObject::Create("owner");
  TimerTask::BindSceneObject(TimerTask::NewTimer(0.1f, -1, Note('b')), object);
  TimerTask::NewTimer(0.2f, 5, 1, Note('d'));
  object.SetActive(false);
  EXPECT_EQ(FiredIn(0.15), "");
  object.SetActive(true);
  // Inactive time is not made up, so 'b' fires once; the unbound 'd' ran on meanwhile and is past
  // 0.2.
  EXPECT_EQ(FiredIn(0.15), "bd");
  object.DestroyNow();
  EXPECT_EQ(FiredIn(0.15), "");
}

TEST_F(CoreServices, AnEndlessTimerEndsWithItsTarget) {
  struct Expired : TimerTask::OnTimer::Target {
    void Call(int) override {}
    bool IsAlive() const override { return false; }
  };
  auto target = std::make_shared<Expired>();
  const std::weak_ptr held = target;
  // The move gives up the local reference, which would otherwise keep held from expiring.
  TimerTask::NewTimer(0.01f, -1, TimerTask::OnTimer(std::move(target)));
  Step(2);
  EXPECT_TRUE(held.expired());
}

TEST_F(CoreServices, CountdownsFireOnceWhenDueOrCleared) {
  TimerSubsystem countdowns;
  countdowns.RegisteTime(0.005f, [&] { fired += 'i'; });
  countdowns.RegisteTime(7, 60, [&] { fired += 'l'; });
  countdowns.RegisteFrame([&] { fired += 'f'; });
  countdowns.Update();
  EXPECT_EQ(FiredIn(kFrame), "i");
  countdowns.Update();
  // The frame callback runs only in the second Update, a frame after its registration.
  EXPECT_EQ(fired, "f");
  countdowns.Clear();
  countdowns.Clear();
  EXPECT_EQ(fired, "fl");
}

TEST_F(CoreServices, TheUpdateManagerDropsInvalidUpdatersAndGoesWithItsScene) {
  struct Updater : Tracked, IUpdateInterface {
    bool Validate() override { return valid; }
    void OnUpdate(float) override { ++ticks; }
    void OnLateUpdate(float) override {}
    bool valid = true;
    int ticks = 0;
  } first, middle, last;
  for (Updater* each : {&first, &middle, &last, &first}) UpdateManager::RegistUpdater(*each);
  middle.valid = false;
  Step();
  // Places count from 1, and 0 means not registered: dropping middle moves last from 3 to 2, and
  // the repeated first takes no place.
  EXPECT_THAT((std::array{middle.ticks, middle.Index, last.Index}), ElementsAre(0, 0, 2));
  Scenes::Open("next", LoadSceneMode::Single);
  Step();
  EXPECT_EQ(first.ticks, 1);
  UpdateManager::RegistUpdater(first);
  Step();
  EXPECT_EQ(last.ticks, 2);
}

TEST_F(CoreServices, TheWorkerLosesNoHandOverAndStopsAfterAnError) {
  struct Task : GameThreadTask {
    void RunThreadTask() override {
      if (++runs == 2000) throw Error("broken task");
    }
    int runs = 0;
  } task;
  const auto run = [&] { WorkerThreadQueue::DoTask(task), WorkerThreadQueue::WaitForFinish(); };
  // Many rounds give a lost wake-up the chance to show. The ten after the error run nothing, yet
  // the wait must still return.
  for (int i = 0; i < 2010; ++i) run();
  EXPECT_EQ(task.runs, 2000);
  WorkerThreadQueue::Shotdown();
  run();
  EXPECT_EQ(task.runs, 2001);
  Step();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken task")));
}

TEST_F(CoreServices, TheGameLogPrintsAtItsFlushAndKeepsBraces) {
  LogSubsystem log;
  LogSubsystem::Log("too early");
  log.Init();
  RunScript("LogSubsystem.Log('a {0} b')");
  EXPECT_FALSE(WasLogged("a {0} b"));
  log.Update();
  EXPECT_TRUE(WasLogged("a {0} b"));
  EXPECT_FALSE(WasLogged("too early"));
}

TEST_F(CoreServices, PreferencesThatScriptsSetSurviveARestart) {
  RunScript(
      "GamePrefs.SetBoolValue('on', true) GamePrefs.SetIntValue('two', 2, false) GamePrefs.SaveGamePrefs()");
  Preferences::Reload();
  // Each default is the opposite of the expected answer, so a lost value fails the test.
  EXPECT_TRUE(
      RunScript("return GamePrefs.GetBoolValue('on', false) and not GamePrefs.GetBoolValue('two', true)")
          .As<bool>());
}

}  // namespace
}  // namespace qx
