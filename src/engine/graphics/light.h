#pragma once

#include "engine/graphics/running.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace qx {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// The brightest directional light is the sun, and the only one with shadows. It shines along its object's
// forward axis. The few other lights nearest to the camera are added at each vertex.
class Light : public Component, public Running<Light> {
 public:
  // For a camera that draws these layers.
  static Handle<Light> Sun(int32_t layers = -1);

  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }

  LightType type = LightType::Point;
  Color color = kWhite;
  float intensity = 1;
  float range = 10;
  float spot_angle = 30;  // Degrees across the cone.
  LightShadows shadows = LightShadows::None;
  float shadow_strength = 1;
  int32_t culling_mask = -1;  // It shines for the cameras that draw any of these layers.
};

// The light that comes from all around, and the haze. A running Sky writes the colours.
struct Environment {
  static Environment& Current();

  Color ambient_sky{0.42f, 0.47f, 0.56f}, ambient_ground{0.28f, 0.26f, 0.23f};
  Color zenith{0.24f, 0.48f, 0.86f}, horizon{0.72f, 0.83f, 0.93f};  // Far things fade to the horizon's.
  Color cloud_color = kWhite;
  float cloud_cover = 0.45f, stars = 0;  // Both from 0 to 1.
  bool fog = false;
  float fog_start = 60, fog_end = 600;
};

}  // namespace qx
