/*
 * Checks the arithmetic that turns authored resources and the sky's weather, wind and sun into
 * global render parameters. EngineRenderSettings holds what the sky and the drawn camera supply,
 * and GameAssetResources holds the authored values. GameGlobalSetting::UpdateGlobalParameters
 * combines the two, so the tests fill both before they call it. The results are static and are
 * read directly.
 */
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/render_pipeline.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;
using Global = GameGlobalSetting;

class RenderSettings : public EngineTest {};

TEST_F(RenderSettings, NothingChangesUntilTheGlobalResourcesAreThereAndThenEverythingAtOnce) {
  const Ref<GameAssetResources> resources = MakeAsset<GameAssetResources>();
  resources->GlobalViewDistance = 180;
  resources->LOD0DistanceParameters = {10, 60, 100, 0};
  resources->LOD1DistanceParameters = {20, 120, 190, 0};
  resources->LOD2DistanceParameters = {30, 240, 250, 0};
  resources->CharactorLODParameters = {5, 10, 20};
  resources->DebugDrawTreeLOD = true;
  // Angle, amplitude 2, speed 3 and scale 4. The resource's own wind is left at its defaults, and
  // the factors come back reordered as (3, 4, 2, 1).
  Settings::UpdateGlobalWind(90, 2, 3, 4);

  GameAssetResources::ConfigGameAssetResource(resources);
  Global::UpdateGlobalParameters();
  // Distances are also kept squared, so they can be compared with squared lengths without taking a
  // root.
  EXPECT_EQ(Global::GlobalViewDistance2, 180 * 180);
  // Objects are not seen beyond the view distance; trees may be.
  EXPECT_EQ(Global::GetLOD2Distance(AssetType::Asset_Tree), 240);
  // The authored 190 is cut to the view distance of 180, as is the 250 of the next level, while
  // the tree's 240 above is left alone.
  EXPECT_EQ(Global::GetLOD1Distance(AssetType::Asset_Object), 180);
  EXPECT_EQ(Global::GetLOD2Distance2(AssetType::Asset_Object), 180 * 180);
  // The table has three levels for three asset types. Entry 4 is the middle type at the middle
  // level, 120 squared, and entry 8 the last type at the last level, cut to 180 and squared.
  EXPECT_EQ(Global::AssetLODDistance2[4], 120 * 120);
  EXPECT_EQ(Global::AssetLODDistance2[8], 180 * 180);
  // The getter must return the table itself and not a copy.
  EXPECT_EQ(&Global::GetAssetLODDistance2(), &Global::AssetLODDistance2);
  EXPECT_THAT(Global::CharactorLODDistance2, IsNear(Vector3(25, 100, 400)));
  EXPECT_TRUE(Global::DebugDrawTreeLOD);
  // The sky's wind scales the authored one: speed, scale, amplitude, and the last stays.
  EXPECT_THAT(Global::GlobalTreeWindParameters, IsNear(Vector4(3, 4, 2, 1)));
}

TEST_F(RenderSettings, TheSkysWindTurnsFromTheNorth) {
  // Before the sky pushes any wind the factors are all 1, so multiplying by them changes nothing.
  EXPECT_EQ(Settings::GetOverrideWindParams(), Vector4(1, 1, 1, 1));
  Settings::UpdateGlobalWind(90, 0.5f, 2, 3);
  // The cosine and sine of the angle, then the angle itself in degrees.
  EXPECT_THAT(Settings::GlobalWindDirParams, IsNear(Vector3(0, 1, 90)));
  EXPECT_THAT(Settings::GlobalWindDir, IsNear(kRight));
  EXPECT_TRUE(Settings::OverrideGlobalWindParams);
  EXPECT_EQ(Settings::GetOverrideWindParams(), Vector4(2, 3, 0.5f, 1));
}

TEST_F(RenderSettings, AGrazingSunIsSteepenedInItsOwnCompassDirection) {
  // A pitch under 22.5 degrees is raised to it and the heading of 30 is kept. Straight down has no
  // heading to keep, so it must pass through unchanged.
  const struct {
    Vector3 rays, expected;
  } cases[] = {
      {Euler(10, 30, 0) * kForward, Euler(22.5f, 30, 0) * kForward},  // 10 degrees below the horizon.
      {Euler(60, 30, 0) * kForward, Euler(60, 30, 0) * kForward},     // Steep enough already.
      {Euler(-10, 0, 0) * kForward, Euler(22.5f, 0, 0) * kForward},   // From below.
      {kDown, kDown},                                                 // Overhead.
  };
  for (const auto& [rays, expected] : cases) {
    Settings::MainlightDirection = rays;
    EXPECT_THAT(Settings::GetMainLightShadowDirection(22.5f), IsNear(expected)) << fmt::format("{}", rays);
  }
}

// The vegetation's shadows are projected along the sun that the world's camera is drawn with.
TEST_F(RenderSettings, TheSunOfTheWorldsCameraIsTheMainLight) {
  RenderPipeline::Register();
  SceneObject::Create("Main").AddComponent<Camera>();
  Light& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.color = {1, 0.9f, 0.8f, 1};
  sun.intensity = 1.5f;
  sun.Object().SetRotation(Euler(10, 90, 0));
  // The sun's values are picked up while the camera is drawn, so this step has to come before
  // UpdateGlobalParameters below. Intensity is kept apart: the colour is not multiplied by 1.5.
  Step();
  EXPECT_THAT(Settings::MainlightDirection, IsNear(Euler(10, 90, 0) * kForward));
  EXPECT_EQ(Settings::MainlightColor, sun.color);
  EXPECT_EQ(Settings::MainlightIntensity, 1.5f);

  // So a low sun in the west throws them eastwards, not to the north.
  const Ref<GameAssetResources> resources = MakeAsset<GameAssetResources>();
  GameAssetResources::ConfigGameAssetResource(resources);
  Global::UpdateGlobalParameters();
  EXPECT_THAT(Global::MainLightShadowDirection, IsNear(Euler(22.5f, 90, 0) * kForward));
}

TEST_F(RenderSettings, RainDimsWhatAsksForItButLeavesAFifth) {
  const struct {
    bool disabled;
    float rain, factor;
  } cases[] = {{true, 1, 0.2f}, {true, 0.5f, 0.5f}, {false, 1, 1}, {true, 0, 1}};
  // The factor is 1 - rain but at least 0.2: rain 0.5 gives 0.5, and rain 1 gives 0.2 instead of
  // 0. Without the flag it stays 1 in any rain.
  for (const auto& [disabled, rain, factor] : cases) {
    Settings::WeatherRainIntensity = rain;
    EXPECT_FLOAT_EQ(Settings::GetWeatherRainFactor(disabled), factor);
  }
}

}  // namespace
}  // namespace qx
