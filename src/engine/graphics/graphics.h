#pragma once

#include "engine/base/handle.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"

namespace qx {

class DrawList;

// What the game trades for speed. It may be changed at any time, also in the hooks.
struct DrawQuality {
  float render_scale = 1;        // Of the cameras that begin the screen's picture; overlays stay sharp.
  float shadow_distance = 60;    // Metres; 0 switches shadows off.
  int shadow_cascades = 2;       // 1 to 4. Each draws the casters once more.
  int shadow_resolution = 1024;  // Texels along the side of one cascade.
  bool soft_shadows = true;      // For a sun that asks for them.
  std::array<float, 32> layer_shadow_distances{};  // 0 means the shadow distance.
  int bones_per_vertex = 4;
  float lod_bias = 1;  // Above 1, detailed levels stay for longer.
  // The most detailed level that a level-of-detail group may show; one without so many shows its last.
  int maximum_lod_level = 0;
  int extra_lights = 4;  // Besides the sun, up to 4.
  // Textures with mipmaps are sampled from this many levels below their full size, each of which halves their
  // sharpness and quarters what sampling them costs. A texture too small for it draws from its last level.
  int texture_limit = 0;
  // Keeps textures seen at a slant sharp, for a few more fetches each. A driver without it is left plain.
  bool anisotropic_filtering = true;
};

// What the pipeline settled on for one camera.
struct CameraSetup {
  float render_scale = 1;
  Vector3 sun_direction = kForward;  // Of its rays.
  Color sun_color = kBlack;
  float sun_intensity = 0;
  int shadow_cascades = 0;  // 0 without shadows.
  float shadow_distance = 0;
  bool soft_shadows = false;
  int visible_renderers = 0, shadow_casters = 0;
};

struct InstanceOptions {
  const PropertyBlock* block = nullptr;
  ShadowCasting shadows = ShadowCasting::On;
  bool receive_shadows = true;
  int layer = 0;
  int sub_mesh = 0;
  // Into the effect texture of the cameras that draw effects, instead of into their picture.
  bool effect = false;
  // When set, only that camera draws it.
  Handle<Camera> camera;
};

// The frame's picture: the cameras in order of depth, then the overlays, then the debug panels. Headless,
// everything but the rasterising takes place.
class Graphics {
 public:
  static constexpr size_t kMaxInstances = 256;

  static DrawQuality& Quality();
  // The driver's name for it, unless the "gpu" setting gives one. Headless, no driver is started for this.
  static std::string GpuName();

  // The hooks. Quality values that are set in the first two apply at once.
  static Event<>& FrameBeginning();
  static Event<Camera&>& CameraBeginning();
  static Event<Camera&, const CameraSetup&>& CameraPrepared();  // After culling, before drawing.
  static Event<Camera&>& CameraFinished();
  // For a camera with post-processing, once its picture is drawn and before it is composed onto the target:
  // the picture, with its depth. Steps that draw from it (with a CommandList) run here. Only when
  // rasterising.
  static Event<Camera&, const Ref<RenderTexture>&>& PictureDrawn();

  // The next four are for the present frame only.

  // For all cameras that draw the layer, without culling. The matrices and the block are copied. Row 3 of a
  // matrix is the shader's to use. More than kMaxInstances make several draws.
  static void DrawInstanced(const Ref<Mesh>& mesh, const Ref<Material>& material,
                            std::span<const Matrix4> matrices, const InstanceOptions& options = {});
  // For all cameras that draw the layer, a renderer as it is drawn now, skinned pose and all, but with
  // `material` for every part of its mesh. It is drawn only where culling saw it in this frame, so nothing is
  // posed or drawn for a renderer out of view.
  // With `effect`, it is drawn into the effect texture of the cameras that draw effects instead.
  static void DrawRenderer(Handle<Renderer> renderer, const Ref<Material>& material, int layer,
                           bool effect = false);
  // Over all cameras, in pixels from the bottom left. Higher orders are drawn later.
  static void DrawOverlay(std::shared_ptr<const DrawList> list, int order = 0);
  // Among the transparent things, by sorting order: for `camera`, or without one for all that draw the layer.
  static void DrawInScene(std::shared_ptr<const DrawList> list, const Matrix4& to_world, int layer,
                          int order = 0, Handle<Camera> camera = {});

  // Rasterises the last frame's picture again and gives it, also when headless.
  static Image Capture();
  // Draws one camera into its target now, also when headless and when the camera is disabled. In the hooks of
  // a frame that nobody will see, it is culled and listed as that frame's cameras are, and not rasterised.
  static void RenderNow(Camera& camera);
  // False in the hooks of a frame that nobody will see.
  static bool IsRasterising();
  // Rises with each picture, so that what is prepared for one need not be prepared twice.
  static uint64_t PictureCount();

  // For the frame loop.
  static void DrawFrame();
};

}  // namespace qx
