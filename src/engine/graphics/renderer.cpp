/*
 * Keeps one cull slot for each running renderer, and turns meshes with their materials into draws.
 * OnEnable and OnDisable add and remove slots in step with the renderer list, while layer and pose
 * changes edit a slot in place, found by Place. The counts by layer follow the same calls and
 * yield the mask of layers in use.
 */
#include "engine/graphics/renderer.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(ShadowCasting, {"Off", ShadowCasting::Off}, {"On", ShadowCasting::On},
        {"TwoSided", ShadowCasting::TwoSided}, {"ShadowsOnly", ShadowCasting::ShadowsOnly});

QX_TYPE(Renderer, Component) {
  type.Field("materials", &Renderer::materials).Field("sortingOrder", &Renderer::sorting_order);
  type.Field("shadows", &Renderer::shadows).Field("receiveShadows", &Renderer::receive_shadows);
}

QX_TYPE(MeshRenderer, Renderer) { type.Field("mesh", &MeshRenderer::mesh); }

namespace {

struct Culling {
  std::vector<CullSlot> slots;
  std::array<int, 32> on_layer{};  // Running renderers on each layer.
};

Culling& culling = *new Culling;

}  // namespace

std::vector<CullSlot>& Renderer::CullSlots() { return culling.slots; }

// Running renderers on layers 0 and 3 give binary 1001, which is 9.
uint32_t Renderer::LayersInUse() {
  uint32_t layers = 0;
  for (size_t layer = 0; layer < culling.on_layer.size(); ++layer)
    layers |= static_cast<uint32_t>(culling.on_layer[layer] > 0) << layer;
  return layers;
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
  if (materials.empty()) materials.emplace_back();
  materials[0] = std::move(material);
}

// own_materials_ remembers the copy made for each index, so a second call returns the same one. If
// another material has been put there since, it no longer matches and is cloned anew; a missing
// one becomes a copy of the default.
const Ref<Material>& Renderer::OwnMaterial(int index) {
  if (materials.empty()) materials.emplace_back();
  if (!HasIndex(materials, index)) throw Error("{} has no material {}", Object().Name(), index);
  own_materials_.resize(materials.size());
  Ref<Material>& material = materials[index];
  if (!material || material != own_materials_[index])
    material = own_materials_[index] = (material ? material : Material::Default())->Clone();
  return material;
}

void Renderer::OnEnable() {
  // Thrown before anything is listed, so the list, the slots and the counts still agree.
  if (bounds_watch_ == BoundsWatch::MeshBounds && !dynamic_cast<MeshRenderer*>(this))
    throw Error("only a mesh renderer's bounds are watched through its mesh");
  Enlist();
  const auto layer = static_cast<uint8_t>(Object().Layer());
  culling.slots.push_back({.layer = layer, .watch = bounds_watch_, .posed = posed_});
  ++culling.on_layer[layer];
  // With EveryFrame the bounds are measured anyway, so pose changes need no watching.
  if (bounds_watch_ != BoundsWatch::EveryFrame) WatchPose(true);
}

void Renderer::OnDisable() {
  if (!IsListed()) return;
  // The slots follow the list, which fills the gap with its last.
  CullSlot& slot = culling.slots[Place()];
  // The count must fall before the last slot overwrites this one, whose layer it needs. Removing A
  // from A, B, C leaves C, B.
  --culling.on_layer[slot.layer];
  slot = culling.slots.back();
  culling.slots.pop_back();
  Delist();
  WatchPose(false);
}

void Renderer::OnLayerChanged() {
  if (!IsListed()) return;
  CullSlot& slot = culling.slots[Place()];
  // The slot still holds the layer that was counted, which may differ from the object's present
  // one.
  --culling.on_layer[slot.layer];
  slot.layer = static_cast<uint8_t>(Object().Layer());
  ++culling.on_layer[slot.layer];
}

void Renderer::OnPoseChanged() { MarkBoundsChanged(); }

void Renderer::MarkBoundsChanged() {
  if (IsListed()) culling.slots[Place()].measured = false;
}

// In frame 10, having been seen in frame 9 or 10 counts. The initial -2 fails even in frame 0.
bool Renderer::IsVisible() const { return IsRunning() && seen_frame_ >= Time::FrameCount() - 1; }

void Renderer::EmitMesh(const Mesh& mesh, const Matrix4& matrix, FunctionRef<void(const Draw&)> emit) const {
  const int parts = mesh.SubMeshCount();
  // The longer of the two lists sets the number of draws. Two parts with three materials draw part
  // 0, part 1, then part 1 again with the third; three parts with one material all use that one.
  // Each draw points to the matrix and properties given here, so a receiver that keeps it must
  // copy the matrix.
  for (int i = 0; i < std::max(parts, static_cast<int>(materials.size())); ++i) {
    const Material* material =
        materials.empty() ? nullptr : materials[std::min<size_t>(i, materials.size() - 1)].Get();
    emit({&mesh,
          std::min(i, parts - 1),
          material ? material : Material::Default().Get(),
          &properties,
          {&matrix, 1},
          receive_shadows});
  }
}

MeshRenderer& MeshRenderer::Create(Ref<Mesh> mesh, Ref<Material> material, Handle<SceneObject> parent) {
  // The mesh must not be missing, and its name is read before it is moved away. A missing material
  // is stored as such and drawn with the default.
  auto& renderer = SceneObject::Create(mesh->Name(), parent).AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

Bounds MeshRenderer::WorldBounds() const {
  return (mesh ? mesh->bounds : Bounds{}).Transformed(Object().LocalToWorld());
}

// The mesh's own bounds are all that its world bounds take from it, whichever mesh it is and however it got
// them.
bool MeshRenderer::MeshBoundsChanged() {
  const Bounds bounds = mesh ? mesh->bounds : Bounds{};
  // The new bounds are stored as they are compared, so each change is reported once.
  return std::exchange(measured_mesh_bounds_, bounds) != bounds;
}

void MeshRenderer::EmitDraws(const View&, FunctionRef<void(const Draw&)> emit) {
  if (mesh) EmitMesh(*mesh, Object().LocalToWorld(), emit);
}

}  // namespace qx
