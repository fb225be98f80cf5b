#pragma once

#include <array>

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

// Where the light from all around takes its colours: from the sky above and below, with the middle way
// between them at the horizon; from three colours of the environment's own; or from one colour.
enum class AmbientMode { Skybox, Trilight, Flat };

// The light that comes from all around, and the haze. A running Sky writes the colours, and sets the mode
// back to Skybox.
struct Environment {
  static Environment& Current();

  Color ambient_sky{0.42f, 0.47f, 0.56f}, ambient_ground{0.28f, 0.26f, 0.23f};
  Color zenith{0.24f, 0.48f, 0.86f}, horizon{0.72f, 0.83f, 0.93f};  // Far things fade to the horizon's.
  Color cloud_color = kWhite;
  float cloud_cover = 0.45f, stars = 0;  // Both from 0 to 1.
  bool fog = false;
  float fog_start = 60, fog_end = 600;
  AmbientMode ambient_mode = AmbientMode::Skybox;
  Color ambient_equator{0.35f, 0.365f, 0.395f};  // At the horizon, for Trilight.
  Color ambient_light{0.35f, 0.365f, 0.395f};    // Everywhere alike, for Flat.
  float ambient_intensity = 1;                   // Of the ambient light in every mode.

  // What shines from above, from the horizon and from below, by the mode and with the intensity.
  std::array<Color, 3> AmbientColors() const;
};

}  // namespace qx
