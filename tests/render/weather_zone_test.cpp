/*
 * Checks weather that depends on place: boxes with a blend margin weigh in by distance, and their
 * weather is mixed with the day's. The first two tests ask WeatherZone directly for weights and
 * mixtures. The other two run frames in which the weather at the tagged main camera reaches
 * EngineRenderSettings, where DoWeatherFx picks it up, and in which rain closes the sky and dims
 * the sun. Both register the RenderPipeline first and take a Step after a change, before they look
 * at its effect.
 */
#include "render/settings/weather_zone.h"
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sky.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/pipeline_weather.h"
#include "render/settings/render_pipeline.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;

class WeatherZones : public EngineTest {
 protected:
  // A box of `size` metres at `at`, raining `rain` and wetting `wetness`.
  static WeatherZone& Zone(const Vector3& at, const Vector3& size, float blend, float rain,
                           float wetness = 0) {
    SceneObject& object = SceneObject::Create("Zone");
    object.SetPosition(at);
    object.SetLocalScale(size);
    WeatherZone& zone = object.AddComponent<WeatherZone>();
    zone.profile = MakeAsset<WeatherProfile>();
    zone.profile->rainIntensity = rain;
    zone.profile->wetness = wetness;
    zone.profile->rainColor = kWhite;
    zone.blend_distance = blend;
    return zone;
  }
};

TEST_F(WeatherZones, WeighByTheDistanceOutsideTheirBoxAlongItsOwnAxes) {
  WeatherZone& zone = Zone({0, 0, 0}, {10, 4, 2}, 4, 1);
  zone.Object().SetRotation(Euler(0, 90, 0));  // Its 10 m now run along z.
  const struct {
    Vector3 at;
    float weight;
  } cases[] = {{{0, 0, 0}, 1}, {{0, 0, 4.9f}, 1}, {{0, 0, 7}, 0.5f},    {{3, 0, 0}, 0.5f},
               {{0, 0, 9}, 0}, {{5, 0, 0}, 0},    {{0, 2 + 2, 0}, 0.5f}};
  // The half sizes are 5, 2 and 1, and after the turn the 5 lies along z and the 1 along x. So z =
  // 7 is 2 m outside a 4 m margin and weighs 1 - 2/4 = 0.5, as does x = 3, while z = 9 and x = 5
  // are 4 m out and weigh 0.
  for (const auto& [at, weight] : cases) EXPECT_NEAR(zone.WeightAt(at), weight, 1e-5f) << at.x << " " << at.z;

  zone.blend_distance = 0;
  EXPECT_EQ(zone.WeightAt({0, 0, 5.5f}), 0) << "no margin is a hard edge";
  EXPECT_EQ(zone.WeightAt({0, 0, 0}), 1);
  zone.profile = nullptr;
  EXPECT_EQ(zone.WeightAt({0, 0, 0}), 0) << "a zone whose profile has not come has no weather";
}

