/*
 * Turns the quality levels, the pipeline asset and each camera's own data into the engine's draw
 * quality and the shared values of EngineRenderSettings. Register hooks the three entry points:
 * BeginFrame publishes what holds for the whole frame, BeginCamera what depends on one camera, and
 * EndCamera takes the forced level back. The results live in static state, so what one camera
 * publishes stays until another overwrites it. PipelineState lets a caller that draws a camera
 * inside another's hooks put part of that state back.
 */
#include "render/settings/render_pipeline.h"

#include "core/game_layer.h"
#include "engine/assets/catalogue.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/graphics/sky.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/pipeline_effects.h"
#include "render/settings/pipeline_post.h"
#include "render/settings/pipeline_weather.h"
#include "render/settings/weather_zone.h"

namespace qx {

QX_ENUM(ReflectionQuality, {"Diabled", ReflectionQuality::Diabled},
        {"Skybox_Camera", ReflectionQuality::Skybox_Camera}, {"All_Camera", ReflectionQuality::All_Camera},
        {"Skybox_SkyPass", ReflectionQuality::Skybox_SkyPass});
QX_ENUM(OverrideQuality, {"Quality_None", OverrideQuality::Quality_None},
        {"Quality_Level_0", OverrideQuality::Quality_Level_0},
        {"Quality_Level_1", OverrideQuality::Quality_Level_1},
        {"Quality_Level_2", OverrideQuality::Quality_Level_2},
        {"Quality_Level_3", OverrideQuality::Quality_Level_3});
QX_TYPE(RenderPipelineAsset, DataAsset) {
  type.Field("LayerCullDistances", &RenderPipelineAsset::LayerCullDistances);
  type.Field("LayerShadowDistances", &RenderPipelineAsset::LayerShadowDistances);
  type.Field("DepthPrepassTerrain", &RenderPipelineAsset::DepthPrepassTerrain);
  type.Field("DepthPrepassGrass", &RenderPipelineAsset::DepthPrepassGrass);
  type.Field("DepthPrepassTree", &RenderPipelineAsset::DepthPrepassTree);
  type.Field("VegetationFullShadow", &RenderPipelineAsset::VegetationFullShadow);
  type.Field("Reflection", &RenderPipelineAsset::Reflection);
  type.Field("ReflectionCullDistance", &RenderPipelineAsset::ReflectionCullDistance);
  type.Field("ReflectionTextureScale", &RenderPipelineAsset::ReflectionTextureScale);
  type.Field("ReflectionLayerMask", &RenderPipelineAsset::ReflectionLayerMask);
  type.Field("GlobalWindDir", &RenderPipelineAsset::GlobalWindDir);
  type.Field("GlobalWindAmplitude", &RenderPipelineAsset::GlobalWindAmplitude);
  type.Field("GlobalWindSpeed", &RenderPipelineAsset::GlobalWindSpeed);
  type.Field("GlobalWindScale", &RenderPipelineAsset::GlobalWindScale);
  type.Field("OutlineParams", &RenderPipelineAsset::OutlineParams);
  type.Field("AddtionLightFadeDistance", &RenderPipelineAsset::AddtionLightFadeDistance);
  type.Field("TerrainInstanced", &RenderPipelineAsset::TerrainInstanced);
  type.Field("TerrainBasemapDistance", &RenderPipelineAsset::TerrainBasemapDistance);
}
QX_TYPE(CameraRenderData, Component) {
  type.Field("renderShadows", &CameraRenderData::renderShadows);
  type.Field("m_fastRender", &CameraRenderData::m_fastRender);
  type.Field("m_useSkyReflection", &CameraRenderData::m_useSkyReflection);
  type.Field("m_enableCull", &CameraRenderData::m_enableCull);
  type.Field("m_UIOverlay", &CameraRenderData::m_UIOverlay);
  type.Field("enableWeatherFx", &CameraRenderData::enableWeatherFx);
  type.Field("enableRenderFeathure", &CameraRenderData::enableRenderFeathure);
  type.Field("dofCocOverride", &CameraRenderData::dofCocOverride);
  type.Field("dofCocResolution", &CameraRenderData::dofCocResolution);
  type.Field("volumeLightOverride", &CameraRenderData::volumeLightOverride);
  type.Field("m_OverrideQuality", &CameraRenderData::m_OverrideQuality);
  type.Field("shadowOverride", &CameraRenderData::shadowOverride);
  type.Field("shadowDistance", &CameraRenderData::shadowDistance);
}

// Adds the component if the camera has none, so it can be called again on the same camera; fields
// not named here keep their values. m_fastRender has the widest effect: ApplyQuality then refuses
// shadows even if renderShadows is turned on again, and BeginCamera leaves out the camera's own
// weather, effects and post-processing.
Handle<CameraRenderData> CameraDataHelper::SetFastCameraData(Camera& camera) {
  const Handle<CameraRenderData> data = camera.Object().GetOrAddComponent<CameraRenderData>();
  data->renderShadows = false;
  data->requiresDepthTexture = false;
  data->requiresOpaqueTexture = false;
  data->volumeLightOverride = false;
  data->m_fastRender = true;
  data->m_useSkyReflection = false;
  return data;
}

namespace {

using Quality = CustomQualityManager;
using Settings = EngineRenderSettings;

// Any option besides two or four cascades counts as a single one, so the result is never 0.
int CascadesOf(ShadowCascadesOption option) {
  switch (option) {
    case ShadowCascadesOption::TwoCascades:
      return 2;
    case ShadowCascadesOption::FourCascades:
      return 4;
    default:
      return 1;
  }
}

// What the scene's camera draws with depends on the level, which a camera may force.
void ApplyQuality(const Camera& camera, const CameraRenderData* data) {
  DrawQuality& quality = Graphics::Quality();
  // Shadows need the consent of the level, the camera data, the camera itself and a camera that is
  // not fast. A camera without data counts as consenting.
  const bool shadows = Quality::supportsMainLightShadows() && (!data || data->renderShadows) &&
                       camera.draw_shadows && !(data && data->m_fastRender);
  // An override changes only how far shadows reach, not whether there are any: with shadowDistance
  // 50 on a fast camera, the distance published below is still 0.
  const float distance = data && data->shadowOverride ? data->shadowDistance : Quality::shadowDistance();
  quality.render_scale = Quality::renderScale();
  quality.shadow_distance = shadows ? distance : 0;
  quality.shadow_cascades = CascadesOf(Quality::shadowCascadeOption());
  quality.shadow_resolution = Quality::mainLightShadowmapResolution();
  quality.soft_shadows = Quality::supportsSoftShadows();
  quality.layer_shadow_distances = RenderPipeline::Asset().LayerShadowDistances;

  // Published before the return below, so a camera that draws over another's picture changes the
  // render scale too.
  Settings::RenderScale = quality.render_scale;
  // A camera that draws over another's picture, as the interface's does, says nothing of the world's
  // shadows: the instance renderer reads them in the next frame, after every camera has been drawn.
  if (camera.clear == ClearMode::Depth || camera.clear == ClearMode::Nothing) return;
  // From here on a distance of 0 stands for no shadows, whichever condition refused them.
  Settings::MainlightShadowEnable = quality.shadow_distance > 0;
  Settings::MainlightShadowDistance = quality.shadow_distance;
  // Kept in step with the distance, 50 giving 2500, for comparisons that need no square root.
  // PipelineState::Restore works it out again in the same way.
  Settings::MainlightShadowDistance2 = quality.shadow_distance * quality.shadow_distance;
  Settings::SoftShadowOn = Settings::MainlightShadowEnable && quality.soft_shadows;
  Settings::ShadowMode = Quality::shadowCascadeOption();
  // The instance renderer projects the shadows of trees along the sun, to keep those that fall into view.
  if (const Handle<Light> sun = Light::Sun(camera.culling_mask)) {
    // When no sun is found for the camera's culling mask, the direction, colour and intensity of
    // the last one stay published.
    Settings::MainlightDirection = sun->Object().Forward();
    Settings::MainlightColor = sun->color;
    Settings::MainlightIntensity = sun->intensity;
  }
}

// Every texture takes the new limit when it is next drawn, so it is set only when it changes.
void ApplyTextureQuality() {
  DrawQuality& quality = Graphics::Quality();
  const TextureQuality textures = Quality::textureQuality();
  if (quality.texture_limit == static_cast<int>(textures)) return;
  quality.texture_limit = static_cast<int>(textures);
  // Written only together with a changed limit; if the limit already matches, the return above
  // leaves the filtering as it was.
  quality.anisotropic_filtering = textures == TextureQuality::High;
}

// The sky runs the day; the game reads its hour and its light from the settings.
void FollowSky() {
  const Handle<Sky> sky = Sky::Current();
  // Without a sky the hour, the daylight and the overcast all keep their last values.
  if (!sky) return;
  constexpr float kHoursInDay = 24;
  Settings::DayOfTime = sky->time_of_day;
  // The same moment as a fraction of the day: 18 hours become 0.75. Gradients are sampled by the
  // fraction, curves over a day by the hour.
  Settings::DayOfTimeNormalized = sky->time_of_day / kHoursInDay;
  Settings::VolumeLightIntensity = sky->Daylight();
  WeatherZone::UpdateSkyWeather();
  // Rain falls from cloud: from this much rain on, the sky is fully overcast.
  constexpr float kRainForFullOvercast = 0.5f;
  const Handle<WeatherFx> fx = WeatherFx::Current();
  // An override of the weather wins over the current weather effect, and with neither there is no
  // rain.
  const float rain = Settings::OverrideWeatherParams ? Settings::OverrideWeatherRainIntensity
                     : fx                            ? fx->rainIntensity
                                                     : 0;
  // Rain of 0.25 gives 0.5, half overcast. Rain above 0.5 gives more than 1, which is handed on as
  // it is.
  sky->SetOvercast(rain / kRainForFullOvercast);
}

}  // namespace

// The values are matched to the members by position alone. Two flags and two floats stand side by
// side, so swapping a pair would still compile and restore the wrong values. Graphics::Quality(),
// the sun's values and the weather are not part of the snapshot.
PipelineState PipelineState::Save() {
  return {Quality::OverrideQuality,          Settings::MainlightShadowEnable, Settings::SoftShadowOn,
          Settings::MainlightShadowDistance, Settings::RenderScale,           Settings::ShadowMode};
}

// The squared distance is not saved but derived again, so the two cannot disagree after a restore.
void PipelineState::Restore() const {
  Quality::OverrideQuality = override_quality;
  Settings::MainlightShadowEnable = shadow_enable;
  Settings::SoftShadowOn = soft_shadows;
  Settings::MainlightShadowDistance = shadow_distance;
  Settings::MainlightShadowDistance2 = shadow_distance * shadow_distance;
  Settings::RenderScale = render_scale;
  Settings::ShadowMode = shadow_mode;
}

void RenderPipeline::Register() {
  static bool registered = false;
  // The flag is set and tested in one step, so a second call returns before it can hook the same
  // functions twice.
  if (std::exchange(registered, true)) return;
  // Scripts may read or change the quality before the first frame begins.
  Quality::LoadQualityManager();
  Graphics::FrameBeginning().Add(&BeginFrame);
  Graphics::CameraBeginning().Add(&BeginCamera);
  Graphics::CameraFinished().Add(&EndCamera);
  PipelinePost::Register();
}

// The asset is looked up once, on the first call, which waits for the load; later calls only
// return the reference. The Ref is allocated and never deleted, so the reference stays valid to
// the end of the process, in whatever order other statics are destroyed.
const RenderPipelineAsset& RenderPipeline::Asset() {
  static const auto& asset = *[] {
    const auto loading =
        Catalogue::LoadBuiltInSync(RenderPipelineAsset::ResourcePath, TypeOf<RenderPipelineAsset>());
    Ref<RenderPipelineAsset> loaded = loading->Result<RenderPipelineAsset>();
    if (!loaded) {
      Log::Warning("there is no render pipeline asset at \"{}\"; the defaults apply",
                   RenderPipelineAsset::ResourcePath);
      // Stored like a loaded asset, so the warning appears once and the load is not tried again.
      loaded = MakeAsset<RenderPipelineAsset>();
    }
    return new Ref<RenderPipelineAsset>(std::move(loaded));
  }();
  return *asset;
}

// The quality manager is loaded before its getters are read. EndCamera has put the forced level
// back to Quality_None by now, so the frame's settings do not follow a level that only one camera
// asked for.
void RenderPipeline::BeginFrame() {
  Quality::LoadQualityManager();
  const RenderPipelineAsset& asset = Asset();
  Settings::TargetFPS = Quality::FPS_60() ? 60 : 30;
  // Only the first component carries the time; the other three stay 0.
  Settings::Time = {static_cast<float>(Time::Now()), 0, 0, 0};
  Settings::EnableVegetationInteract = Quality::enableVegetationInteract();
  Settings::EnableLightFlare = Quality::enableLightFlare();
  Settings::EnableVegetationWaving = Quality::VegetationWaving();
  Settings::EnableVegetationLODFade = Quality::enableVegetationLodFade();
  Settings::EnableVegetationDistFade = Quality::enableVegetationDistFade();
  Settings::EnableVegetationLODFast = Quality::enableVegetationLODSimple();
  Settings::EnableVegetationEliminateRender = Quality::VegetationEliminateRender();
  Settings::TerrainBlending = Quality::enableTerrainMeshBlending();
  ApplyTextureQuality();
  // The asset's fields are copied anew each frame, so a change to one while the game runs takes
  // effect from the next frame.
  Settings::EnableVegetationFullShadow = asset.VegetationFullShadow;
  Settings::LayerCullDistanes = asset.LayerCullDistances;
  Settings::LayerShadowDistanes = asset.LayerShadowDistances;
  Settings::DepthPrepassTerrain = asset.DepthPrepassTerrain;
  Settings::DepthPrepassGrass = asset.DepthPrepassGrass;
  Settings::DepthPrepassTree = asset.DepthPrepassTree;
  Settings::Reflection = asset.Reflection;
  Settings::RelfectionCullDistance = asset.ReflectionCullDistance;
  Settings::AddtionLightFadeDistance = asset.AddtionLightFadeDistance;
  Settings::TerrainInstanced = asset.TerrainInstanced;
  Settings::TerrainBasemapDistance = asset.TerrainBasemapDistance;
  FollowSky();
  PipelineWeather::UpdateGlobalWind(asset, Time::Delta());
  PipelineWeather::UpdateGizmos();
  PipelineEffects::BeginFrame();
}

void RenderPipeline::BeginCamera(Camera& camera) {
  Quality::LoadQualityManager();
  const Handle<CameraRenderData> data = camera.Object().GetComponent<CameraRenderData>();
  // Must come before ApplyQuality, which reads the level through the manager. It is also written
  // for cameras without data, so that no earlier camera's choice remains in force.
  Quality::OverrideQuality = data ? data->m_OverrideQuality : OverrideQuality::Quality_None;
  // Null from here on means a camera without render data; ApplyQuality takes that as the level's
  // plain settings.
  const CameraRenderData* camera_data = data ? &*data : nullptr;
  ApplyQuality(camera, camera_data);
  // Cameras drawn cheaply have no effects or post-processing, so they leave the frame's weather alone and
  // draw with the weather of the camera before them. Any other camera works out its own weather first, since
  // its weather vector, its wet surfaces and its rain all read it.
  const bool cheap = camera_data && (camera_data->m_fastRender || camera_data->m_UIOverlay);
  if (!cheap) PipelineWeather::DoWeatherFx(camera_data);
  // These two run for cheap cameras as well, which still need the weather's inputs set for their
  // own drawing.
  PipelineWeather::PrepareCamera(camera_data);
  PipelineWeather::SetSurfaceKeywords(camera_data);
  if (cheap) return;
  // The game camera is told from others by the layer of its object, so moving that object to
  // another layer changes what PipelineEffects is told about it.
  const bool game_camera = camera.Object().Layer() == GameLayer::LAYER_POSTPROCESSING;
  PipelineEffects::BeginCamera(camera, game_camera);
  PipelineWeather::DrawRainDome(camera);
  PipelinePost::BeginCamera(camera, camera_data);
}

// Runs for cheap cameras too, although BeginCamera returned before the effects and post-processing
// began for them, so both EndCamera calls must cope with an end that had no beginning. Only the
// forced level is undone; the published shadow values stay for readers after the camera.
void RenderPipeline::EndCamera(Camera& camera) {
  Quality::OverrideQuality = OverrideQuality::Quality_None;
  PipelineEffects::EndCamera(camera);
  PipelinePost::EndCamera(camera);
}

}  // namespace qx
