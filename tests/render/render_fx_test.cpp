/*
 * Builds small scenes of a camera and a few primitives, steps frames by hand and checks what the
 * render settings made of them: outline rims, screen blur, water, weather, wind and reflections.
 * Much of the state lies in static settings, shader globals and the one pipeline asset, so a test
 * writes the inputs it relies on before it steps. Finished pictures are read back from a small
 * render texture. What holds just while a camera is being drawn is caught by handlers on
 * Graphics::CameraPrepared, since the next camera or the end of the frame may replace it.
 */
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/depth_of_field_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/object_outline.h"
#include "render/settings/pipeline_weather.h"
#include "render/settings/reflection_render.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/water_render_visible.h"
#include "render/settings/weather_zone.h"
#include "render/view/camera_helper.h"
#include "tests/support/engine_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;

class RenderEffects : public EngineTest {
 protected:
  // The pipeline hands its asset out as const. The cast lets a test change that shared asset in
  // place, so that the next frame drawn sees the change.
  static RenderPipelineAsset& Asset() { return const_cast<RenderPipelineAsset&>(RenderPipeline::Asset()); }

  // Carries the layer and tag of the game camera; two tests assert that CameraHelper finds it
  // before they go on. The target of 64 by 32 pixels matters to callers: pixel offsets and the
  // halved reflection size of 32 by 16 are worked out from it.
  static Camera& GameCamera() {
    SceneObject& object = SceneObject::Create("Main Camera");
    object.SetLayer(GameLayer::LAYER_POSTPROCESSING);
    object.SetTag(GameTag::MAIN_CAMERA);
    Camera& camera = object.AddComponent<Camera>();
    camera.target = MakeAsset<RenderTexture>(TargetSpec{.width = 64, .height = 32});
    return camera;
  }

  // The blur that the pipeline was last told of: on, strength, grey and mask.
  static std::tuple<bool, float, float, float> Blur() {
    return {Settings::OverrideDynamicBlur, Settings::OverrideDynamicBlurIntensity,
            Settings::OverrideDynamicBlurGray, Settings::OverrideDynamicBlurMaskIntensity};
  }
};

TEST_F(RenderEffects, OutlinesQueueOnlyWhatIsSeenAndInstanceIdsCountOnce) {
  GameCamera();
  MeshRenderer& seen = MeshRenderer::Create(Mesh::Of(Primitive::Cube));
  seen.Object().SetPosition({0, 0, 10});
  seen.Object().AddComponent<ObjectOutline>();
  MeshRenderer& behind = MeshRenderer::Create(Mesh::Of(Primitive::Cube));
  behind.Object().SetPosition({0, 0, -10});
  auto& hidden = behind.Object().AddComponent<ObjectOutline>();
  Step(2);
  // Frames already stepped may have queued outlines of their own. Emptying the list makes the size
  // of 1 below the result of the two direct LateUpdate calls: the cube at z = 10 is queued, the
  // one at z = -10 is not.
  GameOutlineObjects().clear();
  seen.Object().GetComponent<ObjectOutline>()->LateUpdate();
  hidden.LateUpdate();
  ASSERT_EQ(GameOutlineObjects().size(), 1u);
  EXPECT_EQ(GameOutlineObjects()[0].OutlineRender.Get(), &seen);

  // Registering is not counted. After two registrations of 7 a single removal must leave nothing
  // behind.
  ObjectOutline::RegigstOutlineByInstanceInfoID(7);
  ObjectOutline::RegigstOutlineByInstanceInfoID(7);
  ObjectOutline::UnregistOutlineByInstanceInfoID(7);
  EXPECT_TRUE(ObjectOutline::OutlinedInstanceIDs().empty());
}

