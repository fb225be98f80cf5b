/*
 * Draws small scenes through the registered pipeline and checks blur, grey-out, territory ring,
 * light shafts, weather and surface keywords. The fixture listens for the intermediate picture
 * that a camera's pass draws, so its counter tells whether a frame needed the pass at all. Tests
 * write the static settings, shoot, then read pixels, the counter or the global shader values.
 * Some checks skip drawing and ask the pipeline's functions directly.
 */
#include "core/game_layer.h"
#include "engine/graphics/material.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/pipeline_post.h"
#include "render/settings/pipeline_weather.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/weather_zone.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;

// The game camera over a white floor, with the pipeline's steps around it.
class PostProcessing : public GraphicsTest {
 protected:
  PostProcessing() {
    RenderPipeline::Register();
    CustomQualityManager::LoadQualityManager();
    camera_.Object().SetLayer(GameLayer::LAYER_POSTPROCESSING);
    // The blur's texture is published only while the camera is being drawn, so its size has to be
    // noted in this hook. After the shot it can no longer be asked for. A size of zero records
    // that there was no blur.
    Graphics::PictureDrawn().Add([this](Camera&, const Ref<RenderTexture>& picture) {
      ++pictures_;
      const Ref<Texture> blurred = ShaderGlobals().GetTexture("_BlurTexture");
      blur_size_ = blurred ? Vector2Int(blurred->Width(), blurred->Height()) : Vector2Int(0);
      picture_size_ = {picture->Width(), picture->Height()};
    });
  }

  // The camera hangs 10 above the floor, pitched straight down, so points with y 0 are floor
  // points around the picture's middle.
  void LookDownOnTheFloor(std::string_view shader = "unlit", const Color& color = kWhite) {
    camera_.Object().SetPosition({0, 10, 0});
    camera_.Object().SetRotation(Euler({90, 0, 0}));
    Put(Primitive::Plane, {0, 0, 0}, 40, Painted(color, shader));
  }

  // Counts over the whole test and is not reset between shots, so a later expectation includes the
  // earlier pictures.
  int pictures_ = 0;
  Vector2Int blur_size_{0}, picture_size_{0};
};

TEST_F(PostProcessing, APlainFrameDrawsStraightIntoItsTargetAndABlurGoesThroughThePass) {
  LookDownOnTheFloor();
  // The blur is switched on, but 0.0005 is too little to be worth a pass. The floor then arrives
  // as exact white.
  Settings::ApplyGlobalDof(true, 0.0005f, 1, 0);
  Shoot();
  EXPECT_EQ(pictures_, 0);
  EXPECT_FALSE(PipelinePost::Composition()->HasKeyword("_DYNAMIC_BLUR"));
  EXPECT_EQ(PixelAt({0, 0, 0}), Color32(255, 255, 255, 255));

  Settings::ApplyGlobalDof(true, 0.5f, 1, 0);
  Shoot();
  EXPECT_EQ(pictures_, 1);
  EXPECT_EQ(blur_size_, PipelineWeather::BlurTextureSize(picture_size_));
  // Grey-out keeps white white; the blur's textures go back once the camera is drawn.
  EXPECT_THAT(PixelAt({0, 0, 0}), LooksLike(kWhite));
  EXPECT_FALSE(ShaderGlobals().GetTexture("_BlurTexture"));
  EXPECT_FALSE(camera_.post_processing);
}

TEST_F(PostProcessing, TheBlurSoftensEdgesAndTheGreyOutTakesTheColourAway) {
  camera_.background = kBlack;
  // Four wide and centred at x -2, the quad ends at x 0. The two points lie 0.15 on either side of
  // that edge.
  Put(Primitive::Quad, {-2, 0, 0}, 4, Painted(kPureRed));
  const Vector3 inside{-0.15f, 0, 0}, outside{0.15f, 0, 0};
  Shoot();
  // The edge has to be sharp to begin with, or the softening measured below would prove nothing.
  ASSERT_THAT(PixelAt(inside), LooksLike(kPureRed));
  ASSERT_THAT(PixelAt(outside), LooksLike(kBlack));

  Settings::ApplyGlobalDof(true, 1, 0, 0);
  Shoot();
  // Red has to leak across the edge: less of it inside, some of it outside. Green staying low
  // shows that the spill has the quad's colour.
  EXPECT_LT(PixelAt(inside).r, 240);
  EXPECT_GT(PixelAt(outside).r, 15);
  EXPECT_LT(PixelAt(outside).g, 5);

  Settings::ApplyGlobalDof(true, 1, 1, 0);
  Shoot();
  // Read well inside the quad, away from the blurred edge. Grey means that the three channels
  // agree within 2.
  const Color32 grey = PixelAt({-1, 0, 0});
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);
}

