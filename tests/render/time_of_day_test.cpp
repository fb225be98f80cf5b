/*
 * Tests how materials, particles and lights change with the hour, the rain, the distance and the
 * view, and how scripts set the hour. The inputs go in through static fields of
 * EngineRenderSettings; a test then calls a component's update by hand or lets Step run it, and
 * reads the result from the renderer, material, emitter or light. Since those fields are shared, a
 * value set for one update still holds at the next. Where being out of view matters, the camera's
 * frustum has to be collected before the first update.
 */
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/sky.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/time_of_day_animation.h"
#include "render/view/camera_helper.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;

class TimeOfDay : public EngineTest {
 protected:
  // At the origin, looking along +z.
  static void LookAlongZ() {
    SceneObject& object = SceneObject::Create("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    camera.field_of_view = 60;
    camera.far_clip = 300;
    camera.target = MakeAsset<RenderTexture>(TargetSpec{.width = 64, .height = 64});
    // The frustum is collected here by hand, once the lens and target are set, because the test
    // that uses this camera calls the updates directly and never steps a frame.
    CameraHelper::CollectCameraFrustum(&camera);
  }

  // The renderer gets its material before the component is added, since a test reads
  // CachedMaterial before the first update. The authored emission, with its alpha of 0.8, is what
  // later expectations are worked out from.
  static MaterialColorModify& Lamp(MaterialPropItem item, const Vector3& at = {0, 0, 20}) {
    const Ref<Material> glass = MakeAsset<Material>(Shader::BuiltIn("lit"));
    glass->SetColor("_EmissionColor", {0.1f, 0.2f, 0.3f, 0.8f});
    MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube), glass);
    renderer.Object().SetPosition(at);
    auto& modify = renderer.Object().AddComponent<MaterialColorModify>();
    modify.Items = {std::move(item)};
    return modify;
  }
};

TEST_F(TimeOfDay, AMaterialItemShowsItsRenderersOnlyOutsideTheHoursItsCurveHidesThem) {
  MaterialPropItem night;
  night.ColorID = 1;
  // The keys are in hours while the setting is a fraction of the day: 0.5 is 12:00 and 0.3 is
  // 7:12, both at value 0, and 0.9 is 21:36 and 0.1 is 2:24, both at 1. The pairs of keys 0.01 h
  // apart make the curve nearly a step.
  night.RenderCurve.keys = {{0, 1}, {5.99f, 1}, {6, 0}, {18, 0}, {18.01f, 1}, {24, 1}};
  MaterialColorModify& lamp = Lamp(night);
  const auto shown = [&](float day) {
    Settings::DayOfTimeNormalized = day;
    lamp.UpdateMaterial();
    return lamp.CachedRenders.at(0)->IsEnabled();
  };
  // Hidden and shown hours take turns, so each call after the first has to flip the renderer, and
  // one that stuck in either state would fail.
  EXPECT_FALSE(shown(0.5f));
  EXPECT_TRUE(shown(0.9f));
  EXPECT_FALSE(shown(0.3f));
  EXPECT_TRUE(shown(0.1f));
}

TEST_F(TimeOfDay, MaterialColoursFollowTheModeTheFadeAndTheRain) {
  MaterialPropItem item;
  item.ColorID = 5;  // Taken modulo four: "_EmissionColor".
  // In this mode the gradient's red must not reach the material; only its alpha counts, here 0.5 *
  // 0.5 = 0.25.
  item.ColorMode = 1;
  item.Color.color_keys = {{{1, 0, 0}, 0}};
  item.Color.alpha_keys = {{0.5f, 0}};
  // The curve is flat, so the result does not depend on how far the camera is.
  item.DistanceFadeCurve = Curve::Linear(0, 0.5f, 100, 0.5f);
  MaterialColorModify& lamp = Lamp(item);
  const Ref<Material> material = lamp.CachedMaterial.at(0);
  lamp.UpdateMaterial();
  // The material's colour stays; its alpha is the gradient's times the fade.
  EXPECT_THAT(material->GetColor("_EmissionColor").ToVector(), IsNear(Vector4(0.1f, 0.2f, 0.3f, 0.25f)));

  // Full rain leaves a fifth of a fade of 0.04, too little to show.
  lamp.Items[0].DistanceFadeCurve = Curve::Linear(0, 0.04f, 100, 0.04f);
  // With this flag the rain weakens the item: 0.04 / 5 = 0.008, at which the renderer is switched
  // off instead of being drawn almost clear.
  lamp.RainDisabled = true;
  Settings::WeatherRainIntensity = 1;
  lamp.UpdateMaterial();
  EXPECT_FALSE(lamp.CachedRenders.at(0)->IsEnabled());
}