TEST_F(RenderEffects, TheGameCameraRimsWhatIsOutlinedAlsoInAPictureTakenAgain) {
  RenderPipeline::Register();
  Asset().OutlineParams = {4, 0};  // Six pixels.
  Camera& camera = GameCamera();
  camera.clear = ClearMode::Color;
  camera.background = kBlack;
  MeshRenderer& cube =
      MeshRenderer::Create(Mesh::Of(Primitive::Cube), MakeAsset<Material>(Shader::BuiltIn("unlit")));
  cube.Object().SetLocalPose({0, 0, 10}, kIdentity, Vector3(4));
  auto& outline = cube.Object().AddComponent<ObjectOutline>();
  // Right of the cube's edge, where the hull of its right face lies.
  const Vector3 edge = camera.WorldToScreenPoint({2, 0, 8});
  const auto rim = [&] {
    // Five pixels to the right of the edge is outside the cube but still inside the six-pixel rim.
    return camera.target->Read().At(FloorToInt(edge.x) + 5, FloorToInt(edge.y)).ToColor();
  };
  const Color kRim{1, 0.78f, 0.25f};
  Step(2);
  // No frame is stepped between the two captures, so drawing the first picture must not use up the
  // queued outline.
  for (int picture = 0; picture < 2; ++picture) {
    Graphics::Capture();
    EXPECT_THAT(Vector3(rim().ToVector()), IsNear(Vector3(kRim.ToVector()), 0.02f)) << picture;
  }
  // The queued outline outlives a picture, as the loop above shows, so a frame has to pass before
  // the switch can be seen in a capture.
  outline.Outline = false;
  Step();
  Graphics::Capture();
  EXPECT_THAT(Vector3(rim().ToVector()), IsNear(Vector3(kBlack.ToVector()), 0.02f));
}

// Written by NotePrepared and read after a capture. They hold the state of the camera prepared
// last, so they are meaningful in a scene with a single camera.
bool effects_prepared = false, post_prepared = false;
void NotePrepared(Camera& camera, const CameraSetup&) {
  effects_prepared = camera.draw_effects;
  post_prepared = camera.post_processing != nullptr;
}

TEST_F(RenderEffects, ACubesRimRunsRoundItsCornersIsHiddenBehindAWallAndCostsNothingOnceOff) {
  RenderPipeline::Register();
  Graphics::CameraPrepared().Add(&NotePrepared);
  Asset().OutlineParams = {4, 0};  // Six pixels.
  Camera& camera = GameCamera();
  camera.clear = ClearMode::Color;
  camera.background = kBlack;
  const Ref<Material> unlit = MakeAsset<Material>(Shader::BuiltIn("unlit"));
  MeshRenderer& cube = MeshRenderer::Create(Mesh::Of(Primitive::Cube), unlit);
  cube.Object().SetLocalPose({0, 0, 10}, kIdentity, Vector3(4));
  auto& outline = cube.Object().AddComponent<ObjectOutline>();
  const Vector3 kRim{1, 0.78f, 0.25f};
  // Projects a world point and samples the picture a number of whole pixels away from it. Offsets
  // are in pixels, not world units, because the rim has a fixed width on the screen. Alpha is
  // dropped before the comparison.
  const auto colour_at = [&](const Image& picture, const Vector3& world, int right, int up) {
    const Vector3 point = camera.WorldToScreenPoint(world);
    return Vector3(picture.At(FloorToInt(point.x) + right, FloorToInt(point.y) + up).ToColor().ToVector());
  };

  Step(2);
  Graphics::Capture();
  EXPECT_TRUE(effects_prepared && post_prepared);
  const Image picture = camera.target->Read();
  // Diagonally out from each corner of the face that is seen, where a hull pushed along split normals leaves
  // a gap, and out from the middle of each edge.
  for (const int x : {-1, 1}) {
    for (const int y : {-1, 1}) {
      // For x = y = 1 this is the projected corner (2, 2, 8) moved 3 pixels right and 3 up. That
      // is about 4.2 pixels out along the diagonal, within the rim's six.
      EXPECT_THAT(colour_at(picture, {2.0f * x, 2.0f * y, 8}, 3 * x, 3 * y), IsNear(kRim, 0.02f)) << x << y;
      EXPECT_THAT(colour_at(picture, {2.0f * x, 0, 8}, 3 * x, 0), IsNear(kRim, 0.02f)) << x;
      EXPECT_THAT(colour_at(picture, {0, 2.0f * y, 8}, 0, 3 * y), IsNear(kRim, 0.02f)) << y;
    }
  }
  // Well beyond the rim, and within the cube, the picture is as it was.
  EXPECT_THAT(colour_at(picture, {2, 2, 8}, 12, 12), IsNear(Vector3(0), 0.02f));
  // The unlit cube draws white, so a rim that spilled inwards over the face would show here.
  EXPECT_THAT(colour_at(picture, {0, 0, 8}, 0, 0), IsNear(Vector3(1), 0.02f));

  // A wall in front hides the silhouette, and with it the whole rim.
  MeshRenderer& wall = MeshRenderer::Create(Mesh::Of(Primitive::Cube), unlit);
  // Centred on z = 6 with a scale of 8, the wall spans 2 to 10 in depth. Its near face therefore
  // stands in front of the cube's, which is at 8.
  wall.Object().SetLocalPose({0, 0, 6}, kIdentity, Vector3(8));
  Step();
  Graphics::Capture();
  const Image walled = camera.target->Read();
  // Scans the whole picture, not just the old rim positions. The tolerance of 0.1 is wider than
  // the 0.02 used for a match, so a faint or blended trace of the rim fails too.
  for (const Color32& pixel : walled.pixels)
    ASSERT_THAT(Vector3(pixel.ToColor().ToVector()), ::testing::Not(IsNear(kRim, 0.1f)));

  // Without an outline the camera must be prepared with neither effects nor post-processing. Both
  // flags were true after the first capture, so the handler has to run again to turn them false.
  outline.Outline = false;
  Step();
  Graphics::Capture();
  EXPECT_FALSE(effects_prepared || post_prepared);
}

