#pragma once

#include "engine/math/geometry.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace qx {

enum class MapAreaTriggerShapeType { Cube = 1, Sphere };

// A named area of the world. It tells the scripts each time the local character walks into it.
class MapAreaTrigger : public Component, public ContactListener {
 public:
  // Builds the trigger on the 3D interface layer, or takes over the collider of its shape that the object
  // already has. A shape that is neither a cube nor a sphere gets none.
  void Init();
  static bool CheckColliderIsLocalCharacter(Collider& collider);

  void OnStart() override { Init(); }
  void OnTriggerEnter(Collider& other) override;

  MapAreaTriggerShapeType ShapeType = MapAreaTriggerShapeType::Cube;
  int AreaID = 0;
  Bounds AreaBounds;  // In the object's space. A sphere's radius is the x of its size.
};

}  // namespace qx
