/*
 * Names the light enums and fields for reflection, picks the sun for a set of layers, and works
 * out the ambient colours from one shared environment.
 */
#include "engine/graphics/light.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(LightType, {"Spot", LightType::Spot}, {"Directional", LightType::Directional},
        {"Point", LightType::Point});
QX_ENUM(LightShadows, {"None", LightShadows::None}, {"Hard", LightShadows::Hard},
        {"Soft", LightShadows::Soft});

QX_ENUM(AmbientMode, {"Skybox", AmbientMode::Skybox}, {"Trilight", AmbientMode::Trilight},
        {"Flat", AmbientMode::Flat});

// The quoted names stand apart from the members: "kind" is bound to `type`.
QX_TYPE(Light, Component) {
  type.Field("kind", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity);
  type.Field("range", &Light::range).Field("spotAngle", &Light::spot_angle);
  type.Field("shadows", &Light::shadows).Field("shadowStrength", &Light::shadow_strength);
  type.Field("cullingMask", &Light::culling_mask);
}

Handle<Light> Light::Sun(int32_t layers) {
  Light* sun = nullptr;
  for (Light* light : All()) {
    if (light->type != LightType::Directional || !(light->culling_mask & layers)) continue;
    // The comparison is strict, so of equally bright lights the first listed stays the sun.
    if (!sun || light->intensity > sun->intensity) sun = light;
  }
  return sun;
}

std::array<Color, 3> Environment::AmbientColors() const {
  // Skybox keeps this midpoint: default reds of 0.42 and 0.28 give 0.35.
  std::array<Color, 3> colors{ambient_sky, Lerp(ambient_ground, ambient_sky, 0.5f), ambient_ground};
  if (ambient_mode == AmbientMode::Trilight) colors[1] = ambient_equator;
  if (ambient_mode == AmbientMode::Flat) colors.fill(ambient_light);
  // Alpha is set after the scaling, so intensity never changes it.
  for (Color& color : colors) color = (color * ambient_intensity).WithAlpha(1);
  return colors;
}

Environment& Environment::Current() {
  static Environment environment;
  return environment;
}

}  // namespace qx
