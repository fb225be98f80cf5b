#pragma once

#include "engine/graphics/gl/driver.h"
#include "engine/graphics/pipeline/culler.h"
#include "engine/graphics/pipeline/submissions.h"

namespace qx {

// Draws what a culler found: the shadow map, the opaque things, the sky, then the transparent things. Listing
// the draws needs no driver, so headless frames list them too; painting them is the rasteriser's.
class Painter {
 public:
  // Lists and sorts the draws of the camera and of its shadow map, which the renderers emit, skinned meshes
  // posed for them. With `effects`, the effect draws are listed as well.
  void List(Camera& camera, const Culler& culled, bool effects);
  // Rasterises the last lists. With `effects`, the effect draws go into it, against the target's depth, once
  // the sky is drawn.
  void Paint(Camera& camera, const Culler& culled, const RenderTexture& target,
             const RenderTexture* effects = nullptr);
  void PaintOverlays(const RenderTexture& target);
  // Covers the target through the camera's post-processing material, which reads the picture and its depth.
  void ComposePicture(Camera& camera, const Culler& culled, const Ref<RenderTexture>& picture,
                      const RenderTexture& target, const Ref<RenderTexture>& effects = {});

 private:
  // Queue, sorting order, distance (nearest first among opaque things, farthest first among the rest), and
  // the item's place in the list as it was made, which sets apart any that tie.
  using Order = std::tuple<int, int, float, size_t>;

  // Either a draw or a list.
  struct Item {
    Order order;
    Draw draw{};
    Matrix4 matrix;  // A renderer's, which lasts only while it emits.
    const Submissions::Listed* listed = nullptr;
  };

  // Drawn into one cascade of the shadow map.
  struct Caster {
    Draw draw{};
    Matrix4 matrix;                            // As an item's.
    size_t instances = 0, instance_count = 0;  // Of near_instances_, for an instanced draw.
    bool two_sided = false;
  };

  void ListCasters(const Culler& culled);
  void ListInstancedCasters(const Culler& culled, const Cascade& cascade);
  void AddCaster(const Draw& draw, ShadowCasting casting);
  void Gather(Camera& camera, const Culler& culled, bool effects);
  void PaintShadowMap(const Culler& culled, gl::CameraUniforms uniforms);
  void PaintEffects(const RenderTexture& effects, const RenderTexture& target);
  Item& AddItem(int queue, int sorting_order, float distance);
  void PaintDepth(const Item& item);
  void PaintItem(const Item& item, const CameraSetup& setup);
  void PaintList(const Submissions::Listed& listed, const ShaderInputs* forced);

  std::vector<Item> items_, effect_items_;
  std::vector<std::pair<uint64_t, uint64_t>> orders_;  // Of items_, packed, sorted.
  std::vector<Item> sorted_;                           // Where items_ are laid out in their order.
  std::vector<Caster> casters_;
  std::vector<size_t> cascade_ends_;  // Where each cascade's casters end.
  std::vector<Matrix4> near_instances_;
  std::vector<const Sighting*> in_cascade_;  // Of the casters, those that reach the cascade being listed.
  gl::CameraUniforms uniforms_;
  PropertyBlock list_block_, compose_block_;
};

}  // namespace qx
