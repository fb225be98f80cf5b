#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "render/settings/custom_quality_manager.h"

namespace qx {

class Camera;

// How the render pipeline treats one camera. A camera without it is drawn as with the defaults.
class CameraRenderData : public Component {
 public:
  bool renderShadows = true;
  bool m_fastRender = false;  // Only what it sees: no shadows, effects or reflections.
  bool m_useSkyReflection = true;
  bool m_enableCull = true;  // Off, it draws no objects, only the sky.
  bool m_UIOverlay = false;  // It draws an interface over others: no features, volumetric light or blur.
  bool enableWeatherFx = true;
  bool enableRenderFeathure = true;
  // Copies of the depth and of the opaque picture; the pipeline's own choice when unset.
  std::optional<bool> requiresDepthTexture, requiresOpaqueTexture;
  bool dofCocOverride = false;
  int dofCocResolution = 100;       // Percent.
  bool volumeLightOverride = true;  // It may draw volumetric light.
  // While it is drawn, the quality settings answer for this level.
  qx::OverrideQuality m_OverrideQuality = qx::OverrideQuality::Quality_None;
  // In place of the quality's shadow distance.
  bool shadowOverride = false;
  float shadowDistance = 25;  // Metres.
};

struct CameraDataHelper {
  // For cameras that show previews and interfaces, which need none of the costly parts.
  static Handle<CameraRenderData> SetFastCameraData(Camera& camera);
};

}  // namespace qx
