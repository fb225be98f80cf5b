#pragma once

#include "engine/math/vector.h"

namespace qx {

// The Dear ImGui frame in which components' OnDebugPanel runs: it feeds the library from Input, and lays what
// the panels showed over all other overlays.
class DebugPanels {
 public:
  // Whether the last frame's panels lay over a screen position, or were being typed into. The game leaves
  // such presses alone.
  static bool Cover(const Vector2& position);
  static bool WantKeys();
  // The font holds the common glyphs. The others that a text uses are added before the next frame.
  static void NeedGlyphs(std::string_view text);

  // For the frame loop.
  static void Run();
};

}  // namespace qx
