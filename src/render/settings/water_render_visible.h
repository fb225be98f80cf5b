#pragma once

#include "engine/scene/component.h"

namespace qx {

// Marks a renderer of water.
// TODO(water): it is to take its renderer out of the usual passes and list it for the reflection pass alone,
// once a reflection pass draws that list.
class WaterRenderVisible : public Component {};

}  // namespace qx
