#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

enum class MapAreaTriggerShapeType { Cube = 1, Sphere };

// A named area of the map.
// TODO(map-area-triggers): it only holds what tiles store; it builds no trigger and reports nobody.
class MapAreaTrigger : public Component {
 public:
  MapAreaTriggerShapeType ShapeType = MapAreaTriggerShapeType::Cube;
  int AreaID = 0;
  Bounds AreaBounds;
};

}  // namespace qx
