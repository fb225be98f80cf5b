#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace qx {

// How world-anchored interface shrinks with distance: the curve gives the scale over the share of the
// greatest distance.
// TODO(audio-fx): the life bars that this settings component is named for are still to come.
class InteractiveEffectLifeBarScale : public Component {
 public:
  float MaxDistance = 30;  // Metres at which the curve's end applies.
  Curve ScaleCurve;        // From 0 to 1; without keys the scale stays 1.
};

}  // namespace qx
