#include "engine/graphics/skinned_mesh_renderer.h"

#include "engine/graphics/graphics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

void CheckShape(const Mesh& mesh, int index) {
  if (!HasIndex(mesh.blend_shapes, index)) throw Error("{} has no blend shape {}", mesh.Name(), index);
}

// The upper three rows of an affine matrix, by column: all that moving a point or turning a vector reads,
// and three quarters of what blending a whole matrix would.
struct Affine {
  Affine() = default;
  explicit Affine(const Matrix4& m) : x(m[0]), y(m[1]), z(m[2]), w(m[3]) {}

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
  Vector3 Turn(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
  Vector3 Move(const Vector3& p) const { return Turn(p) + w; }

  Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{0, 0, 0};
};

}  // namespace

QX_TYPE(SkinnedMeshRenderer, Renderer) {
  type.Field("mesh", &SkinnedMeshRenderer::mesh).Field("bones", &SkinnedMeshRenderer::bones);
  type.Field("rootBone", &SkinnedMeshRenderer::root_bone);
  type.Field("bonesPerVertex", &SkinnedMeshRenderer::bones_per_vertex);
  type.Field("blendShapeWeights", &SkinnedMeshRenderer::blend_shape_weights);
  type.Field("updateWhenOffscreen", &SkinnedMeshRenderer::update_when_offscreen);
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
  CheckShape(*mesh, index);
  return HasIndex(blend_shape_weights, index) ? blend_shape_weights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  CheckShape(*mesh, index);
  blend_shape_weights.resize(mesh->blend_shapes.size());
  blend_shape_weights[index] = weight;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!mesh) return {Object().Position(), kZero};
  if (bones.empty()) return mesh->bounds.Transformed(Object().LocalToWorld());
  // Wide enough for any pose that keeps the mesh together, without reading every bone.
  const auto root = static_cast<size_t>(std::ranges::find(bones, root_bone) - bones.begin());
  const bool follows_root = root_bone && root < std::min(bones.size(), mesh->bind_poses.size());
  const Matrix4 pose =
      follows_root ? root_bone->LocalToWorld() * mesh->bind_poses[root] : Object().LocalToWorld();
  const Bounds rest = mesh->bounds.Transformed(pose);
  const float reach =
      Length(rest.extents) + Distance(rest.center, (root_bone ? *root_bone : Object()).Position());
  return {rest.center, Vector3(reach)};
}

void SkinnedMeshRenderer::ApplyBlendShapes(MeshData& posed) const {
  const auto add = [](std::vector<Vector3>& values, const std::vector<Vector3>& offsets, float share) {
    for (size_t i = 0; i < std::min(values.size(), offsets.size()); ++i) values[i] += offsets[i] * share;
  };
  for (size_t i = 0; i < std::min(blend_shape_weights.size(), mesh->blend_shapes.size()); ++i) {
    if (blend_shape_weights[i] == 0) continue;
    mesh->blend_shapes[i].ForEachShare(
        blend_shape_weights[i],
        [&](const std::vector<Vector3>& positions, const std::vector<Vector3>& normals, float share) {
          add(posed.positions, positions, share);
          add(posed.normals, normals, share);
        });
  }
}

