#include "engine/graphics/skinned_mesh_renderer.h"

#include "engine/base/thread_pool.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/pipeline/culler.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Meshes posed by one thread in one go: a figure's few hundred vertices are too few to be worth handing over
// alone.
constexpr size_t kPosedAtOnce = 4;

// The bones lie all over the heap, each behind its handle's cell. Reading the palette asks for a bone's cell
// twice this many bones ahead, and for the pose that the cell leads to this many ahead, so that their misses
// overlap instead of each waiting for the one before. Fetching reads nothing that posing depends on.
constexpr size_t kBonesAhead = 4;

// The same for the meshes that are posed one after another, each with its object's pose and its list of
// bones elsewhere again: the next one is asked for while one is posed.
void FetchNextToPose(const std::vector<Handle<Renderer>>& posed, size_t at) {
  if (at + 2 < posed.size()) posed[at + 2].Prefetch();
  if (at + 1 < posed.size()) {
    if (const auto* next = static_cast<const SkinnedMeshRenderer*>(posed[at + 1].Get())) {
      // Its own fields, which follow those of every renderer; the handle brought its first line.
      const auto* own = reinterpret_cast<const char*>(&next->mesh);
      Prefetch(own, reinterpret_cast<const char*>(next + 1) - own);
      next->Object().PrefetchPose();
    }
  }
}

void CheckShape(const Mesh& mesh, int index) {
  if (!HasIndex(mesh.blend_shapes, index)) throw Error("{} has no blend shape {}", mesh.Name(), index);
}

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

// The search for the root bone most often ends in the first line of the list.
void SkinnedMeshRenderer::PrefetchBones() const {
  Prefetch(bones.data());
  root_bone.Prefetch();
}

void SkinnedMeshRenderer::PrefetchRootPose() const {
  if (const SceneObject* bone = root_bone.Get()) bone->PrefetchPose();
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

void SkinnedMeshRenderer::TakePalette(std::vector<Affine>& palette, int& influences) const {
  // Every entry is written once: a bone's matrix, or where it has none, one that leaves its vertices be.
  palette.resize(mesh->bind_poses.size());
  const Matrix4 to_local = Object().WorldToLocal();
  const size_t count = std::min(bones.size(), palette.size());
  const auto fetch_pose = [&](size_t i) {
    if (const SceneObject* bone = bones[i].Get()) bone->PrefetchPose();
  };
  for (size_t i = 0; i < std::min(count, 2 * kBonesAhead); ++i) bones[i].Prefetch();
  for (size_t i = 0; i < std::min(count, kBonesAhead); ++i) fetch_pose(i);
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kBonesAhead < count) bones[i + 2 * kBonesAhead].Prefetch();
    if (i + kBonesAhead < count) fetch_pose(i + kBonesAhead);
    palette[i] = bones[i] ? Affine(to_local * bones[i]->LocalToWorld() * mesh->bind_poses[i]) : Affine();
  }
  std::fill(palette.begin() + static_cast<ptrdiff_t>(count), palette.end(), Affine());
  influences = Clamp(bones_per_vertex > 0 ? bones_per_vertex : Graphics::Quality().bones_per_vertex, 1, 4);
}

void SkinnedMeshRenderer::ApplyBones(const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& normals, std::span<const Affine> palette,
                                     int influences, MeshData& posed) const {
  posed.positions.resize(positions.size());
  posed.normals.resize(normals.size());
  const bool has_normals = !posed.normals.empty();
  size_t v = 0;
  Affine blended;
  for (const auto& [indexes, weights] : mesh->bone_weights) {
    // Most vertices follow one bone, whose matrix is read where it lies.
    const Affine* blend = &palette[indexes[0]];
    if (influences > 1 && weights[1] > 0) {
      // The weights that are used are shared out anew.
      int used = 1;
      float total = weights[0];
      for (; used < influences && weights[used] > 0; ++used) total += weights[used];
      const float share = 1 / total;
      blended = *blend;
      blended.Scale(weights[0] * share);
      for (int i = 1; i < used; ++i) blended.Add(palette[indexes[i]], weights[i] * share);
      blend = &blended;
    }
    const Lanes position = blend->Move(positions[v]);
    posed.positions[v] = Vector3(position[0], position[1], position[2]);
    if (has_normals) {
      const Lanes normal = blend->Turn(normals[v]);
      posed.normals[v] = Vector3(normal[0], normal[1], normal[2]);
    }
    ++v;
  }
  // Vertices without weights stay as they are.
  if (&positions == &posed.positions) return;
  for (; v < positions.size(); ++v) {
    posed.positions[v] = positions[v];
    if (v < normals.size()) posed.normals[v] = normals[v];
  }
}

