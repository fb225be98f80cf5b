#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

enum class MapAreaTriggerShapeType { Cube = 1, Sphere };

// A named area of the map, with a trigger of its shape on the 3D interface layer.
class MapAreaTrigger : public Component {
 public:
  // Once its fields are set. A shape that is neither a cube nor a sphere gets no trigger.
  void Init();

  MapAreaTriggerShapeType ShapeType = MapAreaTriggerShapeType::Cube;
  int AreaID = 0;
  Bounds AreaBounds;
};

}  // namespace qx
