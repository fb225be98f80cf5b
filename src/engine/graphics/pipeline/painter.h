#pragma once

#include "engine/graphics/gl/driver.h"
#include "engine/graphics/pipeline/culler.h"
#include "engine/graphics/pipeline/submissions.h"

namespace qx {

// Rasterises what a culler found: the shadow map, the opaque things, the sky, then the transparent things.
class Painter {
 public:
  // With `effects`, the effect draws go into it, against the target's depth, once the sky is drawn.
  void Paint(Camera& camera, const Culler& culled, const RenderTexture& target,
             const RenderTexture* effects = nullptr);
  void PaintOverlays(const RenderTexture& target);
  // Covers the target through the camera's post-processing material, which reads the picture and its depth.
  void ComposePicture(Camera& camera, const Culler& culled, const Ref<RenderTexture>& picture,
                      const RenderTexture& target, const Ref<RenderTexture>& effects = {});

 private:
  // Either a draw or a list.
  struct Item {
    std::tuple<int, int, float, size_t> order;
    Draw draw{};
    Matrix4 matrix;  // A renderer's, which lasts only while it emits.
    const Submissions::Listed* listed = nullptr;
  };

  void PaintShadowMap(const Culler& culled, gl::CameraUniforms uniforms);
  void PaintInstancedCasters(const Culler& culled, const Cascade& cascade);
  void Gather(Camera& camera, const Culler& culled, bool effects);
  void PaintEffects(const RenderTexture& effects, const RenderTexture& target);
  Item& AddItem(int queue, int sorting_order, float distance);
  void PaintDepth(const Item& item);
  void PaintItem(const Item& item, const CameraSetup& setup);
  void PaintList(const Submissions::Listed& listed, const ShaderInputs* forced);

  std::vector<Item> items_, effect_items_;
  std::vector<Matrix4> near_instances_;
  PropertyBlock list_block_, compose_block_;
};

}  // namespace qx