TEST_F(RenderEffects, APassingBlurEasesToItsTargetWritesItOnceAndAClearStopsItAtOnce) {
  DepthOfFieldManager& blur = DepthOfFieldManager::Instance();
  // Eases from 0 to 1 at speed 10. After 20 frames of a sixtieth of a second it is still running,
  // after 40 it has stopped. The strength is then compared exactly, so the easing has to end on
  // the target itself and not just near it.
  blur.SetDepthOfField(true, 0, 1, 10);
  Step(20, 1.0 / 60);
  EXPECT_TRUE(blur.mIsUpdate);
  Step(20, 1.0 / 60);
  EXPECT_FALSE(blur.mIsUpdate);
  EXPECT_EQ(Blur(), std::tuple(true, 1.0f, 0.0f, 0.0f));

  // The immutable blur is the one to fall back on. The passing blur after it asks for off, yet the
  // override stays on, because the lasting strength of 0.5 and speed of 5 take over.
  blur.SetImmutableDepthOfField(true, 0.5f, 0.3f, 0.2f, 5);
  blur.SetDepthOfField(false, 1, 0, 10);
  Step(1, 1.0 / 60);
  // The lasting blur is back at once, and the strength eases towards it from 1.
  EXPECT_EQ(blur.mIntensity, 0.5f);
  EXPECT_EQ(blur.mSpeed, 5);
  EXPECT_TRUE(Settings::OverrideDynamicBlur);
  EXPECT_LT(Settings::OverrideDynamicBlurIntensity, 1);

  // Clearing goes through the script binding. The frames that follow prove that no easing left
  // over writes the old values back.
  RunScript("DepthOfFieldManager.Instance:ClearBlur()");
  Step(5, 1.0 / 60);
  EXPECT_EQ(Blur(), std::tuple(false, 0.0f, 0.0f, 0.0f));
}

TEST_F(RenderEffects, WaterIsListedOnceForTheReflectionPassAndOnlyWithAMaterial) {
  // A renderer without a material has nothing to give the reflection pass, so it stays enabled and
  // unlisted.
  MeshRenderer& bare = MeshRenderer::Create(Mesh::Of(Primitive::Plane));
  bare.Object().AddComponent<WaterRenderVisible>();
  EXPECT_TRUE(bare.IsEnabled());
  EXPECT_TRUE(Settings::ReflectionPassAddtionRenders.empty());

  MeshRenderer& sea = MeshRenderer::Create(Mesh::Of(Primitive::Plane), Material::Default());
  auto& water = sea.Object().AddComponent<WaterRenderVisible>();
  // Adding the component has already made the water visible once. A second run must not list the
  // renderer again, and disabling the component must take it out.
  water.ResetVisible();
  EXPECT_FALSE(sea.IsEnabled());
  ASSERT_EQ(Settings::ReflectionPassAddtionRenders.size(), 1u);
  water.SetEnabled(false);
  EXPECT_TRUE(Settings::ReflectionPassAddtionRenders.empty());

  auto& offset = sea.Object().AddComponent<WaterRenderOffset>();
  sea.Object().SetPosition({10, 0, 10});
  Step();
  // The object is placed relative to the moving centre: (10, 0, 10) less (4, 0, 6) is (6, 0, 4).
  // WorldPosition keeps the absolute place, so moving the centre does not lose it.
  SubSceneManager::DynamicWorldCenter = {4, 0, 6};
  Step();
  EXPECT_THAT(sea.Object().Position(), IsNear(Vector3(6, 0, 4)));
  EXPECT_THAT(offset.WorldPosition, IsNear(Vector3(10, 0, 10)));
}

