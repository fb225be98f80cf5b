#include "render/settings/pipeline_weather.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/weather_zone.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;
using Quality = CustomQualityManager;

constexpr PropertyId kWindDirection = "_GlobalWindDirection", kWindParam = "_GlobalWindParam";
constexpr PropertyId kWeatherParam = "_GlobalWeatherParam", kUseSkyReflection = "_GlobalUseSkyReflection";
constexpr PropertyId kArenaType = "_ArenaType";
constexpr PropertyId kRainUVData = "_RainUVData", kRainColor = "_RainColor";
constexpr PropertyId kRainLayerDistances = "_RainLayerDistances", kRainRippleScale = "_RainRippleScale";
constexpr PropertyId kRainDirection = "_RainDirection", kObjectToWorld = "_ObjectToWorld";
constexpr PropertyId kWeatherRain = "_WEATHER_RAIN", kOutline = "_OUTLINE";
constexpr PropertyId kWetness = "_WEATHER_WETNESS", kSkyReflectionsOff = "_SKYREFLECTIONS_OFF";
constexpr PropertyId kBlurIntensity = "_BlurIntensity";
constexpr PropertyId kGizmosCenter = "_GlobalGizmosCenter", kGizmosRadius = "_GlobalGizmosRadius";
constexpr PropertyId kGizmosColor = "_GlobalGizmosColor", kGizmosOverlapRect = "_GlobalGizmosOverlapRect";

constexpr float kDomeScale = 1.5f;
constexpr float kLeastBlur = 0.001f;
constexpr float kBlurTextureScale = 0.75f;

bool WeatherOn(const CameraRenderData* data) { return !data || data->enableWeatherFx; }
bool UsesSkyReflection(const CameraRenderData* data) { return !data || data->m_useSkyReflection; }

// The rain material and the dome drawn around the camera.
struct WeatherResource {
  static WeatherResource& Get() {
    static auto& resource =
        *new WeatherResource{MakeAsset<Material>(Shader::BuiltIn("rain")), Mesh::Of(Primitive::Sphere)};
    return resource;
  }
  Ref<Material> rainFxMaterial;
  Ref<Mesh> rainDome;
};

}  // namespace

void PipelineWeather::UpdateGlobalWind(const RenderPipelineAsset& asset, float delta_time) {
  float direction = asset.GlobalWindDir, amplitude = asset.GlobalWindAmplitude, speed = asset.GlobalWindSpeed,
        scale = asset.GlobalWindScale;
  if (Settings::OverrideGlobalWindParams) {
    direction = Settings::OverrideGlobalWindDir;
    amplitude = Settings::OverrideGlobalWindAmplitude;
    speed = Settings::OverrideGlobalWindSpeed;
    scale = Settings::OverrideGlobalWindScale;
  }
  WindPhase += speed * delta_time;
  const Vector3 wind = AngleAxis(direction, kUp) * kForward;
  Settings::GlobalWindDir = wind;
  Settings::GlobalWindSpeed = speed;
  ShaderGlobals().SetVector(kWindDirection, Vector4(Normalized(wind), 0));
  ShaderGlobals().SetVector(kWindParam, {amplitude, scale, WindPhase, speed * delta_time});
}

void PipelineWeather::PrepareCamera(const CameraRenderData* data) {
  ShaderGlobals().SetVector(kWeatherParam, {Settings::WeatherFxRainWetness,
                                            1 / std::max(0.001f, Settings::WeatherFxRainWetPorosity),
                                            Settings::WeatherInvSnowness, Settings::WeatherRainIntensity});
  ShaderGlobals().SetFloat(kUseSkyReflection, UsesSkyReflection(data) ? 1.0f : 0.0f);
  const bool arena = Settings::IsInArena && !(data && data->enableRenderFeathure);
  ShaderGlobals().SetFloat(kArenaType, arena ? 1.0f : 0.0f);
}

void PipelineWeather::SetSurfaceKeywords(const CameraRenderData* data) {
  if (data && !data->m_enableCull) return;
  ShaderGlobals().SetKeyword(kWetness, Settings::EnableWeatherWetnessFx() && Quality::enableWetness());
  ShaderGlobals().SetKeyword(kSkyReflectionsOff, !UsesSkyReflection(data));
}

