#pragma once

#include <span>
#include <string_view>

#include "engine/math/vector.h"

namespace qx {

// By their place on the keyboard, numbered as in the USB keyboard usage table.
// clang-format off
enum class Key {
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Return, Escape, Backspace, Tab, Space, Minus, Equals,
  Backquote = 53,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Delete = 76,
  RightArrow = 79, LeftArrow, DownArrow, UpArrow,
  LeftControl = 224, LeftShift, LeftAlt, RightControl = 228, RightShift, RightAlt,
};
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;  // Pixels from the bottom left.
  Vector2 delta;     // Since the last frame.
};

// The keys, mouse and touches of this frame. The left mouse button is the finger with id 0, and the first
// finger on the screen moves the mouse and holds button 0.
class Input {
 public:
  static bool IsHeld(Key key);
  static bool WasPressed(Key key);
  static bool WasReleased(Key key);
  static std::string_view TypedText();

  // Buttons: 0 left, 1 right, 2 middle.
  static bool IsMouseHeld(int button);
  static bool WasMousePressed(int button);
  static bool WasMouseReleased(int button);
  static Vector2 MousePosition();
  static Vector2 MouseDelta();
  // Notches away from the user.
  static float Scroll();

  // In order of arrival, with those that ended in this frame.
  static std::span<const Touch> Touches();
  // Off, a finger that comes down while another is on the screen is not seen. On at first.
  static void MultiTouchEnabled(bool enabled);

  // For the window, replays and tests. Events take effect from the next frame on, in order, and a press and
  // its release never fall into one frame.
  static void InjectKey(Key key, bool down);
  static void InjectText(std::string_view text);
  static void InjectTouch(int finger_id, Vector2 position, bool down);
  static void InjectMouseMove(Vector2 position);
  static void InjectMouseButton(int button, bool down);
  static void InjectScroll(float notches);

  static void BeginFrame();
};

}  // namespace qx
