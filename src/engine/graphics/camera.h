#pragma once

#include "engine/graphics/running.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/view.h"
#include "engine/scene/component.h"

namespace qx {

class Material;

// What lies behind a camera's picture. The last two keep what earlier cameras drew.
enum class ClearMode { Sky, Color, Depth, Nothing };

// Draws what lies along its object's forward axis. Screen points are pixels and viewport points run from 0 to
// 1, both from the bottom left; their z is the distance in front of the camera.
class Camera : public Component, public Running<Camera> {
 public:
  // The running camera tagged "MainCamera", if there is one.
  static Handle<Camera> Main();

  // Of its target or else the screen, whatever the render scale.
  Vector2Int PixelSize() const;
  float Aspect() const;
  // How many metres fit between the bottom and the top of its picture.
  float ViewHeightAt(float distance) const;

  Matrix4 WorldToCamera() const;
  Matrix4 Projection() const;
  Matrix4 WorldToClip() const { return Projection() * WorldToCamera(); }
  Frustum GetFrustum() const { return Frustum::Of(WorldToClip()); }

  Vector3 WorldToViewportPoint(const Vector3& point) const;
  Vector3 WorldToScreenPoint(const Vector3& point) const;
  Vector3 ViewportToWorldPoint(const Vector3& point) const;
  Vector3 ScreenToWorldPoint(const Vector3& point) const;
  // Both start on the near plane.
  Ray ViewportPointToRay(const Vector2& point) const;
  Ray ScreenPointToRay(const Vector2& point) const;

  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }

  float depth = 0;  // Lower ones draw first.
  ClearMode clear = ClearMode::Sky;
  Color background{0.1f, 0.12f, 0.16f, 1};
  int32_t culling_mask = -1;
  std::array<float, 32> layer_cull_distances{};  // 0 means the far plane.
  float field_of_view = 60;                      // Degrees, from bottom to top.
  float near_clip = 0.3f, far_clip = 1000;
  bool orthographic = false;
  float orthographic_size = 5;  // Half its height.
  bool draw_shadows = true;
  Ref<RenderTexture> target;  // The screen if it is missing.
  // Applied to the world before the view, as a reflection draws its mirrored picture. A mirror turns the
  // triangles' winding round, which the drawing undoes.
  Matrix4 mirror{1};
  // Where it is set, the near plane lies along this plane of the world (normal and distance, the kept side
  // facing), so that a mirrored view does not show what lies beyond the mirror.
  std::optional<Vector4> clip_plane;

  // When set, the picture is first drawn into a texture of its own, with depth, which then reaches the target
  // through this material: its shader includes fullscreen.glsl and reads "_CameraColorTexture" and
  // "_CameraDepthTexture", with the camera's uniforms. Leave it unset whenever it has nothing to do, since
  // the extra full-screen pass is dear on a software rasteriser. Cameras that keep what others drew (clearing
  // only depth or nothing) ignore it.
  Ref<Material> post_processing;
  // With post-processing, the draws submitted as effects are drawn after the sky and before the transparent
  // things into a texture of the picture's size, cleared to transparent black, against the picture's depth so
  // that what lies in front hides them; the post-processing material reads it as "_CameraEffectTexture".
  // Without effects to draw it costs nothing, but leave it unset while there are none.
  bool draw_effects = false;

  bool IsMirrored() const { return glm::determinant(glm::mat3(mirror)) < 0; }
};

}  // namespace qx