TEST_F(RenderEffects, TheWeatherOfACameraFollowsItsSwitchAndTheSkysWeather) {
  // Rain 0.6, wetness 0.5 and snow 0.2. Snow is stored inverted, as 1 - 0.2 = 0.8, so "no snow" is
  // 1 and not 0.
  Settings::UpdateGlobalWeather(0.6f, 0.5f, kWhite, 0.2f);
  CameraRenderData off;
  off.enableWeatherFx = false;
  PipelineWeather::DoWeatherFx(&off);
  EXPECT_EQ(std::tuple(Settings::WeatherRainIntensity, Settings::WeatherFxRainWetness,
                       Settings::WeatherInvSnowness),
            std::tuple(0.0f, 0.0f, 1.0f));
  // Without camera data the sky's weather applies. It has to come back after the call above wrote
  // zeros, so the sky's values must be kept apart from the ones in use.
  PipelineWeather::DoWeatherFx(nullptr);
  EXPECT_EQ(std::tuple(Settings::WeatherRainIntensity, Settings::WeatherFxRainWetness),
            std::tuple(0.6f, 0.5f));
  EXPECT_NEAR(Settings::WeatherInvSnowness, 0.8f, 1e-6f);

  // A porosity of 0 must still give the shader a finite number, here 1000.
  Settings::WeatherFxRainWetPorosity = 0;
  PipelineWeather::PrepareCamera(nullptr);
  EXPECT_NEAR(ShaderGlobals().GetVector("_GlobalWeatherParam").y, 1000, 0.01f);
}

// A camera without weather drawn after the game camera must neither dry the game camera's rain and surfaces
// nor take their wetness. No mirror is drawn between them, which would set the weather vector again.
TEST_F(RenderEffects, EachCameraDrawsTheRainAndTheWetSurfacesOfItsOwnWeather) {
  RenderPipeline::Register();
  Asset().Reflection = ReflectionQuality::Diabled;
  Settings::UpdateGlobalWeather(0.6f, 0.5f, kWhite, 0.2f);
  GameCamera();
  Camera& dry = SceneObject::Create("Dry").AddComponent<Camera>();
  dry.depth = 1;
  dry.target = MakeAsset<RenderTexture>(TargetSpec{.width = 64, .height = 32});
  dry.Object().AddComponent<CameraRenderData>().enableWeatherFx = false;
  struct Seen {
    float rain;
    Vector4 weather;
    bool wet;
  };
  std::map<std::string, Seen> seen;
  // Rain, weather vector and keyword are shared by the cameras, so they are recorded as each
  // camera is prepared. Read after the step, they would show just the camera drawn last.
  Graphics::CameraPrepared().Add([&](Camera& drawn, const CameraSetup&) {
    seen[drawn.Object().Name()] = {Settings::WeatherRainIntensity,
                                   ShaderGlobals().GetVector("_GlobalWeatherParam"),
                                   ShaderGlobals().HasKeyword("_WEATHER_WETNESS")};
  });
  // The second frame shows whether anything left by the dry camera reaches the game camera, which
  // is drawn before it.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Step();
    const Seen& wet = seen["Main Camera"];
    EXPECT_EQ(std::pair(wet.rain, wet.wet), std::pair(0.6f, true));
    // The vector holds wetness, a porosity term, inverse snow and rain. For the dry camera that
    // makes (0, 1, 1, 0).
    EXPECT_THAT(wet.weather, IsNear(Vector4(0.5f, 1, 0.8f, 0.6f)));
    const Seen& dry_seen = seen["Dry"];
    EXPECT_EQ(std::pair(dry_seen.rain, dry_seen.wet), std::pair(0.0f, false));
    EXPECT_THAT(dry_seen.weather, IsNear(Vector4(0, 1, 1, 0)));
  }
}

