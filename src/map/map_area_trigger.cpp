/*
 * Turns an area's bounds into a trigger collider when the component starts, and passes the area's
 * id to the Lua unit events when the local character enters it.
 */
#include "map/map_area_trigger.h"

#include "core/game_layer.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/kinds/local_charactor.h"
#include "units/visual/unit_maps.h"

namespace qx {

void MapAreaTrigger::Init() {
  Object().SetLayer(GameLayer::LAYER_UI3D);
  if (ShapeType == MapAreaTriggerShapeType::Sphere) {
    auto& sphere = Object().GetOrAddComponent<SphereCollider>();
    // As a trigger the collider reports overlaps without blocking movement.
    sphere.SetTrigger(true);
    sphere.SetCenter(AreaBounds.center);
    sphere.SetRadius(AreaBounds.Size().x);
  } else if (ShapeType == MapAreaTriggerShapeType::Cube) {
    auto& box = Object().GetOrAddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetCenter(AreaBounds.center);
    box.SetSize(AreaBounds.Size());
  }
}

bool MapAreaTrigger::CheckColliderIsLocalCharacter(Collider& collider) {
  // Other collider kinds are rejected before the component lookup. The unit behind the visual must
  // then be a LocalCharactor, so other characters do not raise the event.
  if (!dynamic_cast<CharacterController*>(&collider)) return false;
  const auto mapping = collider.Object().GetComponent<UnitVisualMapping>();
  return mapping && dynamic_cast<LocalCharactor*>(mapping->Unit());
}

void MapAreaTrigger::OnTriggerEnter(Collider& other) {
  if (!CheckColliderIsLocalCharacter(other)) return;
  // Without the proxy the entry goes unreported.
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>()) events->LocalCharacterEnterArea(AreaID);
}

}  // namespace qx
