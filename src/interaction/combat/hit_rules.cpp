/*
 * Answers from the runtime types of the two units and from collider properties, and keeps no
 * state, so arrows and melee weapons get the same rulings.
 */
#include "interaction/combat/hit_rules.h"

#include "core/game_layer.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/kinds/world_unit.h"

namespace qx::hit_rules {
namespace {

const LocalCharactor* AsLocalCharacter(const UnitBase& unit) {
  return dynamic_cast<const LocalCharactor*>(&unit);
}
bool IsCharacter(const UnitBase& unit) { return dynamic_cast<const Charactor*>(&unit) != nullptr; }

bool IsSleepingBag(const UnitBase& unit) {
  const auto* world_unit = dynamic_cast<const WorldUnit*>(&unit);
  return world_unit && world_unit->GetUnitComponent(WorldUnitComponentType::SleepBag);
}

}  // namespace

// The order decides whose flag counts. If the local player attacks a character, his own flag
// settles it before the target is looked at. Pairs that match no case, such as two units that are
// not the local player, are allowed.
bool PvpAllows(const UnitBase& attacker, const UnitBase& target) {
  const LocalCharactor* local_attacker = AsLocalCharacter(attacker);
  if (local_attacker && IsCharacter(target)) return local_attacker->IsEnabeldPVP();
  if (const LocalCharactor* local_target = AsLocalCharacter(target); local_target && IsCharacter(attacker))
    return local_target->IsEnabeldPVP();
  if (local_attacker && IsSleepingBag(target)) return local_attacker->IsEnabeldPVP();
  return true;
}

bool MayHitPieces(const UnitBase& attacker) {
  const LocalCharactor* local_attacker = AsLocalCharacter(attacker);
  return !local_attacker || local_attacker->IsEnabeldPVP();
}

bool IsIgnoredCollider(const Collider& collider, int layer) {
  if (collider.Kind() == ColliderKind::Controller) return true;
  return collider.IsTrigger() && layer != GameLayer::LAYER_TREE;
}

SceneObject& HitObject(const Collider& collider) {
  // Colliders that make up one body thus all name the same object, whichever of them was struck.
  const Handle<RigidBody> body = collider.AttachedBody();
  return body ? body->Object() : collider.Object();
}

}  // namespace qx::hit_rules
