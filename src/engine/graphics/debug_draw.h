#pragma once

#include <span>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace qx {

// Lines for developers' eyes, in world space, for the present frame only. Components add them from
// OnDebugDraw, which runs in each frame while they are shown; anything may add them from its own calls too.
// Every camera draws them as bands a pixel or two wide.
class DebugDraw {
 public:
  struct Segment {
    Vector3 from, to;
    Color color;
  };

  // Off unless the device setting "debug_draw" is 1.
  static void Show(bool shown);
  static bool IsShown();

  // The colour of what is added next. White at the start of each frame.
  static void SetColor(const Color& color);

  static void Line(const Vector3& from, const Vector3& to);
  // Axis-aligned.
  static void WireBox(const Vector3& center, const Vector3& size);
  // Three great circles.
  static void WireSphere(const Vector3& center, float radius);

  // What the present frame has added so far.
  static std::span<const Segment> Segments();

  // For the frame loop.
  static void BeginFrame();
  static void Run();
};

}  // namespace qx