TEST_F(PostProcessing, ACameraDrawnWithinAnothersHooksLeavesItsBlurAlone) {
  LookDownOnTheFloor("unlit", kPureRed);
  Camera& inner = SceneObject::Create("Mirror").AddComponent<Camera>();
  inner.target = MakeAsset<RenderTexture>(TargetSpec{.width = 8, .height = 8});
  // Switched off, the mirror is drawn just when the hook asks for it and not as a camera of the
  // frame.
  inner.SetEnabled(false);
  CameraDataHelper::SetFastCameraData(inner);
  Graphics::CameraBeginning().Add([&](Camera& camera) {
    // Answers the game camera alone. If drawing the mirror raises this hook too, the check keeps
    // it from asking for itself without end.
    if (&camera == &camera_) Graphics::RenderNow(inner);
  });
  Settings::ApplyGlobalDof(true, 1, 0, 0);
  Shoot();
  // One picture for two cameras: the mirror adds none and does not use up the outer camera's blur.
  EXPECT_EQ(pictures_, 1);
  EXPECT_THAT(PixelAt({0, 0, 0}), LooksLike(kPureRed));
}

TEST_F(PostProcessing, TheTerritoryRingShowsOnTheGroundWhileTheSkyFogRunsAndReddensWhereItOverlaps) {
  LookDownOnTheFloor();
  Settings::GlobalGizmosCenter = {0, 0, 0};
  // Inner and outer radius. Of the points read below, 3.8 lies in the ring, 0 inside it and 6
  // outside.
  Settings::GlobalGizmosRadius = {2, 4};
  Settings::GlobalGizmosColor = {0, 1, 0, 1};
  // The ring's settings alone bring no pass, so the floor stays white at 3, inside the band.
  Shoot();
  EXPECT_EQ(pictures_, 0);
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(kWhite));

  // The fog brings the pass that draws the ring, and is so faint that the floor around it still
  // looks white.
  RunScript("SceneObject.New('Fog'):AddComponent(AtmosphereFog).intensity = 0.001");
  Shoot();
  const Color32 ring = PixelAt({3.8f, 0, 0}), within = PixelAt({0, 0, 0}), beyond = PixelAt({6, 0, 0});
  EXPECT_LT(ring.r, 120);
  EXPECT_GT(ring.g, 240);
  EXPECT_THAT(within, LooksLike(kWhite));
  EXPECT_THAT(beyond, LooksLike(kWhite));

  // The rectangle takes in the ring at x 3.8 but not at -3.8, so one side turns red while the
  // other keeps its green.
  Settings::GlobalGizmosOverlapRect = {3, -10, 10, 10};
  Shoot();
  EXPECT_GT(PixelAt({3.8f, 0, 0}).r, 240);
  EXPECT_LT(PixelAt({3.8f, 0, 0}).g, 120);
  EXPECT_LT(PixelAt({-3.8f, 0, 0}).r, 120);

  Settings::GlobalGizmosRadius = {0, 0};
  Shoot();
  EXPECT_THAT(PixelAt({3.8f, 0, 0}), LooksLike(kWhite));
}

TEST_F(PostProcessing, LightShaftsNeedTheirVolumeTheSunsShadowsAndACameraThatMayDrawThem) {
  auto& volume = SceneObject::Create("Shafts").AddComponent<VolumeLight>();
  volume.scatteringCoef = 0.5f;
  Settings::MainlightShadowEnable = true;
  CameraRenderData plain, refused, overlay;
  refused.volumeLightOverride = false;
  overlay.m_UIOverlay = true;
  // A camera without render data counts like one with the defaults.
  EXPECT_TRUE(PipelinePost::VolumeLightOn(nullptr));
  EXPECT_TRUE(PipelinePost::VolumeLightOn(&plain));
  EXPECT_FALSE(PipelinePost::VolumeLightOn(&refused));
  EXPECT_FALSE(PipelinePost::VolumeLightOn(&overlay));
  // One condition is broken at a time and the shadows are put back before the scattering is tried,
  // so each refusal has a single cause.
  Settings::MainlightShadowEnable = false;
  EXPECT_FALSE(PipelinePost::VolumeLightOn(nullptr));
  Settings::MainlightShadowEnable = true;
  volume.scatteringCoef = 0;
  EXPECT_FALSE(PipelinePost::VolumeLightOn(nullptr));

  // The intensity is capped by the volume's brightest, and the day's fade comes on top when it applies.
  Settings::MainlightColor = {1, 0.5f, 0.25f, 1};
  Settings::MainlightIntensity = 3;
  Settings::VolumeLightIntensity = 0.5f;
  // The intensity 3 is capped to 1.5 and halved by the fade to 0.75, which scales red, green and
  // blue but not alpha: 0.5 * 0.75 gives 0.375.
  EXPECT_THAT(PipelinePost::VolumeLightColor(volume).ToVector(), IsNear(Vector4(0.75f, 0.375f, 0.1875f, 1)));
  volume.applyGlobalIntensity = false;
  EXPECT_THAT(PipelinePost::VolumeLightColor(volume).ToVector(), IsNear(Vector4(1.5f, 0.75f, 0.375f, 1)));
  Settings::MainlightIntensity = 0;
  // An intensity of 0 still leaves 0.01, so the colour does not go fully black by this way.
  EXPECT_THAT(PipelinePost::VolumeLightColor(volume).ToVector(), IsNear(Vector4(0.01f, 0.005f, 0.0025f, 1)));
}

