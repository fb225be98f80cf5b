#pragma once

#include "engine/scene/component.h"

namespace qx {

// Lines up the active children of its object from left to right, in the order of the siblings, each centred
// on the row's height. It does so when enabled, when asked and late in each frame.
class UiHorizontalLayout : public Component {
 public:
  void LayOut();

  void OnEnable() override { LayOut(); }
  void LateUpdate() override { LayOut(); }

  float spacing = 0;  // Units between two children.
  float padding = 0;  // Units before the first.
};

}  // namespace qx
