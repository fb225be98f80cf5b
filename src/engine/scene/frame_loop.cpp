/*
 * Runs the frame and passes pause, focus and quitting on to components. Step fixes the order of a
 * frame, firing stage events between the component calls so that other systems can join in through
 * On. RequestQuit only records an exit code; the teardown is done by Shutdown.
 */
#include "engine/scene/frame_loop.h"

#include "engine/base/thread_pool.h"
#include "engine/base/time.h"
#include "engine/scene/component_calls.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"

namespace qx {
namespace {

std::optional<int> exit_code;

void Run(Stage stage) { FrameLoop::On(stage).FireGuarded(); }

void TellActiveComponents(FunctionRef<void(Component&)> call) {
  for (const Handle<Component>& component : Scenes::FindComponents<Component>()) {
    // Tested at each turn, since an earlier call may have destroyed this one.
    if (component) Guarded([&] { call(*component); });
  }
}

}  // namespace

Event<>& FrameLoop::On(Stage stage) {
  // Stage::Shutdown must stay the last stage, as it sets the array's size. The array is never
  // deleted, so it outlives static destruction.
  static auto& stages = *new std::array<Event<>, static_cast<size_t>(Stage::Shutdown) + 1>;
  return stages[static_cast<size_t>(stage)];
}

void FrameLoop::Step(double seconds) {
  Time::BeginFrame(seconds);
  Run(Stage::Input);
  Run(Stage::UiEvents);
  MainThread::RunPosted();
  Run(Stage::BackgroundWork);
  ComponentCalls::RunFirstCalls();
  Run(Stage::FirstRun);
  while (Time::NextFixedStep()) {
    ComponentCalls::Run(Component::kFixedUpdate);
    Run(Stage::FixedStep);
  }
  ComponentCalls::Run(Component::kUpdate);
  Run(Stage::Update);
  ComponentCalls::ResumeRoutines(false);
  Scheduler::RunDue();
  Run(Stage::Routines);
  Run(Stage::Animation);
  ComponentCalls::Run(Component::kLateUpdate);
  Run(Stage::LateUpdate);
  Run(Stage::Layout);
  Run(Stage::Drawing);
  ComponentCalls::ResumeRoutines(true);
  Run(Stage::EndOfFrame);
  ComponentCalls::FinishFrame();
}

void FrameLoop::RunDebugPanels() { ComponentCalls::Run(Component::kDebugPanel); }
void FrameLoop::RunDebugDrawing() { ComponentCalls::Run(Component::kDebugDraw); }

void FrameLoop::Pause(bool paused) {
  TellActiveComponents([&](Component& component) { component.OnPause(paused); });
}

void FrameLoop::Focus(bool focused) {
  TellActiveComponents([&](Component& component) { component.OnFocus(focused); });
}

void FrameLoop::RequestQuit(int code) {
  // The first nonzero code stays: 0, then 3, then 5 leaves 3.
  if (ExitCode() == 0) exit_code = code;
}

bool FrameLoop::IsQuitRequested() { return exit_code.has_value(); }
int FrameLoop::ExitCode() { return exit_code.value_or(0); }

void FrameLoop::Shutdown() {
  RequestQuit();
  TellActiveComponents([](Component& component) { component.OnQuit(); });
  Scenes::DestroyEverything();
  // Ends the frame by hand, so that what was just destroyed is freed before the thread pool stops.
  ComponentCalls::FinishFrame();
  ThreadPool::Stop();
  Run(Stage::Shutdown);
}

}  // namespace qx
