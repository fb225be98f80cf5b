#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"

namespace qx {

class Camera;
class CameraRenderData;
class Material;
class RenderPipelineAsset;
class RenderTexture;

// The wind, weather, screen blur and marker steps that the pipeline adds for the game, by the order in which
// a frame runs them. They publish shader globals and write the frame's values into EngineRenderSettings.
struct PipelineWeather {
  static inline float WindPhase = 0;  // Grows with the wind's speed for the whole run.

  // Once a frame, before any camera.
  static void UpdateGlobalWind(const RenderPipelineAsset& asset, float delta_time);
  // Each camera that is prepared: the weather vector of the frame's weather as it stands, the arena and the
  // sky reflection.
  static void PrepareCamera(const CameraRenderData* data);
  // Before the camera's objects are drawn: the quality's surface switches, wetness and the sky reflection.
  static void SetSurfaceKeywords(const CameraRenderData* data);
  // The frame's weather as this camera sees it.
  static void DoWeatherFx(const CameraRenderData* data);
  // The rain dome around the camera, leaning with the wind; it is drawn for this camera only.
  static void DrawRainDome(Camera& camera);
  // Which way rain falls at the frame's wind.
  static Vector3 RainDirection();
  // The screen blur's strengths, blur, grey and mask; a blur below 0.001 is none.
  static Vector3 DynamicBlurValues();
  static Vector2Int BlurTextureSize(Vector2Int target);
  // Publishes the strengths and switches the blur on the composition; true when the camera blurs.
  static bool DoDynamicBlur(Material& composition);
  // Blurs a smaller copy of the camera's picture into "_BlurTexture", which the composition reads. False for
  // a picture too small to blur.
  static bool BlurPicture(const Ref<RenderTexture>& picture);
  // The blur's textures go back to the pool once the camera is drawn.
  static void ReleaseBlur();
  // The building preview's marker.
  static void UpdateGizmos();
};

}  // namespace qx