void PipelineWeather::DoWeatherFx(const CameraRenderData* data) {
  const Handle<WeatherFx> volume = WeatherFx::Current();
  WeatherFx blended;  // Its defaults where no volume runs.
  const WeatherFx& fx = volume ? *volume : blended;
  float rain = fx.rainIntensity, wetness = fx.wetnessIntensity, snow = fx.snowIntensity;
  Color color = fx.rainColor;
  if (Settings::OverrideWeatherParams) {
    rain = Settings::OverrideWeatherRainIntensity;
    wetness = Settings::OverrideWeatherWetness;
    snow = Settings::OverrideWeatherSnowIntensity;
    color = {Settings::OverrideWeatherRainColor.r, Settings::OverrideWeatherRainColor.g,
             Settings::OverrideWeatherRainColor.b, color.a};
  }
  if (WeatherOn(data)) {
    Settings::WeatherInvSnowness = 1 - snow;
  } else {
    rain = wetness = 0;
    Settings::WeatherInvSnowness = 1;
  }
  Settings::WeatherFxRainWetness = wetness;
  Settings::WeatherFxRainWetPorosity = fx.wetnessPorosity;
  Settings::WeatherFxMaxWindSpeed = fx.rainMaxWindSpeed;
  Settings::WeatherRainIntensity = rain;
  if (rain <= 0) return;
  Material& material = *WeatherResource::Get().rainFxMaterial;
  material.SetVector(kRainUVData, {fx.rainUVScale.x, fx.rainUVScale.y, fx.rainUVOffset.x, fx.rainUVOffset.y});
  material.SetVector(kRainColor, {color.r, color.g, color.b, rain});
  material.SetVector(kRainLayerDistances,
                     {fx.nearDistance, fx.farDistance - fx.nearDistance, fx.rainScreenIntensity, 0});
  ShaderGlobals().SetFloat(kRainRippleScale, fx.rainRippleScale);
}

Vector3 PipelineWeather::RainDirection() {
  const float t = Clamp01(Settings::GlobalWindSpeed / std::max(0.1f, Settings::WeatherFxMaxWindSpeed));
  return Slerp(kUp, Normalized(kUp - Settings::GlobalWindDir), t);
}

void PipelineWeather::DrawRainDome(Camera& camera) {
  ShaderGlobals().SetKeyword(kWeatherRain, false);
  ShaderGlobals().SetKeyword(kOutline, false);
  const WeatherResource& resource = WeatherResource::Get();
  if (Settings::WeatherRainIntensity <= 0 || !resource.rainFxMaterial || !resource.rainDome) {
    ShaderGlobals().SetVector(kRainDirection, {0, 1, 0, 0});
    return;
  }
  const Vector3 direction = RainDirection();
  ShaderGlobals().SetVector(kRainDirection, Vector4(direction, 0));
  const Matrix4 dome =
      Compose(camera.Object().Position(), FromToRotation(kUp, direction), Vector3(kDomeScale));
  resource.rainFxMaterial->SetMatrix(kObjectToWorld, dome);
  const Matrix4 matrices[] = {dome};
  Graphics::DrawInstanced(
      resource.rainDome, resource.rainFxMaterial, matrices,
      {.shadows = ShadowCasting::Off, .receive_shadows = false, .layer = camera.Object().Layer()});
  ShaderGlobals().SetKeyword(kWeatherRain, true);
}

Vector3 PipelineWeather::DynamicBlurValues() {
  Vector3 blur{0, 0, 0};
  if (const Handle<DynamicBlur> volume = DynamicBlur::Current())
    blur = {Clamp01(volume->blurIntensity), Clamp01(volume->grayIntensity), Clamp01(volume->maskIntensity)};
  if (Settings::OverrideDynamicBlur)
    blur = {Settings::OverrideDynamicBlurIntensity, Settings::OverrideDynamicBlurGray,
            Settings::OverrideDynamicBlurMaskIntensity};
  return blur.x < kLeastBlur ? Vector3{0, 0, 0} : blur;
}

Vector2Int PipelineWeather::BlurTextureSize(Vector2Int target) {
  const auto even = [](int pixels) {
    return static_cast<int>(static_cast<float>(pixels) * kBlurTextureScale) / 2 * 2;
  };
  return {even(target.x), even(target.y)};
}

void PipelineWeather::DoDynamicBlur() {
  const Vector3 blur = DynamicBlurValues();
  ShaderGlobals().SetVector(kBlurIntensity, Vector4(blur, 0));
}

void PipelineWeather::UpdateGizmos() {
  const Vector2 radius = Settings::GlobalGizmosRadius;
  const Color color = Settings::GlobalGizmosColor;
  const float alpha = radius.y > 0 ? color.a : 0;
  const float edge = 0.2f / std::max(0.0001f, radius.y - radius.x);
  ShaderGlobals().SetVector(kGizmosCenter, Vector4(Settings::GlobalGizmosCenter, 0));
  ShaderGlobals().SetVector(kGizmosRadius, {radius.x * radius.x, radius.y, edge * edge, 0});
  ShaderGlobals().SetVector(kGizmosColor, {color.r * alpha, color.g * alpha, color.b * alpha, alpha});
  ShaderGlobals().SetVector(kGizmosOverlapRect, Settings::GlobalGizmosOverlapRect);
}

}  // namespace qx
