#include "render/settings/weather_zone.h"

#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(WeatherProfile, DataAsset) {}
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

}  // namespace qx
