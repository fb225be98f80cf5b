#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/running.h"
#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class CameraRenderData;
class Material;
class RenderTexture;

// Light shafts through the sun's shadows for every camera while it runs; the last one enabled counts.
class VolumeLight : public Component, public Running<VolumeLight> {
 public:
  static Handle<VolumeLight> Current();
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }
  void OnFieldsChanged() override { ClampToRanges(); }
  void ClampToRanges();

  float scatteringCoef = 0;          // 0 to 1; at 0 there is no light.
  float maxBrightness = 1.5f;        // 0 to 5: the brightest the light's intensity may make it.
  bool applyGlobalIntensity = true;  // It fades with the day's EngineRenderSettings::VolumeLightIntensity.
  // -1 to 1: how much more the light scatters towards the eye when one looks towards the sun. Near 1 the
  // shafts show only around the sun; at 0 they are alike from every side.
  float forwardScattering = 0.6f;
};

// A haze over the far world and the sky, thickest low down; the building preview's marker is drawn with it.
class AtmosphereFog : public Component, public Running<AtmosphereFog> {
 public:
  static Handle<AtmosphereFog> Current();
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }
  void OnFieldsChanged() override { ClampToRanges(); }
  void ClampToRanges();
  bool IsActive() const { return Clamp01(intensity) > 0; }

  float intensity = 0;        // 0 to 1.
  bool heightmapMode = true;  // It thins out above heightBase.
  float heightBase = 0;       // Metres.
};

// The closing pass of the cameras that run post-processing: the light shafts, the sky fog with the building
// marker, the rim of the outlines, and the screen blur. A camera gets the pass only while one of them is on,
// so that a plain frame costs nothing more than drawing it.
struct PipelinePost {
  static void Register();
  // Chooses what the camera's pass does, or gives it none.
  static void BeginCamera(Camera& camera, const CameraRenderData* data);
  static void EndCamera(Camera& camera);

  // Whether the camera draws light shafts now.
  static bool VolumeLightOn(const CameraRenderData* data);
  // The colour of the shafts: the sun's colour, its intensity capped by the volume's brightest.
  static Color VolumeLightColor(const VolumeLight& volume);
  // The material that composes the picture; its keywords say which parts run.
  static const Ref<Material>& Composition();
};

}  // namespace qx
