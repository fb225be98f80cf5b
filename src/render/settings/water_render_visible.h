#pragma once

#include "engine/scene/component.h"

namespace qx {

// Marks a renderer of water.
// TODO(water): it does not yet tell the pipeline when water is in view.
class WaterRenderVisible : public Component {};

}  // namespace qx
