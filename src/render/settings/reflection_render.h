#pragma once

#include "engine/graphics/running.h"
#include "engine/graphics/texture.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

class Camera;
class CameraRenderData;

// What the mirror render changes of the engine, and puts back.
struct PlanarReflectionSettings {
  void Set();
  void Restore() const;
  bool _fog = false;
  int _maxLod = 0;
  float _lodBias = 1;
};

// The planar reflection of the water: a hidden mirror camera draws the world mirrored at a level plane into
// "_PlanarReflectionTexture" at the start of each camera that shows water. All of them share the one mirror
// camera and its texture.
class ReflectionRender : public Component, public Running<ReflectionRender> {
 public:
  static constexpr int LAYER_WATER = 4, LAYER_TREEAIN = 9, LAYER_REFLECTION = 13, LAYER_POSTPROCESS = 8;
  static constexpr std::string_view reflectionCameraName = "Reflection Camera";

  using PlanarReflectionSettingData = PlanarReflectionSettings;

  static Handle<Camera> GetReflectionCamera() { return m_ReflectionCamera; }
  static const Ref<RenderTexture>& GetReflectionTexture() { return m_ReflectionTexture; }
  // Hooked to the beginning of every camera.
  static void ExecutePlanarReflections(Camera& camera);

  void OnEnable() override;
  void OnDisable() override { ReleaseReflection(); }

  // Metres between the water and the plane that mirrors, so that the waterline's own geometry is not
  // mirrored into the reflection.
  float m_ClipPlaneOffset = 0.07f;
  Vector3 reflectionPos{0, 0, 0};  // A point of the water's plane.
  Vector2Int m_TextureSize{256, 128};
  Vector2Int m_OldReflectionTextureSize{0, 0};
  ReflectionQuality reflectionQuality = ReflectionQuality::Diabled;

 private:
  void ReleaseReflection();
  void RenderFor(Camera& camera);
  void UpdateReflectionCamera(Camera& camera);

  static inline Handle<Camera> m_ReflectionCamera;
  static inline Handle<CameraRenderData> m_ReflectionCameraData;
  static inline Ref<RenderTexture> m_ReflectionTexture;
  static inline PlanarReflectionSettingData data;
};

// At the quality that reflects only the sky, no mirror camera is kept: at the start of each camera a hidden
// camera that draws nothing but the sky, mirrored at the level plane through the origin, fills
// "_PlanarReflectionTexture", which goes back to the pool once the camera is done.
struct SkyReflectionPass {
  static void BeginCamera(Camera& camera);
  // After `camera`; the sky camera's own end keeps the texture for the camera it was drawn for.
  static void EndCamera(const Camera& camera);
  static const Ref<RenderTexture>& Texture();
  static Vector2Int TextureSize(Vector2Int camera_pixels, float scale);
};

// Keeps a camera's clear colour transparent.
class CameraTransparent : public Component {
 public:
  void OnEnable() override { Apply(); }
  void OnDisable() override { Apply(); }
  void Update() override { Apply(); }

  Handle<Camera> cachedCamera;

 private:
  void Apply();
};

// A camera that draws 3D things for the interface, with a fixed cheap profile.
class UIRender : public Component {
 public:
  static constexpr int UI_LAYER = 5;

  void OnEnable() override;
  void Update() override;

  int clearFlag = 4;  // Clear nothing.
  int32_t cullingLayer = 1 << UI_LAYER;
  Handle<Camera> cachedCamera;
  Handle<CameraRenderData> addtionalCameraData;
};

}  // namespace qx