TEST_F(TimeOfDay, AMaterialThatArrivesAfterTheComponentIsEnabledIsAnimatedToo) {
  MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube), nullptr);
  renderer.materials = {nullptr};  // As a tile leaves it while the material loads.
  auto& modify = renderer.Object().AddComponent<MaterialColorModify>();
  modify.Items.emplace_back().Color.color_keys = {{{0, 1, 0}, 0}};
  // This update meets an empty slot. It must neither fail nor count the slot as settled, or the
  // material put there below would never be animated.
  modify.UpdateMaterial();

  const Ref<Material> glass = MakeAsset<Material>(Shader::BuiltIn("lit"));
  // Starting from white, the green expected below can only have come from the gradient.
  glass->SetColor("_BaseColor", kWhite);
  renderer.materials[0] = glass;
  modify.UpdateMaterial();
  EXPECT_THAT(glass->GetColor("_BaseColor").ToVector(), IsNear(Vector4(0, 1, 0, 1)));
}

TEST_F(TimeOfDay, AFadeThatKeepsTheAuthoredAlphaScalesItAnewEachFrameAndGivesItBackAfterTheRain) {
  MaterialPropItem item;
  item.ColorMode = 0;
  item.ColorID = 1;
  // The gradient has no alpha keys, so the alpha expected below is the authored one times the
  // rain's factor.
  item.Color.color_keys = {{{1, 0.5f, 0}, 0}};
  MaterialColorModify& lamp = Lamp(item);
  lamp.RainDisabled = true;
  ParticleEmitter& emitter = SceneObject::Create("Embers").AddComponent<ParticleEmitter>();
  emitter.color = {1, 1, 1, 0.5f};
  auto& embers = emitter.Object().AddComponent<TimeOfDayParticle>();
  TimeOfDayParticle::ParticleItem particle{.Renderer = &emitter, .Particle = &emitter};
  particle.R = TimeOfDayParticle::RT::Color;
  particle.Color.color_keys = {{{0, 0, 1}, 0}};
  embers.RainDisabled = true;
  embers.Particles = {particle};

  const auto alphas = [&](float rain) {
    Settings::WeatherRainIntensity = rain;
    // Several frames show up a factor applied to its own result. With a factor of 0.5, say, 0.8
    // must stay at 0.4 and not sink to 0.1 by the third frame.
    for (int frame = 0; frame < 3; ++frame) {
      lamp.UpdateMaterial();
      embers.UpdateParticleColor();
    }
    return std::pair(lamp.CachedMaterial.at(0)->GetColor("_EmissionColor").a, emitter.color.a);
  };
  const auto [lamp_in_rain, embers_in_rain] = alphas(0.5f);
  // Read while the rain is still at 0.5, as the call of alphas(0) below changes the setting.
  const float factor = Settings::GetWeatherRainFactor(true);
  EXPECT_NEAR(lamp_in_rain, 0.8f * factor, 1e-5f);
  EXPECT_NEAR(embers_in_rain, 0.5f * factor, 1e-5f);
  // Without rain both alphas return in full, which needs the authored values kept apart from the
  // dimmed ones.
  EXPECT_THAT(alphas(0), testing::Pair(testing::FloatEq(0.8f), testing::FloatEq(0.5f)));
}

