/*
 * Casts the short ray for a hit and hands the nearest fitting collider to the callback.
 */
#include "interaction/combat/async_hit_scene_collider_calculater.h"

#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

void AsyncHitSceneColliderCalculater::StartCalculate() const {
  if (Layer < 0 || Layer > 31) return OnComplete(nullptr);
  // With position (10, 0, 0), direction (1, 0, 0) and offset 0.5, the ray runs from x = 9.5 to 10.
  const Vector3 origin = SubSceneManager::ServerToClientPosition(HitPosition) - HitDir * Offset;
  const int count =
      Physics::RaycastAll(Ray(origin, HitDir), HittedColliderResult, Offset, MaskOf(Layer), Triggers::Hit);
  const RaycastHit* nearest = nullptr;
  // The buffer is shared by all calculations, so it is read completely before the callback may
  // start another.
  for (const RaycastHit& hit : std::span(HittedColliderResult).first(count)) {
    if (!hit.collider) continue;
    if (hit.collider->IsTrigger() && hit.collider->Object().Layer() != GameLayer::LAYER_TREE) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = &hit;
  }
  OnComplete(nearest ? nearest->collider : nullptr);
}

}  // namespace qx
