/*
 * Finds the surface below a position that a player can stand on. The query casts downwards into
 * the shared hit buffer, sorts the hits by distance and takes the first one that qualifies.
 */
#include "core/game_util.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"
#include "units/visual/unit_maps.h"

namespace qx {

using L = GameLayer;

bool GameUtil::IsObjectCanStayAbove(Handle<SceneObject> object) {
  if (!object) return true;
  // The other players' layer is refused and ordinary layers are accepted. Only actors and the
  // local player go on to the unit lookup, where a collider without a unit counts as ground.
  if (object->Layer() != L::LAYER_ACTOR && object->Layer() != L::LAYER_LOCALPLAYER)
    return object->Layer() != L::LAYER_PLAYER;
  const UnitBase* unit = UnitColliderMap::Instance().GetUnitByCollder(object->GetComponent<Collider>());
  return !unit || unit->CanStayOnTheAbove();
}

int GameUtil::GetPlayerSampleStandLayers(int own_layers) {
  return UnitBase::GetCommonDetectLayer() & ~(own_layers | L::Mask(L::LAYER_PLAYER, L::LAYER_LOCALPLAYER));
}

bool GameUtil::GetPlayerSampleStandHitResult(const Vector3& position, int own_layers, float radius,
                                             float up_length, float down_length, RaycastHit& result,
                                             bool sphere) {
  const int layers = GetPlayerSampleStandLayers(own_layers);

  // down_length is measured from the raised origin: with up_length 1 and down_length 3 the cast
  // ends 2 below the position.
  const Ray ray(position + kUp * up_length, kDown);
  const std::span<RaycastHit> buffer = s_arRayCastHitBuffer;
  const auto hits =
      buffer.first(sphere ? Physics::SphereCastAll(ray, radius, buffer, down_length, layers, Triggers::Ignore)
                          : Physics::RaycastAll(ray, buffer, down_length, layers, Triggers::Ignore));
  // Mostly the ray meets the ground alone, and one hit is in order already.
  if (hits.size() > 1)
    std::ranges::sort(hits,
                      [](const auto& a, const auto& b) { return CompareCollideResultByDistance(a, b) < 0; });
  const auto ground = std::ranges::find_if(hits, [](const RaycastHit& hit) {
    SceneObject& object = hit.collider->Object();
    // Only actors need the question, since the mask has already left out both player layers.
    return object.Layer() != L::LAYER_ACTOR || IsObjectCanStayAbove(object);
  });
  // A miss overwrites the caller's result with an empty hit, so no earlier hit lingers there.
  result = ground != hits.end() ? *ground : RaycastHit();
  return ground != hits.end();
}

}  // namespace qx
