#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

class Camera;

// The game's authored choices for the render pipeline, besides those that quality levels make.
class RenderPipelineAsset : public DataAsset {
 public:
  static constexpr std::string_view ResourcePath = "Settings/RenderPipeline";

  std::array<float, 32> LayerCullDistances{};    // By layer; 0 is the camera's far plane.
  std::array<float, 32> LayerShadowDistances{};  // By layer; 0 is the shadow distance.
  bool DepthPrepassTerrain = false, DepthPrepassGrass = false, DepthPrepassTree = false;
  bool VegetationFullShadow = false;
  ReflectionQuality Reflection = ReflectionQuality::Skybox_Camera;
  float ReflectionCullDistance = 0;
  float ReflectionTextureScale = 0.5f;  // Of the camera's picture; smaller is cheaper and blurrier.
  int32_t ReflectionLayerMask = -1;     // What the mirror camera draws at All_Camera.
  // The wind: degrees about the up axis, and factors of the shaders' sway.
  float GlobalWindDir = 45, GlobalWindAmplitude = 1, GlobalWindSpeed = 1, GlobalWindScale = 1;
  Vector2 OutlineParams{1, 0};  // Pixels of the outline, and more for each unit of render scale.
  float AddtionLightFadeDistance = 0;
  bool TerrainInstanced = false;
  float TerrainBasemapDistance = 0;
};

// What preparing a camera publishes, for one who draws another camera inside a camera's hooks.
struct PipelineState {
  static PipelineState Save();
  void Restore() const;

  OverrideQuality override_quality;
  bool shadow_enable, soft_shadows;
  float shadow_distance, render_scale;
  ShadowCascadesOption shadow_mode;
};

// The game's part of drawing: before each camera it turns the quality settings and the pipeline asset into
// what the engine draws with, and publishes them in EngineRenderSettings.
class RenderPipeline {
 public:
  // From the game's start on; once is enough.
  static void Register();
  // The built-in asset, or the defaults if there is none.
  static const RenderPipelineAsset& Asset();

  static void BeginFrame();
  static void BeginCamera(Camera& camera);
  static void EndCamera(Camera& camera);
};

}  // namespace qx
