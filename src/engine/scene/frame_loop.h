#pragma once

#include "engine/base/event.h"

namespace qx {

// The parts of a frame, in order. Where components have a call of their own, it comes before the stage's
// listeners.
enum class Stage {
  Input,
  UiEvents,
  BackgroundWork,  // After what other threads have posted.
  FirstRun,
  FixedStep,  // Once for each 0.02 s that has passed.
  Update,
  Routines,
  Animation,
  LateUpdate,
  Layout,  // The last chance to change what is drawn.
  Drawing,
  EndOfFrame,
  // Not part of a frame: once, after every scene object has been destroyed at the program's end.
  Shutdown,
};

class FrameLoop {
 public:
  // How the engine's systems take part. The game's code uses components instead.
  static Event<>& On(Stage stage);

  static void Step(double seconds);

  // For whoever draws them, inside the drawing stage.
  static void RunDebugPanels();
  static void RunDebugDrawing();

  static void Pause(bool paused);
  static void Focus(bool focused);

  // The host ends the program after the present frame. The first code that is not 0 counts.
  static void RequestQuit(int exit_code = 0);
  static bool IsQuitRequested();
  static int ExitCode();
  // Gives components their quit call, and takes everything down.
  static void Shutdown();
};

}  // namespace qx