TEST_F(TimeOfDay, AnObjectOutOfViewKeepsItsLookAndParticlesHideOnTheReflectionLayerUntilSeenAgain) {
  LookAlongZ();
  MaterialPropItem item;
  item.Color.color_keys = {{{0, 1, 0}, 0}};
  MaterialColorModify& behind = Lamp(item, {0, 0, -50});
  behind.UpdateMaterial();
  EXPECT_THAT(behind.CachedMaterial.at(0)->GetColor("_EmissionColor").ToVector(),
              IsNear(Vector4(0.1f, 0.2f, 0.3f, 0.8f)));

  ParticleEmitter& emitter = SceneObject::Create("Smoke").AddComponent<ParticleEmitter>();
  emitter.color = {0.2f, 0.4f, 0.6f, 0.5f};
  emitter.Object().SetLayer(GameLayer::LAYER_OBJECT);
  emitter.Object().SetPosition({0, 0, 20});
  auto& smoke = emitter.Object().AddComponent<TimeOfDayParticle>();
  TimeOfDayParticle::ParticleItem particle{.Renderer = &emitter, .Particle = &emitter};
  particle.R = TimeOfDayParticle::RT::Alpha;
  particle.Color.alpha_keys = {{0.4f, 0}};
  smoke.Particles = {particle};
  // Moved only after the component has its particles, so the change from seen to unseen falls to
  // the update.
  emitter.Object().SetPosition({0, 0, -50});
  smoke.UpdateParticleColor();
  EXPECT_EQ(smoke.InvisbleFlag, 1);
  EXPECT_FALSE(emitter.IsEnabled());
  EXPECT_EQ(emitter.Object().Layer(), 13);

  emitter.Object().SetPosition({0, 0, 20});
  smoke.UpdateParticleColor();
  // Coming back into view must undo all three changes: the flag, the disabled renderer and the
  // layer, which was set before the component was added.
  EXPECT_EQ(smoke.InvisbleFlag, 0);
  EXPECT_TRUE(emitter.IsEnabled());
  EXPECT_EQ(emitter.Object().Layer(), GameLayer::LAYER_OBJECT);
  // The start colour's own colour, with the gradient's alpha.
  EXPECT_THAT(emitter.color.ToVector(), IsNear(Vector4(0.2f, 0.4f, 0.6f, 0.4f)));
}

TEST_F(TimeOfDay, ALightGoesOffBeyondTheFadeDistanceAndTakesItsDefaultCurves) {
  Light& light = SceneObject::Create("Lamp").AddComponent<Light>();
  light.shadows = LightShadows::Hard;
  light.Object().SetPosition({0, 0, 61});
  auto& optimize = light.Object().AddComponent<LightOptimize>();
  optimize.DynamicPosition = true;
  // No frame has run yet, so adding the component alone takes the light's shadows away.
  EXPECT_EQ(light.shadows, LightShadows::None);
  Settings::AddtionLightFadeDistance = 60;
  Settings::GameCameraPosition = {0, 0, 0};
  Step();
  EXPECT_FALSE(light.IsEnabled());

  // The light was put at z = 61, beyond the 60 m from the origin; from z = 2 that is 59 m, within
  // it.
  Settings::GameCameraPosition = {0, 0, 2};
  Step();
  EXPECT_TRUE(light.IsEnabled());
  // The test gives no curve, so these two keys are the component's defaults, and they move the
  // light from z = 61 to its local origin.
  EXPECT_EQ(optimize.DynamicLightPositionY.keys.size(), 2u);
  EXPECT_THAT(light.Object().LocalPosition(), IsNear(kZero));
}

TEST_F(TimeOfDay, ScriptsSetTheSkysDayAndTheSettingsFollowIt) {
  RenderPipeline::Register();
  Sky& sky = SceneObject::Create("Sky").AddComponent<Sky>();
  // The clock is stopped first, so it can only advance if ApplyTimeGo starts it.
  sky.time_goes = false;
  RunScript("SkyDayCycleSetting.UpdateTimeOfDayInfo(20, 6) SkyDayCycleSetting.ApplyTimeGo()");
  Step();
  EXPECT_NEAR(Settings::DayOfTime, 6, 0.01f);
  // A day is set to last 20 minutes, so one minute is 24 / 20 = 1.2 hours, and 6 becomes 7.2.
  Step(3000, 0.02);  // A minute.
  EXPECT_NEAR(sky.time_of_day, 7.2f, 0.02f);
  EXPECT_NEAR(Settings::DayOfTimeNormalized, Settings::DayOfTime / 24, 1e-5f);

  // A time that is no number is refused with an error in the log, and the script goes on.
  EXPECT_EQ(ErrorOf([&] { RunScript("SkyDayCycleSetting.UpdateTimeOfDayInfo(20, 0/0)"); }), "");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("must be numbers")));
  // The refused call has left the clock alone; a NaN stored there would fail this comparison.
  EXPECT_NEAR(sky.time_of_day, 7.2f, 0.02f);
}

}  // namespace
}  // namespace qx
