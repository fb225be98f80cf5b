#pragma once

#include "engine/graphics/renderer.h"
#include "engine/math/lanes.h"

namespace qx {

class Culler;

// A mesh that is bent by bones and blend shapes. It is posed on the processor, once in each frame that draws
// it, so it works with any shader and its shadows cost no second posing.
class SkinnedMeshRenderer : public Renderer, private Running<SkinnedMeshRenderer> {
 public:
  using Running<Renderer>::All;

  SkinnedMeshRenderer() : Renderer(BoundsWatch::EveryFrame, true) {}

  // Weights run from 0 to 100. Both throw if the mesh has no such shape.
  float BlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  // The mesh in its present pose, in this object's space.
  void Bake(MeshData& posed) const;

  // The mesh as it was last posed, in this object's space; null while it has no mesh. Its copy is made as it
  // is enabled, in the pose of that moment.
  const Mesh* Posed() const { return posed_.get(); }
  // For the pipeline, before a camera's draws are listed: poses those that it shows, and those whose shadows
  // fall into its view, several at once.
  static void PoseSeen(const Culler& culled);
  // For the pipeline, once the cameras are done: poses those that keep posing off screen and were not drawn.
  static void PoseUndrawn();

  Bounds WorldBounds() const override;
  // For culling, which measures the bounds of renderers that lie all over the heap, a few renderers ahead:
  // starts fetching what WorldBounds reads beyond the renderer, in two steps, since the second needs the
  // root bone's lifeline that the first brings. They read nothing that measuring depends on.
  void PrefetchBones() const;
  void PrefetchRootPose() const;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;
  void OnEnable() override;
  void OnDisable() override;

  Ref<Mesh> mesh;
  // One for each of the mesh's bind poses. The vertices of a missing bone stay where the mesh has them.
  std::vector<Handle<SceneObject>> bones;
  Handle<SceneObject> root_bone;  // The bounds follow it.
  int bones_per_vertex = 0;       // 1, 2 or 4; 0 leaves it to the draw quality.
  std::vector<float> blend_shape_weights;
  // Posed in every picture, also in those where culling keeps it from being drawn, so that its vertices never
  // lag behind its bones. Off, an unseen mesh costs nothing; on, it costs a posing in each frame.
  bool update_when_offscreen = false;

 private:
  friend Running<SkinnedMeshRenderer>;

  // The upper three rows of an affine matrix, a column in each `Lanes`: all that moving a point or turning a
  // vector reads, and three quarters of what blending a whole matrix would. Each lane is worked out as a
  // Vector3's part would be, so the results are the same to the bit; the fourth lane is never read.
  struct Affine {
    Affine() = default;
    explicit Affine(const Matrix4& m) : x(Of(m[0])), y(Of(m[1])), z(Of(m[2])), w(Of(m[3])) {}

    void Scale(float share) {
      x *= share;
      y *= share;
      z *= share;
      w *= share;
    }
    void Add(const Affine& other, float share) {
      x += other.x * share;
      y += other.y * share;
      z += other.z * share;
      w += other.w * share;
    }
    Lanes Turn(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Lanes Move(const Vector3& p) const { return Turn(p) + w; }

    static Lanes Of(const Vector4& column) { return Lanes{column.x, column.y, column.z, 0}; }

    Lanes x{1, 0, 0, 0}, y{0, 1, 0, 0}, z{0, 0, 1, 0}, w{0, 0, 0, 0};
  };

  // Once for each picture.
  void Pose();
  // Copies and poses the mesh, unless it has a copy of it as it is now.
  void MakeRoomToPose();
  // Reads the bones for this picture's pose, on the main thread, which works out their places as they are
  // asked for. False if there is nothing more to do for it: posed already, or copied anew.
  bool TakePose();
  // Moves the copy's vertices by the bones that TakePose read. It touches nothing else, so several may run at
  // once.
  void MoveVertices();
  void TakePalette(std::vector<Affine>& palette, int& influences) const;
  void PoseVertices(std::span<const Affine> palette, int influences, MeshData& posed) const;
  void ApplyBlendShapes(MeshData& posed) const;
  // Moves `positions` and `normals`, which may be those of `posed`, into `posed`.
  void ApplyBones(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                  std::span<const Affine> palette, int influences, MeshData& posed) const;

  std::unique_ptr<Mesh> posed_;
  Ref<Mesh> posed_from_;
  uint32_t posed_version_ = 0;
  uint64_t posed_picture_ = 0;
  std::vector<Affine> palette_;
  int influences_ = 1;
};

}  // namespace qx
