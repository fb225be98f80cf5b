#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"
#include "units/visual/unit_maps.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

int SubSceneManagerExtension::SampleGroundHeightLayerMask() {
  using L = GameLayer;
  return MaskOf(L::LAYER_TREEAIN, L::LAYER_OBJECT, L::LAYER_ROAD, L::LAYER_Workbench, L::LAYER_PIECE,
                L::LAYER_BUNKER, L::LAYER_BUILDING, L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);
}

GroundSample SubSceneManagerExtension::SampleSubSceneHeightByRay(const Vector3& position, bool use_own_height,
                                                                 int layers, bool is_server_position) {
  // The lowest start that finds anything wins, so that a floor is not mistaken for the one above it.
  constexpr struct { float rise, length; } kRays[] = {{0.01f, 0.05f}, {1, 3000}, {5, 3000}};

  const Vector3 start = is_server_position ? SubSceneManager::ServerToClientPosition(position) : position;
  for (const auto& [rise, length] : kRays) {
    if (const auto hit = Physics::Raycast({start + kUp * rise, kDown}, length, layers, Triggers::Ignore))
      return {hit->point.y, hit->normal, true};
  }
  return {use_own_height ? position.y : 0};
}

GroundSample SubSceneManagerExtension::SampleSubSceneHeightByRay(const Vector3& position, float distance,
                                                                 int layers, Handle<SceneObject> ignored) {
  std::array<RaycastHit, 5> hits;
  const int count = Physics::RaycastAll({position, kDown}, hits, distance, layers, Triggers::Ignore);
  for (const RaycastHit& hit : std::span(hits).first(count)) {
    const SceneObject& object = hit.collider->Object();
    const UnitBase* unit = object.Layer() == GameLayer::LAYER_ACTOR
                               ? UnitColliderMap::Instance().GetUnitByCollder(hit.collider)
                               : nullptr;
    if (&object != ignored.Get() && hit.point.y > 0 && (!unit || unit->CanStayOnTheAbove()))
      return {hit.point.y, hit.normal, true};
  }
  return {};
}

float SubSceneManagerExtension::SampleSubSceneMoveHeight(const Vector3& position, int ignored_layer) {
  const int layers = SampleGroundHeightLayerMask() & ~MaskOf(ignored_layer);
  return std::max(SampleSubSceneHeightByRay(position, true, layers, true).height,
                  SubSceneManager::SampleSubSceneTerrainHeight(position));
}

}  // namespace qx
