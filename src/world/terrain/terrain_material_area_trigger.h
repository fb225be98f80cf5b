#pragma once

#include "engine/math/geometry.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace qx {

// A box in which characters step on a ground material of its own, whatever the terrain below says.
class TerrainMaterialAreaTrigger : public Component, public ContactListener {
 public:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  int MaterialType = 0;  // Below 1 it changes nobody.
  Bounds AreaBounds;     // In the object's space.
};

}  // namespace qx
