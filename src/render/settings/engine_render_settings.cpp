/*
 * Stores what callers push for the pipeline and derives a few values from the shared state. The
 * Apply and Update methods overwrite static fields, so the last call wins and nothing is blended.
 * Weather, colour and wind calls also raise an Override flag that no method here lowers, while the
 * blur's flag follows its argument.
 */
#include "render/settings/engine_render_settings.h"

#include "core/game_layer.h"
#include "engine/math/quaternion.h"

namespace qx {
namespace {

constexpr float kLeastRainLeft = 0.2f;

}  // namespace

void EngineRenderSettings::ApplyGlobalDof(bool override_blur, float intensity, float gray, float mask) {
  OverrideDynamicBlur = override_blur;
  OverrideDynamicBlurIntensity = intensity;
  OverrideDynamicBlurGray = gray;
  OverrideDynamicBlurMaskIntensity = mask;
}

void EngineRenderSettings::UpdateGlobalWeather(float rain_intensity, float wetness, const Color& rain_color,
                                               float snow_intensity) {
  OverrideWeatherParams = true;
  OverrideWeatherRainIntensity = rain_intensity;
  OverrideWeatherWetness = wetness;
  OverrideWeatherRainColor = rain_color;
  OverrideWeatherSnowIntensity = snow_intensity;
}

void EngineRenderSettings::UpdateGlobaleColorAdjustments(float post_exposure, float contrast, float hue_shift,
                                                         float saturation, const Color& color_filter) {
  OverrideColorAdjustments = true;
  OverridePostExposure = post_exposure;
  OverrideContrast = contrast;
  OverrideHueShift = hue_shift;
  OverrideSaturation = saturation;
  OverrideColorFilter = color_filter;
}

void EngineRenderSettings::UpdateGlobalWind(float direction, float amplitude, float speed, float scale) {
  OverrideGlobalWindParams = true;
  OverrideGlobalWindDir = direction;
  GlobalWindDir = Normalized(AngleAxis(direction, kUp) * kForward);
  const float radians = direction * kDegreesToRadians;
  // Holds the same angle as GlobalWindDir: 0 degrees gives kForward there and (1, 0, 0) here, 90
  // degrees gives about (0, 1, 90) here.
  GlobalWindDirParams = {std::cos(radians), std::sin(radians), direction};
  OverrideGlobalWindAmplitude = amplitude;
  OverrideGlobalWindSpeed = speed;
  OverrideGlobalWindScale = scale;
}

float EngineRenderSettings::GetWeatherRainFactor(bool rain_disabled) {
  // Rain of 0.3 leaves 0.7; full rain would leave 0 and is held at 0.2.
  return rain_disabled ? std::max(kLeastRainLeft, 1 - WeatherRainIntensity) : 1;
}

Vector3 EngineRenderSettings::RotateAroundAxis(const Vector3& v, float degrees, const Vector3& axis) {
  return AngleAxis(degrees, axis) * v;
}

Vector3 EngineRenderSettings::GetMainLightShadowDirection(float min_degrees) {
  const Vector3 rays = MainlightDirection, level = Normalized(Flattened(rays));
  // A sun straight overhead casts the shortest shadows there are.
  if (level == kZero) return rays;
  if (Angle(level, rays) >= min_degrees) return rays;
  // Turns the level heading, not the rays, so the result is exactly min_degrees below the horizon:
  // with 22.5, a sun at 10 degrees gives 22.5, not 32.5. The compass heading is kept. Vertical
  // rays have returned above, as their cross product with kDown is zero and gives no axis.
  return RotateAroundAxis(level, min_degrees, Normalized(Cross(rays, kDown)));
}

float EngineRenderSettings::BunkerViewDistance(const std::array<float, 32>& layer_distances) {
  constexpr float kFallback = 1000, kLeast = 0.1f;
  const float view =
      std::max(layer_distances[GameLayer::LAYER_BUNKER], layer_distances[GameLayer::LAYER_BUNKER_FAR]);
  return view < kLeast ? kFallback : view;
}

}  // namespace qx
