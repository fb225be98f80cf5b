#include "render/settings/pipeline_post.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/reflection/declare.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/pipeline_weather.h"

namespace qx {

QX_TYPE(VolumeLight, Component) {
  type.Field("scatteringCoef", &VolumeLight::scatteringCoef);
  type.Field("maxBrightness", &VolumeLight::maxBrightness);
  type.Field("applyGlobalIntensity", &VolumeLight::applyGlobalIntensity);
  type.Field("forwardScattering", &VolumeLight::forwardScattering);
}
QX_TYPE(AtmosphereFog, Component) {
  type.Field("intensity", &AtmosphereFog::intensity);
  type.Field("heightmapMode", &AtmosphereFog::heightmapMode);
  type.Field("heightBase", &AtmosphereFog::heightBase);
}

Handle<VolumeLight> VolumeLight::Current() { return All().empty() ? nullptr : All().back(); }
Handle<AtmosphereFog> AtmosphereFog::Current() { return All().empty() ? nullptr : All().back(); }

void VolumeLight::ClampToRanges() {
  scatteringCoef = Clamp01(scatteringCoef);
  maxBrightness = Clamp(maxBrightness, 0.0f, 5.0f);
  forwardScattering = Clamp(forwardScattering, -0.95f, 0.95f);
}

void AtmosphereFog::ClampToRanges() { intensity = Clamp01(intensity); }

namespace {

using Settings = EngineRenderSettings;

constexpr PropertyId kVolumeLight = "_VOLUME_LIGHT", kAtmosphereFog = "_ATMOSPHERE_FOG";
constexpr PropertyId kVolumeLightColor = "_VolumeLightColor", kVolumeLightParams = "_VolumeLightParams";
constexpr PropertyId kAtmosphereFogParams = "_AtmosphereFogParams", kDynamicBlur = "_DYNAMIC_BLUR";
constexpr PropertyId kOutline = "_OUTLINE";

// What the shafts of a volume would add at most; below this they are not drawn.
constexpr float kLeastLight = 1e-3f;

// Values are read within their ranges, whoever wrote them.
Handle<VolumeLight> ActiveVolumeLight() {
  const Handle<VolumeLight> volume = VolumeLight::Current();
  return volume && Clamp01(volume->scatteringCoef) > 0 ? volume : nullptr;
}

Handle<AtmosphereFog> ActiveFog() {
  const Handle<AtmosphereFog> fog = AtmosphereFog::Current();
  return fog && fog->IsActive() ? fog : nullptr;
}

// Sets the shafts' values when the camera draws them and there is light to draw.
bool PrepareVolumeLight(const CameraRenderData* data) {
  if (!PipelinePost::VolumeLightOn(data)) return false;
  const VolumeLight& volume = *ActiveVolumeLight();
  const Color color = PipelinePost::VolumeLightColor(volume);
  const float scattering = Clamp01(volume.scatteringCoef);
  if (std::max({color.r, color.g, color.b}) * scattering < kLeastLight) return false;
  ShaderGlobals().SetVector(kVolumeLightColor, {color.r, color.g, color.b, 1});
  ShaderGlobals().SetVector(kVolumeLightParams,
                            {scattering, Clamp(volume.forwardScattering, -0.95f, 0.95f), 0, 0});
  return true;
}

bool PrepareFog() {
  const Handle<AtmosphereFog> fog = ActiveFog();
  if (!fog) return false;
  ShaderGlobals().SetVector(kAtmosphereFogParams,
                            {Clamp01(fog->intensity), fog->heightmapMode ? 1.0f : 0.0f, fog->heightBase, 0});
  PipelineWeather::UpdateGizmos();
  return true;
}

// What each camera being drawn asked of the pass. A camera may be drawn inside another's hooks, as the
// mirror of a reflection is, so each keeps its own until it is finished.
struct Request {
  Handle<Camera> camera;
  bool light = false, fog = false, blur = false, outline = false;
};
std::array<Request, 4> requests;

Request* RequestOf(const Camera& camera) {
  for (Request& request : requests) {
    if (request.camera && &*request.camera == &camera) return &request;
  }
  return nullptr;
}

// One of a camera that is gone, or else the last.
Request& FreeRequest() {
  for (Request& request : requests) {
    if (!request.camera) return request;
  }
  return requests.back();
}

void SetKeywords(const Request& request) {
  Material& composition = *PipelinePost::Composition();
  composition.SetKeyword(kVolumeLight, request.light);
  composition.SetKeyword(kAtmosphereFog, request.fog);
  composition.SetKeyword(kDynamicBlur, request.blur);
  composition.SetKeyword(kOutline, request.outline);
}

// The composition reads the blur only once it is there: a picture too small to blur, or a failure on the way,
// leaves the picture sharp.
void BlurPicture(Camera& camera, const Ref<RenderTexture>& picture) {
  const Request* request = RequestOf(camera);
  if (!request) return;
  SetKeywords({.light = request->light, .fog = request->fog, .outline = request->outline});
  if (request->blur && PipelineWeather::BlurPicture(picture))
    PipelinePost::Composition()->SetKeyword(kDynamicBlur, true);
}

}  // namespace

const Ref<Material>& PipelinePost::Composition() {
  static auto& material = *new Ref<Material>(MakeAsset<Material>(Shader::BuiltIn("postprocess")));
  return material;
}

void PipelinePost::Register() { Graphics::PictureDrawn().Add(&BlurPicture); }

bool PipelinePost::VolumeLightOn(const CameraRenderData* data) {
  const bool camera_may = !data || (data->volumeLightOverride && !data->m_UIOverlay && !data->m_fastRender);
  return camera_may && CustomQualityManager::VolumeLight() && Settings::MainlightShadowEnable &&
         ActiveVolumeLight();
}

Color PipelinePost::VolumeLightColor(const VolumeLight& volume) {
  // MainlightColor is the sun's colour without its intensity, so only the capped intensity goes back in.
  const float intensity =
      std::min(std::max(0.01f, Settings::MainlightIntensity), Clamp(volume.maxBrightness, 0.0f, 5.0f));
  const float day = volume.applyGlobalIntensity ? Settings::VolumeLightIntensity : 1;
  const Color& sun = Settings::MainlightColor;
  return {sun.r * intensity * day, sun.g * intensity * day, sun.b * intensity * day, sun.a};
}

void PipelinePost::BeginCamera(Camera& camera, const CameraRenderData* data) {
  const bool light = PrepareVolumeLight(data), fog = PrepareFog();
  const bool blur = PipelineWeather::DoDynamicBlur(*Composition());
  // The rim of the outlines is drawn from the effect texture that the camera fills.
  const bool outline = camera.draw_effects;
  camera.post_processing = nullptr;
  if (!light && !fog && !blur && !outline) return;
  Request* request = RequestOf(camera);
  if (!request) request = &FreeRequest();
  *request = {Handle(&camera), light, fog, blur, outline};
  SetKeywords(*request);
  camera.post_processing = Composition();
}

void PipelinePost::EndCamera(Camera& camera) {
  camera.post_processing = nullptr;
  Request* request = RequestOf(camera);
  if (!request) return;
  if (request->blur) PipelineWeather::ReleaseBlur();
  *request = {};
}

}  // namespace qx
