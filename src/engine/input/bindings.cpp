/*
 * Gives the keys their names, runs the input's frame step at the input stage and opens the polling
 * functions to Lua. Scripts read the same state as C++ code does, and see it change when
 * BeginFrame applies the queued events.
 */
#include "engine/input/input.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {

// The name is the enumerator's own spelling, so renaming a key in C++ also renames it for whoever
// looks it up by name.
#define QX_KEY(Name) \
  { #Name, Key::Name }
QX_ENUM(Key, QX_KEY(A), QX_KEY(B), QX_KEY(C), QX_KEY(D), QX_KEY(E), QX_KEY(F), QX_KEY(G), QX_KEY(H),
        QX_KEY(I), QX_KEY(J), QX_KEY(K), QX_KEY(L), QX_KEY(M), QX_KEY(N), QX_KEY(O), QX_KEY(P), QX_KEY(Q),
        QX_KEY(R), QX_KEY(S), QX_KEY(T), QX_KEY(U), QX_KEY(V), QX_KEY(W), QX_KEY(X), QX_KEY(Y), QX_KEY(Z),
        QX_KEY(Digit0), QX_KEY(Digit1), QX_KEY(Digit2), QX_KEY(Digit3), QX_KEY(Digit4), QX_KEY(Digit5),
        QX_KEY(Digit6), QX_KEY(Digit7), QX_KEY(Digit8), QX_KEY(Digit9), QX_KEY(Return), QX_KEY(Escape),
        QX_KEY(Backspace), QX_KEY(Tab), QX_KEY(Space), QX_KEY(Minus), QX_KEY(Equals), QX_KEY(Backquote),
        QX_KEY(F1), QX_KEY(F2), QX_KEY(F3), QX_KEY(F4), QX_KEY(F5), QX_KEY(F6), QX_KEY(F7), QX_KEY(F8),
        QX_KEY(F9), QX_KEY(F10), QX_KEY(F11), QX_KEY(F12), QX_KEY(Delete), QX_KEY(RightArrow),
        QX_KEY(LeftArrow), QX_KEY(DownArrow), QX_KEY(UpArrow), QX_KEY(LeftControl), QX_KEY(LeftShift),
        QX_KEY(LeftAlt), QX_KEY(RightControl), QX_KEY(RightShift), QX_KEY(RightAlt));

void RegisterInput() {
  // Code that polls earlier in the frame than this still sees the last frame's state.
  FrameLoop::On(Stage::Input).Add(&Input::BeginFrame);

  lua::Enum<Key>("Key");
  // The module only reads; injecting events is left to C++.
  lua::Module("Input")
      .Static("IsHeld", &Input::IsHeld)
      .Static("WasPressed", &Input::WasPressed)
      .Static("WasReleased", &Input::WasReleased)
      .Static("IsMouseHeld", &Input::IsMouseHeld)
      .Static("WasMousePressed", &Input::WasMousePressed)
      .Static("WasMouseReleased", &Input::WasMouseReleased)
      .StaticProperty("mousePosition", &Input::MousePosition)
      .StaticProperty("scroll", &Input::Scroll)
      .StaticProperty("touchCount", [] { return static_cast<int>(Input::Touches().size()); });
}

}  // namespace qx
