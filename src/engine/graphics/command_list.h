#pragma once

#include <variant>

#include "engine/graphics/renderer.h"

namespace qx {

// Drawing into render textures that is written down now and can be run any number of times. Matrices and
// blocks are copied when they are added; assets are read when it runs. Running needs the driver, also when
// headless. Clearing keeps the list's room, so that writing down no more than it held before, as a list that
// is filled anew in many frames does, takes nothing from the heap.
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
  void Clear();
  bool IsEmpty() const { return commands_.empty(); }

 private:
  struct Context;

  // The commands are plain records, which hold what a draw copied by its place in the lists below.
  struct Targeting {
    Ref<RenderTexture> target;
  };
  struct Clearing {
    Color color;
  };
  struct Viewing {
    Matrix4 world_to_clip;
  };
  struct GlobalVector {
    PropertyId id;
    Vector4 value;
  };
  struct GlobalTexture {
    PropertyId id;
    Ref<Texture> texture;
  };
  struct Drawing {
    static constexpr uint32_t kNoBlock = ~0u;

    Ref<Mesh> mesh;
    Ref<Material> material;
    int pass, sub_mesh;
    uint32_t first_matrix, matrix_count, block;
  };
  struct Dispatching {
    Ref<Material> material;
    int pass;
    Vector3Int groups;
  };
  using Command =
      std::variant<Targeting, Clearing, Viewing, GlobalVector, GlobalTexture, Drawing, Dispatching>;

  // A block of `blocks_` for the next draw, empty. Those past the ones in use keep their room for it.
  uint32_t TakeBlock();
  void AddDraw(Ref<Mesh> mesh, std::span<const Matrix4> matrices, Ref<Material> material, int pass,
               int sub_mesh, uint32_t block);

  std::vector<Command> commands_;
  std::vector<Matrix4> matrices_;
  std::vector<PropertyBlock> blocks_;
  uint32_t blocks_in_use_ = 0;
};

}  // namespace qx
