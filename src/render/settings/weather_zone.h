#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/running.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Texture;

// A place with weather of its own.
// TODO(weather): these only hold what tiles store; the sky does not blend its zones' profiles into the
// weather yet, so a WeatherFx or the sky's UpdateGlobalWeather sets it.
class WeatherProfile : public DataAsset {};

class WeatherZone : public Component {
 public:
  Ref<WeatherProfile> profile;
  float blend_distance = 0;
  Color color;
};

// Rain, wet surfaces and snow for every camera while it runs; the last one enabled counts. Each value is
// kept within its range when it is read.
class WeatherFx : public Component, public Running<WeatherFx> {
 public:
  // The one that counts, if any.
  static Handle<WeatherFx> Current();
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }
  void OnFieldsChanged() override { ClampToRanges(); }
  void ClampToRanges();
  // With the camera's weather on, whether it wets or whitens anything.
  bool IsActive(bool camera_weather) const {
    return camera_weather && (wetnessIntensity > 0 || snowIntensity > 0);
  }

  float rainIntensity = 0;  // 0 to 1.
  Color rainColor{0.5f, 0.5f, 0.5f, 1};
  float rainScreenIntensity = 0;  // 0 to 1.
  float rainRippleScale = 15;     // 1 to 100.
  float rainMaxWindSpeed = 10;    // 0.1 to 15; at this wind the rain leans the most.
  float nearDistance = 2;         // 0 to 10 metres.
  float farDistance = 6;          // 1 to 20 metres.
  Vector2 rainUVScale{30, 25};
  Vector2 rainUVOffset{0.1f, 17.5f};
  float wetnessIntensity = 0;  // 0 to 1.
  float wetnessPorosity = 1;   // 0 to 1.
  float snowIntensity = 0;     // 0 to 1.
};

// Blurs and greys the picture; the screen-blur manager overrides it.
class DynamicBlur : public Component, public Running<DynamicBlur> {
 public:
  static Handle<DynamicBlur> Current();
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }
  bool IsActive() const { return blurIntensity > 0; }

  float blurIntensity = 0, grayIntensity = 0, maskIntensity = 0;  // 0 to 1 each.
  Ref<Texture> blurMask;
};

}  // namespace qx
