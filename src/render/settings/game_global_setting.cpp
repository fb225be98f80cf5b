/*
 * Refreshes the shared render globals from the GameAssetResources asset and the current
 * EngineRenderSettings. UpdateGlobalParameters derives the shadow direction, scales the wind, and
 * fills the distance tables by asset type, with squares beside them so that squared lengths can be
 * compared without a root. Later changes to the asset, the sun or the wind show only after another
 * call.
 */
#include "render/settings/game_global_setting.h"

#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"

namespace qx {
namespace {

// Limits shadows on level ground to about 2.4 times an object's height, as 1 / tan(22.5°) is 2.41.
constexpr float kLowestShadowSun = 22.5f;  // Degrees.
constexpr int kTypes = static_cast<int>(AssetType::Asset_MAX);

void CopyDebugViews(const GameAssetResources& source) {
  using G = GameGlobalSetting;
  G::DebugSceneStreaming = source.DebugSceneStreaming;
  G::DebugSceneCulling = source.DebugSceneCulling;
  G::DebugSceneCullingID = source.DebugSceneCullingID;
  G::DebugDrawHexagonTerrain = source.DebugDrawHexagonTerrain;
  G::DebugDrawOctreeTerrain = source.DebugDrawOctreeTerrain;
  G::DebugDrawGrassLOD = source.DebugDrawGrassLOD;
  G::DebugDrawTreeLOD = source.DebugDrawTreeLOD;
  G::DebugDrawObjectLOD = source.DebugDrawObjectLOD;
  G::DebugDrawGrassColor = source.DebugDrawGrassColor;
  G::DebugDrawTreeColor = source.DebugDrawTreeColor;
  G::DebugDrawObjectColor = source.DebugDrawObjectColor;
  G::DebugDrawShadowColor = source.DebugDrawShadowColor;
  // The one flag whose name differs between the asset and the globals.
  G::DebugDrawShadowDistance = source.DebugDrawShadow;
}

}  // namespace

void GameGlobalSetting::UpdateGlobalParameters() {
  const Ref<GameAssetResources> source = GameAssetResources::Manager();
  // Without the asset every global keeps its previous value, the shadow direction included.
  if (!source) return;
  MainLightShadowDirection = EngineRenderSettings::GetMainLightShadowDirection(kLowestShadowSun);
  GlobalViewDistance = source->GlobalViewDistance;
  GlobalViewDistance2 = GlobalViewDistance * GlobalViewDistance;
  // The sky's wind scales the authored one.
  const Vector4 wind = EngineRenderSettings::GetOverrideWindParams();
  // The factors are speed, scale, amplitude and 1, in that order, so the asset's x, y and z must
  // match it and w is kept. Until the sky pushes a wind they are all 1.
  GlobalTreeWindParameters = source->GamGlobalTreeWindParameters * wind;
  GlobalGrassWindParameters = source->GamGlobalGrassWindParameters * wind;
  CharactorLODDistance2 = source->CharactorLODParameters * source->CharactorLODParameters;
  MonsterLODDistance2 = source->MonsterLODParameters * source->MonsterLODParameters;

  // Objects are not seen beyond the view distance; grass and trees have their own, shorter ones.
  const std::array levels{source->LOD0DistanceParameters, source->LOD1DistanceParameters,
                          source->LOD2DistanceParameters};
  const std::array distances{&VegetationLOD0Distance, &VegetationLOD1Distance, &VegetationLOD2Distance};
  const std::array squares{&VegetationLOD0Distance2, &VegetationLOD1Distance2, &VegetationLOD2Distance2};
  for (int type = 0; type < kTypes; ++type) {
    const bool capped = type == static_cast<int>(AssetType::Asset_Object);
    for (int level = 0; level < 3; ++level) {
      // Capped before squaring, so both tables agree: a view distance of 500 turns an object's 800
      // into 500 and 250000. GlobalViewDistance must therefore be set before this loop.
      const float distance = capped ? std::min(GlobalViewDistance, levels[level][type]) : levels[level][type];
      (*distances[level])[type] = distance;
      (*squares[level])[type] = distance * distance;
      // One flat table with three levels per type: type 2, level 1 is entry 7.
      AssetLODDistance2[type * 3 + level] = distance * distance;
    }
    VegetationShadowDistance[type] = source->VegetationShadowDistance[type];
    VegetationShadowLODFactor[type] = source->VegetationShadowLODFactor[type];
  }
  CopyDebugViews(*source);
}

}  // namespace qx
