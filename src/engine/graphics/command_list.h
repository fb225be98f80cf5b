#pragma once

#include "engine/graphics/renderer.h"

namespace qx {

// Drawing into render textures that is written down now and can be run any number of times. Matrices and
// blocks are copied when they are added; assets are read when it runs. Running needs the driver, also when
// headless.
class CommandList {
 public:
  void SetTarget(Ref<RenderTexture> target);
  void ClearTarget(const Color& color);
  // For the draws that follow, which have no light. Until then world space is clip space.
  void SetViewProjection(const Matrix4& world_to_clip);
  void SetGlobalVector(PropertyId id, const Vector4& value);
  void SetGlobalTexture(PropertyId id, Ref<Texture> texture);

  void DrawMesh(Ref<Mesh> mesh, const Matrix4& matrix, Ref<Material> material, int pass = 0,
                const PropertyBlock* block = nullptr, int sub_mesh = 0);
  void DrawInstanced(Ref<Mesh> mesh, std::span<const Matrix4> matrices, Ref<Material> material, int pass = 0,
                     const PropertyBlock* block = nullptr, int sub_mesh = 0);
  // Covers the destination, which stays the target, through a material whose "_MainTex" is the source and
  // whose shader includes fullscreen.glsl. Without a material it is a copy.
  void Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material = {}, int pass = 0);
  // Runs a pass of the material's shader as a compute program. Its images are the material's render textures.
  void Dispatch(Ref<Material> material, std::string_view pass, const Vector3Int& groups);

  // Throws if something that it needs is missing, and leaves the rest undone.
  void Run() const;
  void Clear() { commands_.clear(); }
  bool IsEmpty() const { return commands_.empty(); }

 private:
  struct Context;

  std::vector<std::function<void(Context&)>> commands_;
};

}  // namespace qx
