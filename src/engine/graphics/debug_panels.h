#pragma once

namespace qx {

// The Dear ImGui frame in which components' OnDebugPanel runs: it feeds the library from Input, and lays what
// the panels showed over all other overlays.
class DebugPanels {
 public:
  // Whether the last frame's panels lay under the mouse, or were being typed into.
  static bool WantMouse();
  static bool WantKeys();

  // For the frame loop.
  static void Run();
};

}  // namespace qx
