#pragma once

#include "engine/math/vector.h"

namespace qx {

class Camera;
class CameraRenderData;
class RenderPipelineAsset;

// The wind, weather, screen blur and marker steps that the pipeline adds for the game, by the order in which
// a frame runs them. They publish shader globals and write the frame's values into EngineRenderSettings.
struct PipelineWeather {
  static inline float WindPhase = 0;  // Grows with the wind's speed for the whole run.

  // Once a frame, before any camera.
  static void UpdateGlobalWind(const RenderPipelineAsset& asset, float delta_time);
  // Each camera that is prepared: the weather vector of the last camera, the arena and the sky reflection.
  static void PrepareCamera(const CameraRenderData* data);
  // Before the camera's objects are drawn.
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
  static void DoDynamicBlur();
  // The building preview's marker.
  static void UpdateGizmos();
};

}  // namespace qx
