#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/scene/component.h"

namespace qx {

// Names the receivers whose presses may start on this widget and those below it. A widget without one keeps
// all presses to itself.
class InputEventUIObjectFilter : public Component {
 public:
  // Switches the filter, not the component.
  void SetEnabled(bool enabled) { FilterIsEnabled = enabled; }
  bool IsFilterType(InputEventUIObjectFilterType type) const;

  InputEventUIObjectFilterType InputEventFilterType{};
  std::vector<InputEventUIObjectFilterType> InputEventFilterTypes;
  bool FilterIsEnabled = true;
};

}  // namespace qx
