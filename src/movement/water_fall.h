#pragma once

#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace qx {

// A trigger that tells units that they are in one part of a waterfall. Its object's up axis is the normal of
// the water's face.
class WaterFall : public Component, public ContactListener {
 public:
  enum class WaterFallType { Top, Middle, Bottom, Count };

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  WaterFallType FallType = WaterFallType::Top;
};

}  // namespace qx
