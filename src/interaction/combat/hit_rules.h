#pragma once

#include "engine/physics/physics.h"

namespace qx {

class SceneObject;
class UnitBase;

// What weapons and arrows share in deciding what they hit.
namespace hit_rules {

// The local player hits other characters and sleeping bags only with his PvP flag on, and another character
// hits him only when his flag is on.
bool PvpAllows(const UnitBase& attacker, const UnitBase& target);
// The local player may hit building pieces only with his PvP flag on; others always may.
bool MayHitPieces(const UnitBase& attacker);
// A trigger counts only on the tree layer, here the layer of the object that is looked at; a character's
// capsule never counts.
bool IsIgnoredCollider(const Collider& collider, int layer);
// The object that a hit names: that of the collider's body if it has one, else the collider's own.
SceneObject& HitObject(const Collider& collider);

}  // namespace hit_rules
}  // namespace qx
