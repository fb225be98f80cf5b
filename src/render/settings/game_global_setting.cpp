#include "render/settings/game_global_setting.h"

#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"

namespace qx {
namespace {

constexpr float kLowestShadowSun = 22.5f;  // Degrees.

}  // namespace

void GameGlobalSetting::UpdateGlobalParameters() {
  const Ref<GameAssetResources> source = GameAssetResources::Manager();
  if (!source) return;
  MainLightShadowDirection = EngineRenderSettings::GetMainLightShadowDirection(kLowestShadowSun);
  GlobalViewDistance = source->GlobalViewDistance;
  GlobalViewDistance2 = GlobalViewDistance * GlobalViewDistance;
  GlobalTreeWindParameters =
      source->GamGlobalTreeWindParameters * EngineRenderSettings::GetOverrideWindParams();
  GlobalGrassWindParameters =
      source->GamGlobalGrassWindParameters * EngineRenderSettings::GetOverrideWindParams();
  CharactorLODDistance2 = source->CharactorLODParameters * source->CharactorLODParameters;
  MonsterLODDistance2 = source->MonsterLODParameters * source->MonsterLODParameters;

  const std::array levels{source->LOD0DistanceParameters, source->LOD1DistanceParameters,
                          source->LOD2DistanceParameters};
  for (int type = 0; type < static_cast<int>(AssetType::Asset_MAX); ++type) {
    const float limit = type == static_cast<int>(AssetType::Asset_Object) ? GlobalViewDistance : kInfinity;
    for (int level = 0; level < 3; ++level) {
      const float distance = std::min(levels[level][type], limit);
      AssetLODDistance2[type * 3 + level] = distance * distance;
    }
    VegetationShadowDistance[type] = source->VegetationShadowDistance[type];
    VegetationShadowLODFactor[type] = source->VegetationShadowLODFactor[type];
  }
}

}  // namespace qx
