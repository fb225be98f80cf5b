#pragma once

#include "engine/assets/asset.h"
#include "engine/base/function_ref.h"
#include "engine/graphics/gpu_copy.h"
#include "engine/math/geometry.h"

namespace qx {

// A run of a mesh's indices that is drawn with one material.
struct SubMesh {
  uint32_t first = 0, count = 0;
};

// The bones that move one vertex, the strongest first. The weights sum to 1.
struct BoneWeights {
  std::array<uint16_t, 4> bones{};
  Vector4 weights{1, 0, 0, 0};
};

// Offsets for every vertex, which apply in full at one weight of their shape.
struct BlendShapeFrame {
  float weight = 100;
  std::vector<Vector3> positions, normals, tangents;
};

// Offsets for every vertex at full weight. Those of the normals and tangents may be missing. Below full
// weight a shape may have further frames, which drawing blends between; shapes loaded from files have none.
struct BlendShape {
  std::string name;
  std::vector<Vector3> positions, normals;
  std::vector<Vector3> tangents;  // Of the tangents' directions; their handedness does not change.
  float weight = 100;             // At which the offsets above apply in full.
  std::vector<BlendShapeFrame> lower_frames;  // By rising weight, all below `weight`.

  // The lower frames, then the one at full weight.
  int FrameCount() const { return static_cast<int>(lower_frames.size()) + 1; }
  // Throws if there is no such frame.
  BlendShapeFrame Frame(int index) const;
  // Calls `add` with each frame's offsets and how much of them the weight asks for: a share of the lowest
  // frame up to its weight, between two frames a blend of both, and above the top frame more of it. A single
  // frame gives at_weight / weight, as ever.
  using ShareCall = FunctionRef<void(const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& normals, float share)>;
  void ForEachShare(float at_weight, ShareCall add) const;
};

// Triangles, which face the side from which their corners run clockwise. Each list of vertex values is empty
// or as long as `positions`.
struct MeshData {
  // Throws if a list has the wrong length or an index is out of range.
  void Validate() const;
  // Empties the lists and keeps their memory.
  void Clear();
  // Smooth where triangles share vertices.
  void RecalculateNormals();
  // A frame for the shape of that name, made if there is none. A shape's frames come by rising weight: the
  // new one becomes its frame at full weight, and throws if it does not lie above the one before.
  void AddBlendShapeFrame(std::string_view name, BlendShapeFrame frame);
  // The two triangles of four vertices in clockwise order.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
  uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size()); }

  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;  // From the bottom left.
  std::vector<Color32> colors;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> sub_meshes;  // None means one with all the indices.
  std::vector<BoneWeights> bone_weights;
  std::vector<Matrix4> bind_poses;  // For each bone, from the mesh's space to the bone's.
  std::vector<BlendShape> blend_shapes;
  // Optional, as x, y and z a direction along the surface and as w its handedness, 1 or -1.
  std::vector<Vector4> tangents;
};

enum class Primitive { Cube, Sphere, Quad, Plane };

// Its data stays readable. Whoever writes to it calls Apply afterwards.
class Mesh : public Asset, public MeshData {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data) : MeshData(std::move(data)) { Apply(); }

  // Shared, one metre across and centred. The quad faces -z and the plane faces up.
  static const Ref<Mesh>& Of(Primitive primitive);
  // A plane of its own, for whoever draws into textures with it: the texture coordinates run from 0 to
  // `uv_width` across, along x, and from 0 to 1 along z.
  static Ref<Mesh> MakePlane(std::string_view name, float uv_width = 1);

  // Validates the data, recalculates the bounds, and has the next draw use it.
  void Apply();
  // The cheaper form for when only the values of positions and normals changed. The bounds stay.
  void ApplyMovedVertices() { ++movement_; }
  // These rise with each call of the two above.
  uint32_t Version() const { return version_; }
  uint32_t Movement() const { return movement_; }

  int SubMeshCount() const { return std::max<int>(1, static_cast<int>(sub_meshes.size())); }
  // Empty if there is no such sub-mesh.
  SubMesh GetSubMesh(int index) const;
  // -1 if there is none of that name.
  int BlendShapeIndex(std::string_view name) const;

  Bounds bounds;
  mutable GpuCopy gpu;

 private:
  void OnDestroy() override;

  uint32_t version_ = 0, movement_ = 0;
};

}  // namespace qx
