#include "core/game_layer.h"
#include "engine/physics/physics.h"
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

float SubSceneManagerExtension::SampleSubSceneMoveHeight(const Vector3& position, int ignored_layer) {
  const int layers = SampleGroundHeightLayerMask() & ~MaskOf(ignored_layer);
  return std::max(SampleSubSceneHeightByRay(position, true, layers, true).height,
                  SubSceneManager::SampleSubSceneTerrainHeight(position));
}

}  // namespace qx
