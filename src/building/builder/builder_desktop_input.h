#pragma once

#include "engine/scene/component.h"

namespace qx::Building::Builder {

// Drives the builder from a keyboard and a mouse, where a scene carries it: one key enters placement and
// another the editor, the wheel cycles through the templates outside placement and turns the preview in it,
// and a button removes the piece marked in the editor. Placing is left to DoPlaceTemplate or the scripts.
// The button operations serve on-screen buttons.
//
// A key code is a Key's number, or MouseButton(n) for mouse button n.
class BuilderDesktopInput : public Component {
 public:
  static constexpr int32_t MouseButton(int button) { return -1 - button; }

  void Update() override;
  // Outside placement, the builder's selection follows SelectedIndex every frame.
  void UpdateTemplateSelection();
  // Over an element of the user interface, when UIBlocking.
  bool IsPointerOverUIElement() const;

  void DoPlacement();
  void DoPlaceTemplate();
  void DoChannel();
  void DODestruction();
  void DOChangeLast();
  void DoChangeNext();

  bool UseShortcuts = true;                // The mode keys and the wheel's selection are read.
  bool UIBlocking = false;                 // Input over the user interface is ignored.
  int32_t BuilderPlacementModeKey = 8;     // E.
  int32_t BuilderDestructionModeKey = 21;  // R.
  int32_t BuilderValidateModeKey = MouseButton(0);
  int32_t SelectedIndex = 0;  // Of the selected template, in the order the templates were registered.

 private:
  // Steps SelectedIndex round the templates, and selects the one it lands on.
  void Step(bool next, bool select);
  void SelectAt(int index) const;
};

}  // namespace qx::Building::Builder