TEST_F(WeatherZones, LayTheirWeatherOverTheDaysAndShareItWhereTheyOverlap) {
  Zone({0, 0, 0}, Vector3(10), 10, 1, 0.5f);
  Zone({100, 0, 0}, Vector3(10), 10, 0.2f);
  Zone({104, 0, 0}, Vector3(10), 10, 0.6f);
  const SkyWeather day{0.1f, 0.2f, kBlack, 0.3f};

  // The first zone reaches to x = 15 and the second begins at 85, so the day's weather must come
  // back unchanged.
  const SkyWeather far = WeatherZone::BlendAt({50, 0, 0}, day);
  EXPECT_EQ(std::tuple(far.rain, far.wetness, far.snow), std::tuple(0.1f, 0.2f, 0.3f));
  const SkyWeather inside = WeatherZone::BlendAt({0, 0, 0}, day);
  EXPECT_EQ(std::tuple(inside.rain, inside.wetness, inside.snow), std::tuple(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(inside.rain_color, kWhite);
  const SkyWeather margin = WeatherZone::BlendAt({10, 0, 0}, day);  // Halfway through the blend.
  // The point is 5 m outside a 10 m margin, so zone and day count half each: rain 0.5 * 1 + 0.5 *
  // 0.1 = 0.55 and snow 0.5 * 0 + 0.5 * 0.3 = 0.15.
  EXPECT_NEAR(margin.rain, 0.55f, 1e-5f);
  EXPECT_NEAR(margin.snow, 0.15f, 1e-5f);
  EXPECT_NEAR(margin.rain_color.r, 0.5f, 1e-5f);
  // x = 102 lies in both boxes, 95 to 105 and 99 to 109. Rain is (0.2 + 0.6) / 2 = 0.4, and the
  // day keeps no share, so its snow is gone.
  const SkyWeather both = WeatherZone::BlendAt({102, 0, 0}, day);
  EXPECT_NEAR(both.rain, 0.4f, 1e-5f) << "two zones at full weight share the weather evenly";
  EXPECT_NEAR(both.snow, 0, 1e-5f);
}

TEST_F(WeatherZones, TheSkyPushesTheWeatherAroundTheMainCameraUntilNoZoneIsLeft) {
  RenderPipeline::Register();
  SceneObject::Create("Sky").AddComponent<Sky>().time_goes = false;
  SceneObject& camera = SceneObject::Create("Main Camera");
  camera.SetTag(GameTag::MAIN_CAMERA);
  camera.AddComponent<Camera>();
  WeatherFx& day = SceneObject::Create("Weather").AddComponent<WeatherFx>();
  day.rainIntensity = 0.3f;
  WeatherZone& zone = Zone({0, 0, 40}, Vector3(10), 20, 0.9f, 0.8f);

  camera.SetPosition({0, 0, 40});
  Step();
  EXPECT_TRUE(Settings::OverrideWeatherParams);
  EXPECT_EQ(std::tuple(Settings::OverrideWeatherRainIntensity, Settings::OverrideWeatherWetness),
            std::tuple(0.9f, 0.8f));
  PipelineWeather::DoWeatherFx(nullptr);
  EXPECT_EQ(Settings::WeatherRainIntensity, 0.9f);

  camera.SetPosition({0, 0, -100});
  Step();
  // The override stays on while a zone exists, even far away; it then carries the day's own
  // values.
  EXPECT_EQ(Settings::OverrideWeatherRainIntensity, 0.3f) << "outside every zone the day's weather is pushed";

  zone.Object().Destroy();
  Step(2);
  EXPECT_FALSE(Settings::OverrideWeatherParams);
  // With the override off, DoWeatherFx must follow the WeatherFx component again, so a changed
  // value has to come through.
  day.rainIntensity = 0.1f;
  PipelineWeather::DoWeatherFx(nullptr);
  EXPECT_EQ(Settings::WeatherRainIntensity, 0.1f);
}

TEST_F(WeatherZones, RainClosesTheSkyAndDimsTheSunWhereItFalls) {
  RenderPipeline::Register();
  SceneObject& sky_object = SceneObject::Create("Sky");
  Sky& sky = sky_object.AddComponent<Sky>();
  // The clock stands still at noon, so a change in the sunlight can come from the weather alone.
  sky.time_goes = false;
  sky.time_of_day = 12;
  SceneObject& camera = SceneObject::Create("Main Camera");
  camera.SetTag(GameTag::MAIN_CAMERA);
  camera.AddComponent<Camera>();
  WeatherFx& day = SceneObject::Create("Weather").AddComponent<WeatherFx>();
  Zone({0, 0, 40}, Vector3(10), 20, 0.9f);
  const auto sunlight = [&] { return sky_object.GetComponent<Light>()->color.g; };

  camera.SetPosition({0, 0, -100});
  Step();
  const float clear_sun = sunlight();
  EXPECT_EQ(sky.Overcast(), 0) << "a dry day keeps its sky";
  EXPECT_EQ(Environment::Current().cloud_cover, sky.cloud_cover);

  camera.SetPosition({0, 0, 40});
  Step();
  EXPECT_EQ(sky.Overcast(), 1) << "under the zone's rain";
  EXPECT_EQ(Environment::Current().cloud_cover, 1);
  EXPECT_LT(sunlight(), clear_sun * 0.5f);

  camera.SetPosition({0, 0, -100});
  day.rainIntensity = 0.2f;
  Step();
  // Rain of 0.2 closes the sky by 0.4, whereas the zone's 0.9 closed it fully at 1.
  EXPECT_NEAR(sky.Overcast(), 0.4f, 1e-5f) << "the day's shower clouds the sky by its strength";
  day.rainIntensity = 0;
  Step();
  EXPECT_EQ(sunlight(), clear_sun);
}

}  // namespace
}  // namespace qx
