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

void Renderer::SetSharedMaterial(Ref<Material> material) {
  if (materials.empty()) materials.emplace_back();
  materials[0] = std::move(material);
}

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
  OnLayerChanged();
  Enlist();
}

void Renderer::OnLayerChanged() { layer_ = static_cast<uint8_t>(Object().Layer()); }

bool Renderer::IsVisible() const { return IsRunning() && seen_frame_ >= Time::FrameCount() - 1; }

void Renderer::EmitMesh(const Mesh& mesh, const Matrix4& matrix, FunctionRef<void(const Draw&)> emit) const {
  const int parts = mesh.SubMeshCount();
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
  auto& renderer = SceneObject::Create(mesh->Name(), parent).AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

Bounds MeshRenderer::WorldBounds() const {
  return (mesh ? mesh->bounds : Bounds{}).Transformed(Object().LocalToWorld());
}

void MeshRenderer::EmitDraws(const View&, FunctionRef<void(const Draw&)> emit) {
  if (mesh) EmitMesh(*mesh, Object().LocalToWorld(), emit);
}

}  // namespace qx
