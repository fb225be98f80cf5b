#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// Eases the screen blur, its grey-out and its mask towards what the scripts ask, and hands them to the
// pipeline. A lasting blur comes back once a passing one is over.
class DepthOfFieldManager : public Component {
 public:
  static DepthOfFieldManager& Instance();

  // A passing blur from `start_intensity` to `target_intensity`; `speed` is the share of the way a second.
  void SetDepthOfField(bool isEnable, float startIntensity, float targetIntensity, float speed);
  // A lasting blur, which moves from where the blur is.
  void SetImmutableDepthOfField(bool isEnable, float blurTo, float grayTo, float maskTo, float speed);
  // No blur, at once.
  void ClearBlur();

  void Update() override;

  bool mIsUpdate = false, mIsEnable = false;
  float mIntensity = 0, mCurrentIntensity = 0;
  float mSpeed = 10;
  float mGrayFrom = 0, mGrayTo = 0;
  float mMaskForm = 0, mMaskTo = 0;
  bool m_LastIsEnable = false;
  float m_LastBlur = 0, m_LastGray = 0, m_LastMask = 0, m_LastSpeed = 0;

 private:
  static inline Handle<DepthOfFieldManager> instance;
};

// The pipeline's debug views. Nothing in the game switches them, so the view is always the usual one.
enum class DebugView {
  Common = 0,
  Overdraw = 2,
  Albedo = 4,
  Normal = 8,
  AO = 16,
  Smoothness = 128,
  Metallic = 256,
  SkinMask = 512,
  Emission = 1024,
  Light = 2048,
  LightComplexity = 4096,
  SH = 16384,
  ColorR = 32768,
  ColorG = 65536,
  ColorB = 131072,
  ColorA = 262144,
  BlendMask = 1048576,
  TerrainSplatIds = 21,
  Vegetation_Alpha = 33554432,
  Vegetation_Mask = 67108864,
};

struct DebugViewHelper {
  static DebugView Mode() { return mode; }
  static bool IsDebugShadeOverdraw() { return mode == DebugView::Overdraw; }
  // What vegetation's alpha is multiplied by.
  static float GetDebugVegetationAlpha() { return mode == DebugView::Vegetation_Mask ? 0.0f : 1.0f; }
  static bool IsDebugViewEnable() { return false; }

 private:
  static inline DebugView mode = DebugView::Common;
};

// For the editor: where the shadow of a sphere of `radius` at `world_pos` falls along the light, as a
// centre raised by the radius and a radius around it.
struct PlanarProjector {
  static Vector3 ProjectVertex(const Vector3& top, float ground_height, const Vector3& light_dir);
  static void ComputePlanarPosRadius(const Vector3& WorldPos, float Radius, const Vector3& LightDir,
                                     Vector3& ProjCenter, float& ProjRadius);
  static float MIN(float a, float b, float c, float d) { return std::min({a, b, c, d}); }
  static float MAX(float a, float b, float c, float d) { return std::max({a, b, c, d}); }
};

}  // namespace qx
