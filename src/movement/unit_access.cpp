/*
 * Reaches the parts of a unit that may be absent, so that callers need not test for each. Readers
 * answer with a fallback or null, and writers pass over the part that is missing. The rest
 * converts positions between server and client coordinates and picks the layers of scenery.
 */
#include "movement/unit_access.h"

#include "animation/anim_controller.h"
#include "engine/physics/character_controller.h"
#include "units/state/actor_property.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

int PropertyI(const UnitBase& unit, ActPropDef id, int fallback) {
  // The fallback stands in for the whole set of properties, not for one value: a property that
  // reads 0 is returned as 0.
  const ActorProperty* properties = unit.GetActorProperty();
  return properties ? properties->GetActorPropertyI(id) : fallback;
}

float PropertyF(const UnitBase& unit, ActPropDef id, float fallback) {
  const ActorProperty* properties = unit.GetActorProperty();
  return properties ? properties->GetActorPropertyF(id) : fallback;
}

void SetProperty(UnitBase& unit, ActPropDef id, float value) {
  if (ActorProperty* properties = unit.GetActorProperty()) properties->SetActorProperty(id, value);
}

CharacterController* CapsuleOf(const UnitBase& unit) {
  const UnitVisualBase* visual = unit.GetUnitVisual();
  // Null has two causes: there is no visual, or its handle holds no controller.
  return visual ? visual->CharacterController().Get() : nullptr;
}

IAnimControlInterface* AnimationOf(UnitBase& unit) {
  const auto* controller = unit.GetController<AnimController>();
  return controller ? controller->AnimControlInterface() : nullptr;
}

Vector3 VisualPosOf(const UnitBase& unit) {
  const UnitVisualBase* visual = unit.GetUnitVisual();
  return visual ? visual->GetVisualPos(false) : unit.Position();
}

void PlaceUnit(UnitBase& unit, const Vector3& position) {
  unit.SetPosition(position);
  if (UnitVisualBase* visual = unit.GetUnitVisual()) visual->SetVisualPos(position);
}

void TurnUnit(UnitBase& unit, const Vector3& direction) {
  unit.SetDirection(direction);
  // The visual takes the direction read back from the unit, not the argument, so the two agree
  // even if the unit adjusts what it is given.
  if (UnitVisualBase* visual = unit.GetUnitVisual()) visual->SetVisualDir(unit.Direction());
}

Vector3 ToClient(const Vector3& server_position) {
  return SubSceneManager::ServerToClientPosition(server_position);
}

Vector3 ToServer(const Vector3& client_position) {
  return SubSceneManager::ClientToServerPosition(client_position);
}

// Clears the three unit layers from the common mask, so a detection with the result passes through
// units.
int SceneryLayers() { return UnitBase::GetCommonDetectLayer() & ~kUnitLayers; }

}  // namespace qx