void SkinnedMeshRenderer::ApplyBones(const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& normals, MeshData& posed) const {
  static auto& palette = *new std::vector<Affine>;
  palette.assign(mesh->bind_poses.size(), Affine());
  const Matrix4 to_local = Object().WorldToLocal();
  for (size_t i = 0; i < std::min(bones.size(), palette.size()); ++i) {
    if (bones[i]) palette[i] = Affine(to_local * bones[i]->LocalToWorld() * mesh->bind_poses[i]);
  }

  const int influences =
      Clamp(bones_per_vertex > 0 ? bones_per_vertex : Graphics::Quality().bones_per_vertex, 1, 4);
  posed.positions.resize(positions.size());
  posed.normals.resize(normals.size());
  const bool has_normals = !posed.normals.empty();
  size_t v = 0;
  for (const auto& [indexes, weights] : mesh->bone_weights) {
    Affine blend = palette[indexes[0]];
    if (influences > 1 && weights[1] > 0) {
      // The weights that are used are shared out anew.
      int used = 1;
      float total = weights[0];
      for (; used < influences && weights[used] > 0; ++used) total += weights[used];
      const float share = 1 / total;
      blend.Scale(weights[0] * share);
      for (int i = 1; i < used; ++i) blend.Add(palette[indexes[i]], weights[i] * share);
    }
    posed.positions[v] = blend.Move(positions[v]);
    if (has_normals) posed.normals[v] = blend.Turn(normals[v]);
    ++v;
  }
  // Vertices without weights stay as they are.
  if (&positions == &posed.positions) return;
  for (; v < positions.size(); ++v) {
    posed.positions[v] = positions[v];
    if (v < normals.size()) posed.normals[v] = normals[v];
  }
}

void SkinnedMeshRenderer::PoseVertices(MeshData& posed) const {
  const bool shaped = [&] {
    for (size_t i = 0; i < std::min(blend_shape_weights.size(), mesh->blend_shapes.size()); ++i) {
      if (blend_shape_weights[i] != 0) return true;
    }
    return false;
  }();
  if (!shaped) return ApplyBones(mesh->positions, mesh->normals, posed);
  // The shapes are added to a copy, which the bones then move where it is.
  posed.positions = mesh->positions;
  posed.normals = mesh->normals;
  ApplyBlendShapes(posed);
  ApplyBones(posed.positions, posed.normals, posed);
}

void SkinnedMeshRenderer::Bake(MeshData& posed) const {
  mesh->Validate();
  posed = {{}, {}, mesh->uvs, mesh->colors, mesh->indices, mesh->sub_meshes, {}, {}, {}};
  PoseVertices(posed);
}

void SkinnedMeshRenderer::MakeRoomToPose() {
  if (posed_ && posed_from_ == mesh && posed_version_ == mesh->Version()) return;
  MeshData data;
  Bake(data);
  posed_ = std::make_unique<Mesh>(std::move(data));
  posed_from_ = mesh;
  posed_version_ = mesh->Version();
  posed_picture_ = Graphics::PictureCount();
}

void SkinnedMeshRenderer::Pose() {
  if (posed_from_ != mesh || posed_version_ != mesh->Version()) {
    MakeRoomToPose();
  } else if (posed_picture_ != Graphics::PictureCount()) {
    PoseVertices(*posed_);
    posed_->ApplyMovedVertices();
  }
  posed_picture_ = Graphics::PictureCount();
}

void SkinnedMeshRenderer::EmitDraws(const View&, FunctionRef<void(const Draw&)> emit) {
  if (!mesh) return;
  Pose();
  EmitMesh(*posed_, Object().LocalToWorld(), emit);
}

void SkinnedMeshRenderer::PoseUndrawn() {
  for (SkinnedMeshRenderer* renderer : Running<SkinnedMeshRenderer>::All()) {
    if (renderer->update_when_offscreen && renderer->mesh &&
        renderer->posed_picture_ != Graphics::PictureCount())
      Guarded([&] { renderer->Pose(); });
  }
}

void SkinnedMeshRenderer::OnEnable() {
  Renderer::OnEnable();
  Running<SkinnedMeshRenderer>::Enlist();
  // The posed copy is made as the renderer comes into the scene, as a graphics processor's buffer would be,
  // so that a figure that comes into view, or to another level of detail, is drawn without allocating. It is
  // posed anew when it is first drawn.
  if (mesh) Guarded([&] { MakeRoomToPose(); });
}

void SkinnedMeshRenderer::OnDisable() {
  Renderer::OnDisable();
  Running<SkinnedMeshRenderer>::Delist();
}

}  // namespace qx
