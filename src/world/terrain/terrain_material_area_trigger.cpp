/*
 * Marks a box in the world as having its own ground material, and tells characters when they enter
 * and leave it. The box is set up once in OnStart, so AreaBounds must be filled in before then.
 */
#include "world/terrain/terrain_material_area_trigger.h"

#include "core/game_layer.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/charactor.h"
#include "units/visual/unit_maps.h"

namespace qx {
namespace {

Charactor* CharacterOf(Collider& other) {
  // Only the character controller counts, so a unit's other colliders do not add the material
  // again.
  if (!dynamic_cast<CharacterController*>(&other)) return nullptr;
  const auto mapping = other.Object().GetComponent<UnitVisualMapping>();
  return mapping ? dynamic_cast<Charactor*>(mapping->Unit()) : nullptr;
}

}  // namespace

QX_TYPE(TerrainMaterialAreaTrigger, Component) {
  type.Field("MaterialType", &TerrainMaterialAreaTrigger::MaterialType);
}

void TerrainMaterialAreaTrigger::OnStart() {
  Object().SetLayer(GameLayer::LAYER_BUNKER);
  // A box collider already on the object is reused and overwritten.
  BoxCollider& box = Object().GetOrAddComponent<BoxCollider>();
  box.SetCenter(AreaBounds.center);
  box.SetSize(AreaBounds.Size());
  box.SetTrigger(true);
}

void TerrainMaterialAreaTrigger::OnTriggerEnter(Collider& other) {
  if (MaterialType < 1) return;
  if (Charactor* character = CharacterOf(other)) character->AddCustomTerrainMaterial(MaterialType);
}

void TerrainMaterialAreaTrigger::OnTriggerExit(Collider& other) {
  // The same test as on entering, so that adding and removing stay paired while MaterialType is
  // unchanged.
  if (MaterialType < 1) return;
  if (Charactor* character = CharacterOf(other)) character->RemoveCustomTerrainMaterial(MaterialType);
}

}  // namespace qx
