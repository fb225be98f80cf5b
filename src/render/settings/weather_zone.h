#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/running.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Texture;

// The weather of a place, as its zone gives it to the sky.
class WeatherProfile : public DataAsset {
 public:
  float rainIntensity = 0;  // 0 to 1.
  float wetness = 0;        // 0 to 1.
  Color rainColor{0.5f, 0.5f, 0.5f, 1};
  float snowIntensity = 0;  // 0 to 1.
};

// The weather that the sky pushes into the render settings.
struct SkyWeather {
  float rain = 0, wetness = 0;
  Color rain_color{0.5f, 0.5f, 0.5f, 1};
  float snow = 0;

  static SkyWeather Of(const WeatherProfile& profile);
  // The day's own weather: that of the WeatherFx that counts, or none.
  static SkyWeather OfDay();
};

// A place with weather of its own: the box of its object (its scale is the size, in metres), and around it a
// margin of `blend_distance` over which its weather gives way to the day's.
class WeatherZone : public Component, public Running<WeatherZone> {
 public:
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }

  // 1 inside the box, falling to 0 at the blend distance outside it; 0 without a profile.
  float WeightAt(const Vector3& point) const;

  // The weather at a point: the zones around it laid over `outside` by their weights. Where the weights add
  // up to more than 1, the zones share the weather by them and nothing is left of `outside`.
  static SkyWeather BlendAt(const Vector3& point, const SkyWeather& outside);
  // The sky's step, once a frame before the cameras: the weather around the main camera goes to the render
  // settings while any zone runs. Once none does, the weather volumes count again.
  static void UpdateSkyWeather();

  Ref<WeatherProfile> profile;
  float blend_distance = 0;     // Metres.
  Color color{0, 1, 0, 0.25f};  // How tools draw it.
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
