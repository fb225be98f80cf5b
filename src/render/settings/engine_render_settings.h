#pragma once

#include <array>

#include "engine/math/vector.h"

namespace qx {

enum class ReflectionQuality { Diabled, Skybox_Camera, All_Camera, Skybox_SkyPass };

// What the pipeline and the sky tell the game. They write it while the render task runs, so that reads
// ForTask.
// TODO(render): these are only the members that instances and tiles read, and quality levels set none yet.
class EngineRenderSettings {
 public:
  struct TaskCopy {
    std::array<float, 32> LayerCullDistanes;
    bool MainlightShadowEnable;
    float MainlightShadowDistance;
  };
  static inline TaskCopy ForTask{};
  static void CopyForTask() { ForTask = {LayerCullDistanes, MainlightShadowEnable, MainlightShadowDistance}; }

  // Of the sun's rays, turned down where they are flatter than `min_degrees`.
  static Vector3 GetMainLightShadowDirection(float min_degrees);
  static Vector4 GetOverrideWindParams() {
    return {OverrideGlobalWindSpeed, OverrideGlobalWindScale, OverrideGlobalWindAmplitude, 1};
  }

  static inline Vector3 GameCameraPosition{0, 0, 0};
  static inline float DayOfTime = 0;                        // Hours.
  static inline std::array<float, 32> LayerCullDistanes{};  // By layer.

  static inline bool MainlightShadowEnable = false, SoftShadowOn = false, GrassShadowEnable = false;
  static inline float MainlightShadowDistance = 0;
  static inline Vector3 MainlightDirection{0, 0, 1};

  static inline bool EnableVegetationInteract = true, EnableVegetationWaving = true;
  static inline bool EnableVegetationLODFade = true, EnableVegetationDistFade = true;
  static inline bool EnableVegetationLODFast = false, EnableVegetationFullShadow = false;
  static inline bool EnableVegetationEliminateRender = true;
  static inline bool DepthPrepassTerrain = false, DepthPrepassGrass = false, DepthPrepassTree = false;
  static inline ReflectionQuality Reflection = ReflectionQuality::Skybox_Camera;

  static inline Vector3 GlobalWindDir{1, 0, 1};
  static inline Vector3 GlobalWindDirParams{1, 0, 1};  // The cosine and sine of its angle, and the degrees.
  static inline float OverrideGlobalWindSpeed = 1, OverrideGlobalWindScale = 1,
                      OverrideGlobalWindAmplitude = 1;
};

}  // namespace qx
