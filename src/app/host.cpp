#include "app/host.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "app/subsystems.h"
#include "engine/assets/scene_loading.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/device/window.h"
#include "engine/graphics/graphics.h"
#include "engine/input/replay.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
constexpr std::string_view kFirstScene = "Boot";

volatile std::sig_atomic_t interrupted = 0;

void CatchSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { interrupted = 1; });
}

// Gives each frame its length, and holds frames to the target rate unless they are stepped.
class Pacer {
 public:
  explicit Pacer(std::optional<double> step_milliseconds) : step_milliseconds_(step_milliseconds) {
    if (!step_milliseconds_) Time::FollowRealClock();
  }

  double WaitForFrame(bool is_waiting_for_others) {
    if (step_milliseconds_) {
      // Game time must not race ahead of a server or a download, or its time-outs would all expire at once.
      if (is_waiting_for_others)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(*step_milliseconds_));
      return *step_milliseconds_ / 1000;
    }
    const int rate = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : kDefaultFrameRate;
    // Due times follow each other, so that oversleeping does not add up; after a slow frame they start
    // afresh.
    due_ = std::max(due_ + std::chrono::nanoseconds(1'000'000'000 / rate), Clock::now());
    std::this_thread::sleep_until(due_);
    const Clock::time_point now = Clock::now();
    return std::chrono::duration<double>(now - std::exchange(last_, now)).count();
  }

 private:
  std::optional<double> step_milliseconds_;
  Clock::time_point last_ = Clock::now(), due_ = last_;
};

void RunFrames(const Options& options, InputReplay& replay) {
  Pacer pacer(options.step_milliseconds);
  while (!FrameLoop::IsQuitRequested()) {
    const double seconds = pacer.WaitForFrame(replay.IsWaitingForLog());
    Window::PumpEvents();
    replay.Advance();
    // Asked for before the last frame, so that the frame knows that it is the last.
    if (interrupted || Time::FrameCount() + 1 == options.frames) FrameLoop::RequestQuit();
    FrameLoop::Step(seconds);
  }
}

void WriteScreenshot(const Path& file) {
  if (!Guarded([&] { WriteFile(file, Graphics::Capture().EncodePng()); })) FrameLoop::RequestQuit(1);
}

}  // namespace

int RunHost(const Options& options) {
  CatchSignals();
  Screen::Resize(Device::NumberSetting("width", Screen::Width()),
                 Device::NumberSetting("height", Screen::Height()));
  InputReplay replay(options.input_file.empty() ? "" : ReadTextFile(options.input_file));
  if (!Device::IsHeadless()) Window::Open("QXGame");
  std::error_code ignored;  // Whoever first needs the folder reports that it cannot be written.
  std::filesystem::create_directories(Device::DataFolder(), ignored);

  RegisterSubsystems();
  SceneLoading::LoadBuiltIn(kFirstScene, LoadSceneMode::Single);
  RunFrames(options, replay);
  if (!options.screenshot_file.empty()) WriteScreenshot(options.screenshot_file);

  FrameLoop::Shutdown();
  Window::Close();
  return FrameLoop::ExitCode();
}

}  // namespace qx
