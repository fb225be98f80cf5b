/*
 * Reduces the weather of places and of the day to one set of values for the main camera, and
 * pushes it into the render settings. UpdateSkyWeather drives this: OfDay gives the background
 * from the current WeatherFx, BlendAt lays the zones over it by their WeightAt, and the result
 * goes to EngineRenderSettings. A file-wide flag carries over from one update to the next whether
 * that push is in force.
 */
#include "render/settings/weather_zone.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

QX_TYPE(WeatherProfile, DataAsset) {
  type.Field("rainIntensity", &WeatherProfile::rainIntensity).Field("wetness", &WeatherProfile::wetness);
  type.Field("rainColor", &WeatherProfile::rainColor);
  type.Field("snowIntensity", &WeatherProfile::snowIntensity);
}
// The strings are registered names, separate from the members': blend_distance is known as
// blendDistance.
QX_TYPE(WeatherZone, Component) {
  type.Field("profile", &WeatherZone::profile).Field("blendDistance", &WeatherZone::blend_distance);
  type.Field("color", &WeatherZone::color);
}
QX_TYPE(WeatherFx, Component) {
  type.Field("rainIntensity", &WeatherFx::rainIntensity).Field("rainColor", &WeatherFx::rainColor);
  type.Field("rainScreenIntensity", &WeatherFx::rainScreenIntensity);
  type.Field("rainRippleScale", &WeatherFx::rainRippleScale);
  type.Field("rainMaxWindSpeed", &WeatherFx::rainMaxWindSpeed);
  type.Field("nearDistance", &WeatherFx::nearDistance).Field("farDistance", &WeatherFx::farDistance);
  type.Field("rainUVScale", &WeatherFx::rainUVScale).Field("rainUVOffset", &WeatherFx::rainUVOffset);
  type.Field("wetnessIntensity", &WeatherFx::wetnessIntensity);
  type.Field("wetnessPorosity", &WeatherFx::wetnessPorosity);
  type.Field("snowIntensity", &WeatherFx::snowIntensity);
}
QX_TYPE(DynamicBlur, Component) {
  type.Field("blurIntensity", &DynamicBlur::blurIntensity);
  type.Field("grayIntensity", &DynamicBlur::grayIntensity);
  type.Field("maskIntensity", &DynamicBlur::maskIntensity).Field("blurMask", &DynamicBlur::blurMask);
}

Handle<WeatherFx> WeatherFx::Current() { return All().empty() ? nullptr : All().back(); }
Handle<DynamicBlur> DynamicBlur::Current() { return All().empty() ? nullptr : All().back(); }

void WeatherFx::ClampToRanges() {
  rainIntensity = Clamp01(rainIntensity);
  rainScreenIntensity = Clamp01(rainScreenIntensity);
  rainRippleScale = Clamp(rainRippleScale, 1.0f, 100.0f);
  rainMaxWindSpeed = Clamp(rainMaxWindSpeed, 0.1f, 15.0f);
  nearDistance = Clamp(nearDistance, 0.0f, 10.0f);
  farDistance = Clamp(farDistance, 1.0f, 20.0f);
  wetnessIntensity = Clamp01(wetnessIntensity);
  wetnessPorosity = Clamp01(wetnessPorosity);
  snowIntensity = Clamp01(snowIntensity);
}

namespace {

// Whether the sky's weather stands in for the volumes'.
bool pushing = false;

void AddWeighted(SkyWeather& sum, const SkyWeather& weather, float weight) {
  sum.rain += weather.rain * weight;
  sum.wetness += weather.wetness * weight;
  sum.rain_color = sum.rain_color + weather.rain_color * weight;
  sum.snow += weather.snow * weight;
}

}  // namespace

SkyWeather SkyWeather::Of(const WeatherProfile& profile) {
  return {Clamp01(profile.rainIntensity), Clamp01(profile.wetness), profile.rainColor,
          Clamp01(profile.snowIntensity)};
}

// Without a running WeatherFx the defaults stand: no rain, wetness or snow, and a grey rain
// colour.
SkyWeather SkyWeather::OfDay() {
  const Handle<WeatherFx> fx = WeatherFx::Current();
  if (!fx) return {};
  return {fx->rainIntensity, fx->wetnessIntensity, fx->rainColor, fx->snowIntensity};
}

float WeatherZone::WeightAt(const Vector3& point) const {
  if (!profile) return 0;
  const SceneObject& object = Object();
  // Measured in metres along the box's own axes.
  const Vector3 offset = glm::abs(object.InverseTransformDirection(point - object.Position()));
  // What lies beyond half the size on each axis, zero within it. For a box 10 wide with a blend
  // distance of 4, a point 7 from the centre along that axis is 2 outside, which gives 1 - 2 / 4 =
  // 0.5.
  const Vector3 outside = glm::max(offset - glm::abs(object.LossyScale()) * 0.5f, kZero);
  const float distance = Length(outside);
  if (distance <= 0) return 1;
  // A margin of zero, a negative one or one that is not a number leaves a hard edge.
  if (!(blend_distance > 0)) return 0;
  return Clamp01(1 - distance / blend_distance);
}

SkyWeather WeatherZone::BlendAt(const Vector3& point, const SkyWeather& outside) {
  // Spelled out because the default rain colour is grey, which would be added to the sum.
  SkyWeather sum{0, 0, kClear, 0};
  float weights = 0;
  for (const WeatherZone* zone : All()) {
    const float weight = zone->WeightAt(point);
    if (weight <= 0) continue;
    // A weight above zero implies a profile, as WeightAt returns 0 without one, so the dereference
    // holds.
    AddWeighted(sum, SkyWeather::Of(*zone->profile), weight);
    weights += weight;
  }
  if (weights <= 0) return outside;
  // Dividing by the total makes the shares add up to 1. Rain of 1 at weight 1 and of 0.4 at weight
  // 0.5 sums to 1.2, and over 1.5 that is 0.8.
  if (weights >= 1) {
    SkyWeather shared{0, 0, kClear, 0};
    AddWeighted(shared, sum, 1 / weights);
    return shared;
  }
  // The day fills the remainder: a single zone with rain 1 at weight 0.25 over a day with rain 0.2
  // gives 0.25 + 0.15 = 0.4.
  AddWeighted(sum, outside, 1 - weights);
  return sum;
}

void WeatherZone::UpdateSkyWeather() {
  const Handle<Camera> camera = Camera::Main();
  if (All().empty() || !camera) {
    // With the sky no longer pushing its own, the volumes' weather counts again.
    if (std::exchange(pushing, false)) EngineRenderSettings::OverrideWeatherParams = false;
    return;
  }
  const SkyWeather weather = BlendAt(camera->Object().Position(), SkyWeather::OfDay());
  EngineRenderSettings::UpdateGlobalWeather(weather.rain, weather.wetness, weather.rain_color, weather.snow);
  // Lets the first update without a zone or main camera clear the override exactly once; later
  // idle updates leave OverrideWeatherParams as they find it.
  pushing = true;
}

}  // namespace qx