void SkinnedMeshRenderer::PoseVertices(std::span<const Affine> palette, int influences,
                                       MeshData& posed) const {
  const bool shaped = [&] {
    for (size_t i = 0; i < std::min(blend_shape_weights.size(), mesh->blend_shapes.size()); ++i) {
      if (blend_shape_weights[i] != 0) return true;
    }
    return false;
  }();
  if (!shaped) return ApplyBones(mesh->positions, mesh->normals, palette, influences, posed);
  // The shapes are added to a copy, which the bones then move where it is.
  posed.positions = mesh->positions;
  posed.normals = mesh->normals;
  ApplyBlendShapes(posed);
  ApplyBones(posed.positions, posed.normals, palette, influences, posed);
}

void SkinnedMeshRenderer::Bake(MeshData& posed) const {
  mesh->Validate();
  posed = {{}, {}, mesh->uvs, mesh->colors, mesh->indices, mesh->sub_meshes, {}, {}, {}};
  static auto& palette = *new std::vector<Affine>;
  int influences = 1;
  TakePalette(palette, influences);
  PoseVertices(palette, influences, posed);
}

void SkinnedMeshRenderer::MakeRoomToPose() {
  if (posed_ && posed_from_ == mesh && posed_version_ == mesh->Version()) return;
  MeshData data;
  Bake(data);
  posed_ = std::make_unique<Mesh>(std::move(data));
  posed_from_ = mesh;
  posed_version_ = mesh->Version();
  posed_picture_ = Graphics::PictureCount();
  palette_.reserve(mesh->bind_poses.size());
}

bool SkinnedMeshRenderer::TakePose() {
  const uint64_t picture = Graphics::PictureCount();
  if (posed_from_ != mesh || posed_version_ != mesh->Version()) {
    MakeRoomToPose();
    return false;
  }
  if (std::exchange(posed_picture_, picture) == picture) return false;
  TakePalette(palette_, influences_);
  return true;
}

void SkinnedMeshRenderer::MoveVertices() { PoseVertices(palette_, influences_, *posed_); }

void SkinnedMeshRenderer::Pose() {
  if (!TakePose()) return;
  MoveVertices();
  posed_->ApplyMovedVertices();
}

void SkinnedMeshRenderer::PoseSeen(const Culler& culled) {
  static auto& posing = *new std::vector<SkinnedMeshRenderer*>;
  posing.clear();
  // Culling listed them as it found them seen or casting into a cascade, so they need no second look.
  for (size_t i = 0; i < std::min<size_t>(culled.posed.size(), 2); ++i) culled.posed[i].Prefetch();
  for (size_t i = 0; i < culled.posed.size(); ++i) {
    FetchNextToPose(culled.posed, i);
    auto* skinned = static_cast<SkinnedMeshRenderer*>(culled.posed[i].Get());
    if (skinned && skinned->mesh && skinned->posed_picture_ != Graphics::PictureCount())
      Guarded([&] {
        if (skinned->TakePose()) posing.push_back(skinned);
      });
  }
  // Each moves only its own copy's vertices; the bones were read above.
  ParallelFor(posing.size(), kPosedAtOnce, [](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) posing[i]->MoveVertices();
  });
  for (SkinnedMeshRenderer* skinned : posing) skinned->posed_->ApplyMovedVertices();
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