TEST_F(RenderEffects, RainLeansWithTheWindWhichComesFromTheAssetUntilTheSkyPushesIts) {
  // An angle of 0 blows forward. The phase comes out as speed times elapsed time, 2 * 0.5 = 1.
  Asset().GlobalWindDir = 0;
  Asset().GlobalWindSpeed = 2;
  PipelineWeather::UpdateGlobalWind(Asset(), 0.5f);
  EXPECT_THAT(Settings::GlobalWindDir, IsNear(kForward));
  EXPECT_EQ(PipelineWeather::WindPhase, 1);

  // Once the sky has pushed its wind, the asset's angle of 0 and speed of 2 no longer count: 90
  // degrees gives right, and the speed is the third argument.
  Settings::UpdateGlobalWind(90, 1, 10, 1);
  PipelineWeather::UpdateGlobalWind(Asset(), 0.5f);
  EXPECT_THAT(Settings::GlobalWindDir, IsNear(kRight));
  EXPECT_EQ(Settings::GlobalWindSpeed, 10);
  // With the speed equal to the maximum the lean is full: up minus the wind's direction, (-1, 1,
  // 0), which is 45 degrees. Without wind the direction is straight up.
  Settings::WeatherFxMaxWindSpeed = 10;
  EXPECT_THAT(PipelineWeather::RainDirection(), IsNear(Normalized(Vector3(-1, 1, 0))));
  Settings::GlobalWindSpeed = 0;
  EXPECT_THAT(PipelineWeather::RainDirection(), IsNear(kUp));
}

TEST_F(RenderEffects, ScreenBlurAndTheBuildingMarkerTakeTheirValuesFromTheSettings) {
  // A strength of 0.0005 counts as no blur, and grey and mask then drop to zero as well, although
  // both were given as 1.
  Settings::ApplyGlobalDof(true, 0.0005f, 1, 1);
  EXPECT_THAT(PipelineWeather::DynamicBlurValues(), IsNear(kZero));
  Settings::ApplyGlobalDof(true, 0.5f, 0.25f, 0);
  EXPECT_THAT(PipelineWeather::DynamicBlurValues(), IsNear(Vector3(0.5f, 0.25f, 0)));
  // Three quarters of 1280 is 960, but three quarters of 722 is 541.5 and 540 is expected, so the
  // height is more than a plain scaling.
  EXPECT_EQ(PipelineWeather::BlurTextureSize({1280, 722}), Vector2Int(960, 540));

  // The first radius reaches the shader squared, 15 * 15 = 225, while the second is passed as it
  // is. The tolerance is tight because the third component is just 0.0064.
  Settings::GlobalGizmosRadius = {15, 17.5f};
  PipelineWeather::UpdateGizmos();
  EXPECT_THAT(ShaderGlobals().GetVector("_GlobalGizmosRadius"),
              IsNear(Vector4(225, 17.5f, 0.0064f, 0), 1e-5f));
}

// Walks one camera through the qualities, from none to a sky mirror to a full mirror. In the view
// check near the end, a mirror at height h shows a point at y where the camera shows 2h - y; 1
// becoming -0.86 means h = 0.07.
TEST_F(RenderEffects, TheGameCameraGetsAMirrorCameraOnlyAtQualitiesThatUseOne) {
  RenderPipeline::Register();
  Asset().Reflection = ReflectionQuality::Diabled;
  Camera& camera = GameCamera();
  ASSERT_TRUE(CameraHelper::GameCamera());
  Step(2);
  EXPECT_FALSE(ReflectionRender::GetReflectionCamera());

  Asset().Reflection = ReflectionQuality::Skybox_Camera;
  Step();
  const Handle<Camera> mirror = ReflectionRender::GetReflectionCamera();
  ASSERT_TRUE(mirror);
  // An empty culling mask leaves the sky as the sole content, which is why the texture needs no
  // depth buffer.
  EXPECT_EQ(mirror->culling_mask, 0);
  EXPECT_FALSE(ReflectionRender::GetReflectionTexture()->Spec().depth_buffer);
  EXPECT_EQ(camera.culling_mask & (1 << 13), 0);
  // Kept for comparison. With quality and size unchanged the next frame must reuse this texture;
  // after both change below it must be replaced.
  const Ref<RenderTexture> texture = ReflectionRender::GetReflectionTexture();
  Step();
  EXPECT_EQ(ReflectionRender::GetReflectionTexture(), texture);

  Asset().Reflection = ReflectionQuality::All_Camera;
  camera.target = MakeAsset<RenderTexture>(TargetSpec{.width = 128, .height = 64});
  Graphics::Quality().lod_bias = 2;
  // Stays empty if the mirror is never prepared, so the comparison below also proves that it was
  // drawn.
  std::optional<std::pair<int, float>> mirrored_detail;
  Graphics::CameraPrepared().Add([&](Camera& drawn, const CameraSetup&) {
    if (&drawn == mirror.Get())
      mirrored_detail = std::pair(Graphics::Quality().maximum_lod_level, Graphics::Quality().lod_bias);
  });
  Step();
  EXPECT_EQ(mirrored_detail, std::pair(1, 1.0f)) << "the mirror draws coarser levels";
  // Quality is global, so the mirror's coarser settings must be undone after it is drawn, or other
  // cameras would draw with them.
  EXPECT_EQ(std::pair(Graphics::Quality().maximum_lod_level, Graphics::Quality().lod_bias),
            std::pair(0, 2.0f));
  EXPECT_NE(ReflectionRender::GetReflectionTexture(), texture);
  EXPECT_TRUE(ReflectionRender::GetReflectionTexture()->Spec().depth_buffer);
  // A view mirrored at the water, raised by the clip offset, sees what stands above it from below.
  EXPECT_THAT(MultiplyPoint(mirror->WorldToCamera(), {0, 1, 5}),
              IsNear(MultiplyPoint(camera.WorldToCamera(), {0, -0.86f, 5})));

  // Disabling removes the mirror at once, while enabling needs a frame before there is one again.
  camera.Object().GetComponent<ReflectionRender>()->SetEnabled(false);
  EXPECT_FALSE(ReflectionRender::GetReflectionCamera());
  camera.Object().GetComponent<ReflectionRender>()->SetEnabled(true);
  Step();
  EXPECT_TRUE(ReflectionRender::GetReflectionCamera());
}

