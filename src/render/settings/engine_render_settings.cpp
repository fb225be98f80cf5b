#include "render/settings/engine_render_settings.h"

namespace qx {

Vector3 EngineRenderSettings::GetMainLightShadowDirection(float min_degrees) {
  const float radians = min_degrees * kDegreesToRadians;
  if (-MainlightDirection.y >= std::sin(radians)) return MainlightDirection;
  return Normalized(Flattened(MainlightDirection)) * std::cos(radians) + kDown * std::sin(radians);
}

}  // namespace qx
