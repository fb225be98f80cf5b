#include "map/map_area_trigger.h"

#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace qx {

void MapAreaTrigger::Init() {
  Object().SetLayer(GameLayer::LAYER_UI3D);
  Collider* collider = nullptr;
  if (ShapeType == MapAreaTriggerShapeType::Sphere) {
    auto& sphere = Object().AddComponent<SphereCollider>();
    sphere.SetCenter(AreaBounds.center);
    sphere.SetRadius(AreaBounds.Size().x);
    collider = &sphere;
  } else if (ShapeType == MapAreaTriggerShapeType::Cube) {
    auto& box = Object().AddComponent<BoxCollider>();
    box.SetCenter(AreaBounds.center);
    box.SetSize(AreaBounds.Size());
    collider = &box;
  }
  if (collider) collider->SetTrigger(true);
}

}  // namespace qx