TEST_F(RenderEffects, TheSkyOnlyReflectionNeedsNoMirrorCameraAndIsReleasedAfterEachCamera) {
  RenderPipeline::Register();
  Asset().Reflection = ReflectionQuality::Skybox_SkyPass;
  Asset().ReflectionTextureScale = 0.5f;
  Camera& camera = GameCamera();
  ASSERT_TRUE(CameraHelper::GameCamera());
  Ref<RenderTexture> seen;
  // Taken during the frame, because the pass has let go of its texture by the end of the step. A
  // mirror texture would leave this null, so the assertion below also rules out a second
  // reflection.
  Graphics::CameraPrepared().Add([&](Camera& drawn, const CameraSetup&) {
    if (&drawn == &camera)
      seen = ReflectionRender::GetReflectionTexture() ? nullptr : SkyReflectionPass::Texture();
  });
  Step();
  EXPECT_FALSE(ReflectionRender::GetReflectionCamera());
  ASSERT_TRUE(seen);
  EXPECT_EQ(ShaderGlobals().GetTexture("_PlanarReflectionTexture"), seen);
  EXPECT_EQ(ShaderGlobals().GetFloat("_ReflectionSkyFilp"), 1);
  EXPECT_EQ(Vector2Int(seen->Spec().width, seen->Spec().height), Vector2Int(32, 16));
  EXPECT_FALSE(SkyReflectionPass::Texture());
  // Half of 722 is 361, yet 360 is expected.
  EXPECT_EQ(SkyReflectionPass::TextureSize({1280, 722}, 0.5f), Vector2Int(640, 360));
}

TEST_F(RenderEffects, AnInterfaceCameraIsDrawnCheaplyAndCastsNoReflection) {
  RenderPipeline::Register();
  Asset().Reflection = ReflectionQuality::All_Camera;
  Camera& camera = SceneObject::Create("Interface").AddComponent<Camera>();
  camera.target = MakeAsset<RenderTexture>(TargetSpec{.width = 16, .height = 16});
  camera.Object().AddComponent<ReflectionRender>();
  auto& ui = camera.Object().AddComponent<UIRender>();
  // Set to false first, so that the true found after stepping must come from the UIRender
  // component.
  ui.addtionalCameraData->m_fastRender = false;
  Step(2);
  EXPECT_TRUE(ui.addtionalCameraData->m_fastRender);
  EXPECT_EQ(camera.culling_mask, 1 << UIRender::UI_LAYER);
  EXPECT_EQ(camera.clear, ClearMode::Nothing);
  EXPECT_FALSE(ReflectionRender::GetReflectionCamera());
}

}  // namespace
}  // namespace qx
