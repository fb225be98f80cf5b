#pragma once

#include "engine/scene/component.h"

namespace qx::Building::Builder {

// The local player's builder, on the object "BuilderBehaviour" that the build manager makes.
// TODO(building): modes, the caster, the preview's movement and snapping, placement and removal, and the
// territory display; so far it holds only the verdict that colours a preview.
class BuilderBehaviour : public Component {
 public:
  bool AllowPlacement = false;  // Whether the preview may be placed where it is, as of this frame.
};

}  // namespace qx::Building::Builder
