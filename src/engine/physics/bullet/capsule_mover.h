#pragma once

#include "engine/physics/bullet/narrow_phase.h"
#include "engine/physics/character_controller.h"

namespace qx::physics {

struct MoveResult {
  btVector3 offset{0, 0, 0};
  CollisionFlags flags = 0;
};

// How much of `motion` the controller's capsule can make from `start`. Nothing is changed.
MoveResult MoveCapsule(const CharacterController& controller, const Placed& start, const btVector3& motion);

}  // namespace qx::physics
