#pragma once

#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics.h"

namespace qx {

// What the game asked to have drawn in one frame. It is kept until the next frame's first request, so that
// the picture can still be captured, and its memory serves again.
class Submissions {
 public:
  struct Instanced {
    Ref<Mesh> mesh;
    Ref<Material> material;
    size_t first_matrix = 0, count = 0;
    PropertyBlock block;
    InstanceOptions options;
  };

  // A renderer drawn again with another material.
  struct Redrawn {
    Handle<Renderer> renderer;
    Ref<Material> material;
    int layer = 0;
    bool from_hook = false;
    bool effect = false;
  };

  struct Listed {
    std::shared_ptr<const DrawList> list;
    int order = 0;
    Matrix4 to_world;
    int layer = 0;
    Handle<Camera> camera;
    bool from_hook = false;
  };

  static Submissions& Instance();

  // Drops what has been drawn already.
  Submissions& Fresh();
  void MarkDrawn() { drawn_ = true; }
  // The hooks run for each picture of a frame, so what they submit lasts for that picture only.
  void BeginPicture() { picture_start_ = instanced_count_; }
  void EndPicture();
  bool InPicture() const { return picture_start_.has_value(); }

  void Add(const Ref<Mesh>& mesh, const Ref<Material>& material, std::span<const Matrix4> matrices,
           const InstanceOptions& options);
  std::span<const Instanced> AllInstanced() const { return {instanced_.data(), instanced_count_}; }
  std::span<const Matrix4> MatricesOf(const Instanced& draw) const {
    return {matrices_.data() + draw.first_matrix, draw.count};
  }

  std::vector<Listed> overlays, scene_lists;
  std::vector<Redrawn> redrawn;

 private:
  void DropInstancedFrom(size_t first);

  std::vector<Instanced> instanced_;  // Longer than the count, so that the blocks keep their memory.
  size_t instanced_count_ = 0;
  std::vector<Matrix4> matrices_;
  std::optional<size_t> picture_start_;
  bool drawn_ = false;
};

}  // namespace qx
