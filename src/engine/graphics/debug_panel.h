#pragma once

#include "engine/base/function_ref.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace qx {

// Immediate-mode windows for Component::OnDebugPanel. They cost nothing in a frame that opens none.
//
//   DebugPanel::Window("Spawner", {20, 400, 240, 120}, [&](DebugPanel& panel) {
//     if (panel.Button("Spawn")) Spawn();
//   });
class DebugPanel {
 public:
  // `place` is in pixels from the bottom left, and holds until the user moves the window. A size of 0 fits it
  // to its content.
  static void Window(const std::string& title, const Rect& place, FunctionRef<void(DebugPanel&)> fill);
  // Bare text over the picture, from its top left corner.
  static void Overlay(const Vector2& position, std::string_view text, const Color& color = kWhite);
  // Whether the last frame's windows lay under the mouse, or were being typed into.
  static bool WantsMouse();
  static bool WantsKeys();

  void Label(std::string_view text, const Color& color = kWhite);
  // Each is true in the frame in which it is used; a text field when Return is pressed.
  bool Button(const std::string& label);
  bool Toggle(const std::string& label, bool& value);
  bool Slider(const std::string& label, float& value, float min, float max);
  bool TextField(const std::string& label, std::string& text);
  void SameLine();

  // For the frame loop: calls the components, and lays what they showed over all other overlays.
  static void RunAll();

 private:
  DebugPanel() = default;
};

}  // namespace qx