TEST_F(PostProcessing, TheShaftsOfALowSunBrightenTheViewTowardsItAndFadeWithTheDay) {
  camera_.Object().SetPosition({0, 2, -10});
  Put(Primitive::Plane, {0, 0, 0}, 40, Painted({0.3f, 0.3f, 0.3f}, "lit"));
  Put(Primitive::Cube, {0, 2, 5}, 2, Painted({0.3f, 0.3f, 0.3f}, "lit"));
  Light& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.shadows = LightShadows::Hard;
  // Its rays come towards the camera from low ahead.
  sun.Object().SetRotation(Euler({15, 180, 0}));
  const Vector3 sky{3, 5, 100};
  Shoot();
  // The measure for the shafts: the same pixel before the volume exists.
  const Color32 plain = PixelAt(sky);

  auto& volume = SceneObject::Create("Shafts").AddComponent<VolumeLight>();
  volume.scatteringCoef = 1;
  Settings::VolumeLightIntensity = 1;
  Shoot();
  EXPECT_EQ(pictures_, 1);
  EXPECT_GT(PixelAt(sky).r, plain.r + 20);

  // By night there is nothing to add, and no pass.
  volume.applyGlobalIntensity = true;
  // From here on the fade is set to zero as a frame begins, and the volume is told to apply it.
  // The counter staying at 1 proves that the second shot made no pass.
  Graphics::FrameBeginning().Add([] { Settings::VolumeLightIntensity = 0; });
  Shoot();
  EXPECT_EQ(pictures_, 1);
}

TEST_F(PostProcessing, WetGroundDarkensAndRainRingsItAtTheQualitiesWithRipples) {
  LookDownOnTheFloor("lit");
  Light& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.Object().SetRotation(Euler({90, 0, 0}));
  Shoot();
  const Color32 dry = PixelAt({1, 0, 1});

  auto& weather = SceneObject::Create("Weather").AddComponent<WeatherFx>();
  weather.wetnessIntensity = 1;
  Shoot();
  EXPECT_LT(PixelAt({1, 0, 1}).r, dry.r - 20);

  CustomQualityManager::GameQuality(3);
  // The wetness of the last shot is still on, so the rain falls on ground that is already wet.
  weather.rainIntensity = 1;
  Shoot();
  EXPECT_TRUE(ShaderGlobals().HasKeyword("_WEATHER_RAIN"));
  EXPECT_TRUE(ShaderGlobals().GetTexture("_RainRippleTex"));
  EXPECT_EQ(ShaderGlobals().GetFloat("_RainRippleScale"), 15);
}

TEST_F(PostProcessing, SurfacesFollowTheQualityUnlessTheCameraDrawsNoObjects) {
  // The expected flags below follow this order. Four of the names switch something off, so true
  // there means that the feature is missing. That is why level 0 has those on and the two terrain
  // features off, and level 3 the reverse.
  const std::array<PropertyId, 6> keywords = {"_SOFTPARTICLES_OFF",    "_SPECULARHIGHLIGHTS_OFF",
                                              "_NORMALMAP_OFF",        "_TERRAIN_ADV_TILING",
                                              "_TERRAIN_BLEND_HEIGHT", "_TERRAIN_BLENDING_OFF"};
  const auto switched = [&] {
    std::array<bool, 6> on{};
    for (size_t i = 0; i < keywords.size(); ++i) on[i] = ShaderGlobals().HasKeyword(keywords[i]);
    return on;
  };
  const struct {
    int level;
    std::array<bool, 6> on;
  } cases[] = {{0, {true, true, true, false, false, true}}, {3, {false, false, false, true, true, false}}};
  for (const auto& [level, on] : cases) {
    CustomQualityManager::GameQuality(level);
    PipelineWeather::SetSurfaceKeywords(nullptr);
    EXPECT_EQ(switched(), on) << "level " << level;
  }
  EXPECT_TRUE(ShaderGlobals().GetTexture("_NoiseTexture"));

  CameraRenderData blind;
  // At level 0 this camera still gets the keywords of level 3, so the player's level has no say
  // for it.
  blind.m_enableCull = false;
  CustomQualityManager::GameQuality(0);
  PipelineWeather::SetSurfaceKeywords(&blind);
  EXPECT_EQ(switched(), cases[1].on);
}

}  // namespace
}  // namespace qx
