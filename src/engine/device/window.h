#pragma once

#include <string>

namespace qx {

// The program's one window and its OpenGL ES context. Headless, there is none until something must be drawn,
// and then it is off screen.
class Window {
 public:
  // Sized by the screen's present size. Throws if there is no display.
  static void Open(const std::string& title);
  static bool IsVisible();

  // Makes the context on first use, and makes it current. Throws if the driver cannot.
  static void RequireContext();
  static void Present();

  // Hands the system's events to Input, and closing and focus to the frame loop.
  static void PumpEvents();
  static void Close();
};

}  // namespace qx
