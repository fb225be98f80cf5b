/*
 * Sets up and tears down the client that the tests run in, steps its frames, packs content for it
 * and collects its log. The constructor points the device at a temporary data folder and at the
 * sample's content, then registers the subsystems. Whatever is logged goes into one list, which
 * TakeErrors reads onward and WasLogged searches from the start.
 */
#include "tests/support/engine_test.h"

#include <chrono>
#include <thread>

#include "app/subsystems.h"
#include "engine/device/device.h"
#include "engine/device/window.h"
#include "engine/scene/frame_loop.h"
#include "tools/pack/packer.h"

namespace qx {

EngineTest::EngineTest() {
  // The destructor shuts the frame loop down for the whole process, so a second test in it is
  // refused here.
  if (FrameLoop::IsQuitRequested())
    throw Error("each test needs a process of its own: run several through ctest -R");
  Device::Set("data", folder_ / "data");
  Device::Set("content", BuildFolder() / "sample/content");
  std::filesystem::create_directories(Device::DataFolder());
  // The listener isn't removed, so it holds its own share of the list and can still write after
  // the fixture is gone.
  Log::Written().Add([log = log_](const LogEntry& entry) { log->push_back(entry); });
  RegisterSubsystems();
}

EngineTest::~EngineTest() {
  // The test's Lua state goes before the engine it is bound to. Errors are checked last, so those
  // logged during shutdown count too.
  scripts_.reset();
  FrameLoop::Shutdown();
  Window::Close();
  EXPECT_THAT(TakeErrors(), IsEmpty());
}

void EngineTest::Step(int frames, double seconds) {
  while (frames-- > 0) FrameLoop::Step(seconds);
}

bool EngineTest::StepUntil(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The condition is tested before the first frame, so one that already holds costs no step.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    FrameLoop::Step(seconds);
    std::this_thread::sleep_for(
        std::chrono::microseconds(200));  // Leaves the processor to those being waited for.
  }
  return true;
}

Path EngineTest::PackContent(const Files& files, const std::string& name) {
  const TemporaryFolder content, scripts;
  for (const auto& [path, text] : files) WriteFile((path.ends_with(".lua") ? scripts : content) / path, text);
  // The key stays in the test's folder, so later packs have the same publisher, while the two
  // source folders vanish on return.
  Pack({{content.Get()}, {scripts.Get()}}, LoadOrCreateKey(folder_ / "publisher.key"), folder_ / name);
  return folder_ / name;
}

void EngineTest::UseContent(const Files& files) { Device::Set("content", PackContent(files, "content")); }

void EngineTest::QuietScripts() {
  WriteFile(folder_ / "scripts/main.lua",
            "function Main() end function SetIsOpenPoint() end function SwitchSceneGameEntrance() end");
  Device::Set("scripts", folder_ / "scripts");
}

std::vector<std::string> EngineTest::TakeErrors() {
  std::vector<std::string> errors;
  for (; errors_taken_ < log_->size(); ++errors_taken_) {
    const LogEntry& entry = (*log_)[errors_taken_];
    if (entry.type != LogType::Info && entry.type != LogType::Warning) errors.push_back(entry.text);
  }
  return errors;
}

bool EngineTest::WasLogged(std::string_view part) const {
  return std::any_of(log_->begin(), log_->end(),
                     [&](const LogEntry& entry) { return Contains(entry.text, part); });
}

// Creates the state on first use, so a test without scripts of its own has none.
lua::State& EngineTest::Scripts() { return scripts_ ? *scripts_ : scripts_.emplace(); }

std::string ErrorOf(const std::function<void()>& work) {
  try {
    work();
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace qx
