#pragma once

#include <span>
#include <string>

#include "engine/base/function_ref.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace qx {

// The widgets of debug panels, for use within OnDebugPanel. They keep no state: each call shows one for this
// frame, and gives true if the user has just pressed or changed it. Places are pixels from the top left.
class Panel {
 public:
  using Body = FunctionRef<void()>;

  // `place` holds until the user moves it. With `open`, it has a button that sets that to false.
  static void Window(const char* title, const Rect& place, bool* open, Body body);
  // Without a frame, as large as its content, and deaf to input.
  static void Overlay(const char* name, const Vector2& position, Body body);
  // A part of a window that scrolls. A negative height leaves that much room below it.
  static void Box(const char* name, float height, Body body);
  // Within a box: follows new lines unless the user has scrolled up.
  static void KeepAtBottom();
  // The next widget goes beside the last.
  static void SameLine();

  static void Text(const std::string& text, const Color& color = kWhite);
  // For the last widget.
  static void Tooltip(const std::string& text);
  static bool Button(const char* label);
  static bool Checkbox(const char* label, bool& value);
  static bool Drag(const char* label, Vector3& value, float per_pixel);
  // True on Enter. `text` ends at a NUL. Without a label it takes the whole width.
  static bool TextField(const char* label, std::span<char> text);
  static void FocusNext();

  // A branch of a tree, told apart by `id`. `children` runs while it is unfolded.
  struct Branch {
    const void* id;
    std::string label;
    bool is_leaf = false, is_selected = false;
  };
  static bool Tree(const Branch& branch, Body children);
};

}  // namespace qx
