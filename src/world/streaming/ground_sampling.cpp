/*
 * Finds the height of the ground by casting rays straight down, ignoring triggers. One overload
 * tries the short list in kHeightRays, the other a single ray whose hits it filters.
 * SampleSubSceneMoveHeight combines the first with the terrain height of the tile.
 */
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

namespace {

// The lowest start that finds anything wins, so that a floor is not mistaken for the one above it.
constexpr struct { float rise, length; } kHeightRays[] = {{0.01f, 0.05f}, {1, 3000}, {5, 3000}};
// Metres around the rays, more than their rounding.
constexpr float kReachMargin = 0.05f;

}  // namespace

Bounds SubSceneManagerExtension::HeightRaysReach(std::span<const Vector3> places) {
  Vector3 low(kInfinity), high(-kInfinity);
  for (const Vector3& place : places) low = glm::min(low, place), high = glm::max(high, place);
  float lowest = kInfinity, highest = -kInfinity;
  for (const auto& [rise, length] : kHeightRays) {
    lowest = std::min(lowest, rise - length);
    highest = std::max(highest, rise);
  }
  return Bounds::FromMinMax(low + Vector3(-kReachMargin, lowest - kReachMargin, -kReachMargin),
                            high + Vector3(kReachMargin, highest + kReachMargin, kReachMargin));
}

GroundSample SubSceneManagerExtension::SampleSubSceneHeightByRay(const Vector3& position, bool use_own_height,
                                                                 int layers, bool is_server_position) {
  const Vector3 start = is_server_position ? SubSceneManager::ServerToClientPosition(position) : position;
  // For a place at y 10 the rays start at 10.01, 11 and 15, and the first reaches down only to
  // 9.96.
  for (const auto& [rise, length] : kHeightRays) {
    if (const auto hit = Physics::Raycast({start + kUp * rise, kDown}, length, layers, Triggers::Ignore))
      return {hit->point.y, hit->normal, true};
  }
  return {use_own_height ? position.y : 0};
}

GroundSample SubSceneManagerExtension::SampleSubSceneHeightByRay(const Vector3& position, float distance,
                                                                 int layers, Handle<SceneObject> ignored) {
  // At most five hits are looked at, and those rejected below use up places among them.
  std::array<RaycastHit, 5> hits;
  const int count = Physics::RaycastAll({position, kDown}, hits, distance, layers, Triggers::Ignore);
  for (const RaycastHit& hit : std::span(hits).first(count)) {
    const SceneObject& object = hit.collider->Object();
    const UnitBase* unit = object.Layer() == GameLayer::LAYER_ACTOR
                               ? UnitColliderMap::Instance().GetUnitByCollder(hit.collider)
                               : nullptr;
    // An actor's collider that maps to no unit is accepted like plain ground. Hits at height 0 or
    // below are not.
    if (&object != ignored.Get() && hit.point.y > 0 && (!unit || unit->CanStayOnTheAbove()))
      return {hit.point.y, hit.normal, true};
  }
  return {};
}

float SubSceneManagerExtension::SampleSubSceneMoveHeight(const Vector3& position, int ignored_layer) {
  const int layers = SampleGroundHeightLayerMask() & ~MaskOf(ignored_layer);
  // A ray that misses yields position.y, and so does a place without a built tile, so the larger
  // value is never a stray 0.
  return std::max(SampleSubSceneHeightByRay(position, true, layers, true).height,
                  SubSceneManager::SampleSubSceneTerrainHeight(position));
}

}  // namespace qx
