#pragma once

#include <array>
#include <vector>

#include "engine/base/handle.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace qx {

class Renderer;

enum class ReflectionQuality { Diabled, Skybox_Camera, All_Camera, Skybox_SkyPass };
enum class ShadowCascadesOption { NoCascades, TwoCascades, FourCascades };
// 0 is the lowest. The settings screen counts them from 1.
enum class GameQuality { Quality_Level_0, Quality_Level_1, Quality_Level_2, Quality_Level_3 };

// A renderer that only the reflection pass draws.
struct RenderVisibleInfo {
  Handle<Renderer> Render;
  bool Visible = true;
};

// What the render pipeline, the sky and the game tell each other. The pipeline writes it while it draws,
// which may be while the render task runs, so the task reads ForTask.
class EngineRenderSettings {
 public:
  struct TaskCopy {
    std::array<float, 32> LayerCullDistanes;
    bool MainlightShadowEnable;
    float MainlightShadowDistance;
  };
  static inline TaskCopy ForTask{};
  static void CopyForTask() { ForTask = {LayerCullDistanes, MainlightShadowEnable, MainlightShadowDistance}; }

  static void ApplyGlobalDof(bool override_blur, float intensity, float gray, float mask);
  static void UpdateGlobalWeather(float rain_intensity, float wetness, const Color& rain_color,
                                  float snow_intensity);
  static void UpdateGlobaleColorAdjustments(float post_exposure, float contrast, float hue_shift,
                                            float saturation, const Color& color_filter);
  // The sky's wind: an angle in degrees about the up axis, and factors of the authored wind.
  static void UpdateGlobalWind(float direction, float amplitude, float speed, float scale);
  static void UpdateGameParams(bool is_arena) { IsInArena = is_arena; }
  // What is left of things that hide in rain: 1 when they do not, and at least a fifth.
  static float GetWeatherRainFactor(bool rain_disabled);
  static bool EnableWeatherWetnessFx() { return WeatherFxRainWetness > 0; }
  static Vector4 GetOverrideWindParams() {
    return {OverrideGlobalWindSpeed, OverrideGlobalWindScale, OverrideGlobalWindAmplitude, 1};
  }
  static Vector3 RotateAroundAxis(const Vector3& v, float degrees, const Vector3& axis);
  // Of the sun's rays, turned down where they are flatter than `min_degrees`, so that what is projected
  // along them stays short.
  static Vector3 GetMainLightShadowDirection(float min_degrees);
  // How far batched templates are seen: the larger of their two layers' cull distances, or 1000 m where
  // neither has one.
  static float BunkerViewDistance(const std::array<float, 32>& layer_distances);

  static inline std::vector<RenderVisibleInfo> ReflectionPassAddtionRenders;
  static inline float VolumeLightIntensity = 1;
  static inline ShadowCascadesOption ShadowMode = ShadowCascadesOption::NoCascades;
  static inline float RenderScale = 1;  // Of the camera being drawn.
  static inline Vector3 GameCameraPosition{0, 0, 0};
  static inline bool OverrideDynamicBlur = false;
  static inline float OverrideDynamicBlurIntensity = 0, OverrideDynamicBlurGray = 0,
                      OverrideDynamicBlurMaskIntensity = 0;
  static inline Vector4 Time{0, 0, 0, 0};
  static inline bool IsUILoading = false;
  static inline int TargetFPS = 30;
  static inline qx::GameQuality GameQuality = qx::GameQuality::Quality_Level_3;
  static inline float DayOfTime = 0;  // Hours.
  static inline float DayOfTimeNormalized = 0;

  // The building preview's marker.
  static inline Vector3 GlobalGizmosCenter{0, 0, 0};
  static inline Vector2 GlobalGizmosRadius{15, 17.5f};  // Inner and outer.
  static inline Color GlobalGizmosColor{0, 1, 0, 0};
  static inline Vector4 GlobalGizmosOverlapRect{0, 0, 0, 0};
  static inline int DrawBatcherEnable = -1;  // -1 leaves the pipeline's own choice, 0 is off, others on.

  // From the quality settings.
  static inline bool EnableVegetationInteract = true, EnableLightFlare = true, EnableVegetationWaving = true;
  static inline bool EnableVegetationLODFade = true, EnableVegetationDistFade = true;
  static inline bool EnableVegetationLODFast = false, EnableVegetationFullShadow = false;
  static inline bool EnableVegetationEliminateRender = true;
  static inline ReflectionQuality Reflection = ReflectionQuality::Skybox_Camera;
  static inline float RelfectionCullDistance = 0;

  // Pushed by the sky.
  static inline bool OverrideWeatherParams = false;
  static inline float OverrideWeatherRainIntensity = 0, OverrideWeatherWetness = 0;
  static inline Color OverrideWeatherRainColor = kWhite;
  static inline float OverrideWeatherSnowIntensity = 0;
  static inline float OverridePostExposure = 1, OverrideContrast = 0, OverrideHueShift = 0,
                      OverrideSaturation = 0;
  static inline Color OverrideColorFilter = kWhite;
  static inline bool OverrideColorAdjustments = false;
  static inline float WeatherRainIntensity = 0, WeatherFxRainWetness = 0, WeatherInvSnowness = 1,
                      WeatherFxRainWetPorosity = 1, WeatherFxMaxWindSpeed = 1;
  static inline bool OverrideGlobalWindParams = false;
  static inline Vector3 GlobalWindDir{1, 0, 1};
  static inline Vector3 GlobalWindDirParams{1, 0, 1};  // The cosine and sine of its angle, and the degrees.
  static inline float GlobalWindSpeed = 1;
  static inline float OverrideGlobalWindDir = 0;  // Degrees.
  static inline float OverrideGlobalWindAmplitude = 1, OverrideGlobalWindSpeed = 1,
                      OverrideGlobalWindScale = 1;

  // By layer; 0 is the default.
  static inline float DefaultLayerCullDistance = 750;
  static inline std::array<float, 32> LayerCullDistanes{};
  static inline std::array<bool, 32> DebugLayerCullDistances{};
  static inline std::array<float, 32> LayerShadowDistanes{};
  static inline std::array<bool, 32> DebugLayerShadowDistances{};

  static inline bool MainlightShadowEnable = false, SoftShadowOn = false, GrassShadowEnable = false;
  static inline float MainlightShadowDistance = 0, MainlightShadowDistance2 = 0;
  static inline Color MainlightColor = kWhite;
  static inline Vector3 MainlightDirection{0, 0, 1};  // Of its rays.
  static inline float MainlightIntensity = 1;
  static inline float AddtionLightFadeDistance = 0;

  static inline bool IsInArena = false;  // The world scene runs.
  static inline bool DepthPrepassTerrain = false, DepthPrepassGrass = false, DepthPrepassTree = false;
  static inline bool TerrainInstanced = false, TerrainBlending = false;
  static inline float TerrainBasemapDistance = 0;
};

}  // namespace qx
