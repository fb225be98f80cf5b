#pragma once

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"

namespace qx {

// One of the boxes along the sun's rays, each around a slice of the camera's view.
struct Cascade {
  Matrix4 world_to_clip;
  Frustum frustum;
  Vector2 center;  // In the light's space.
  float radius = 0;
  float end = 0;  // The depth along the view up to which it serves.
};

struct Sighting {
  Handle<Renderer> renderer;
  Bounds bounds;
};

// Works out what one camera sees and which shadows may fall into its view. It needs no driver, and allocates
// nothing once its lists have grown.
class Culler {
 public:
  void Run(const Camera& camera);

  bool Draws(int layer) const { return mask_ >> layer & 1; }
  std::span<const Cascade> Cascades() const { return std::span(cascades_).first(setup.shadow_cascades); }

  CameraSetup setup;
  View view;
  std::vector<Sighting> visible, casters;
  // The skinned meshes among both, each once, in the order of Renderer::All().
  std::vector<Handle<Renderer>> posed;
  Matrix4 world_to_light;  // Metres in x and y, and the shadow map's depth in z.
  float shadow_strength = 0;
  int shadow_resolution = 0;

 private:
  void SetUpSun(const Camera& camera);
  void FitCascades(const Camera& camera, const Quaternion& sun);
  void Consider(Renderer& renderer, CullSlot& slot, const Camera& camera);
  static const Bounds& MeasuredBounds(Renderer& renderer, CullSlot& slot);

  int32_t mask_ = 0;
  std::array<Cascade, 4> cascades_;
};

}  // namespace qx
