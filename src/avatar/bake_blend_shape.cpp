#include "avatar/bake_blend_shape.h"

#include "avatar/body_part_identify.h"
#include "avatar/face_assets.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/game_material_helper.h"

namespace qx {
namespace {

// The object that says whether a mesh is in use. A level of detail that is off now comes on with the
// distance, and must have the same build then, so for those it is their part.
SceneObject& SwitchOf(SkinnedMeshRenderer& renderer) {
  const auto part = renderer.Object().GetComponentInParent<BodyPartIdentify>(Inactive::Include);
  return part && part->LodSwitcher.Switches(renderer) ? part->Object() : renderer.Object();
}

std::vector<Handle<SkinnedMeshRenderer>> MeshesInUse(const SceneObject& top) {
  auto renderers = top.GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include);
  std::erase_if(renderers, [&](const Handle<SkinnedMeshRenderer>& renderer) {
    Handle<SceneObject> object = SwitchOf(*renderer);
    while (object && object != &top && object->IsActiveSelf()) object = object->Parent();
    return object != &top;
  });
  return renderers;
}

}  // namespace

QX_TYPE(BakeBlendShape, Component) {
  using T = BakeBlendShape;
  type.Field("FaceAsset", &T::FaceAsset)
      .Field("FatThinness", &T::FatThinness)
      .Field("Skinness", &T::Skinness);
  type.Field("SkinColor", &T::SkinColor)
      .Field("DeepSkinColor", &T::DeepSkinColor)
      .Field("DebugBone", &T::DebugBone);
  type.Field("ColorSpeed", &T::ColorSpeed).Field("m_Fat", &T::m_Fat).Field("m_Thin", &T::m_Thin);
  // Stored, so that the clone of a live avatar does not get a second pair.
  type.Field("isInitCollider", &T::isInitCollider);
}

void BakeBlendShape::OnCreate() {
  InitBaseBoneMapping();
  InitBoxCollider();
}

void BakeBlendShape::InitBaseBoneMapping() {
  if (!FaceAsset) return;
  Object().Walk(Inactive::Include, [this](SceneObject& bone) {
    if (FaceAsset->IsFaceBone(bone.Name())) BaseBoneMapping.try_emplace(bone.Name(), bone);
    return true;
  });
}

// The creation screen tells a tap on the body or the head by these.
void BakeBlendShape::InitBoxCollider() {
  if (std::exchange(isInitCollider, true)) return;
  const std::pair<Vector3, Vector3> boxes[] = {{{0, 1.012f, -0.04f}, {0.42f, 0.83f, 0.22f}},
                                               {{0, 1.6f, 0}, {0.13f, 0.3f, 0.2f}}};
  for (const auto& [center, size] : boxes) {
    BoxCollider& box = Object().AddComponent<BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
  }
}

void BakeBlendShape::OnDisable() {
  if (FaceAsset) FaceAsset->ResetBones(BaseBoneMapping);
}

void BakeBlendShape::Update() {
  // An avatar whose colours have settled spares the walk over its meshes.
  const float delta = Time::Delta();
  const uint64_t count = PropertyBlock::WatchedChanges();
  if (fades_rest_ && std::bit_cast<uint32_t>(delta) == std::bit_cast<uint32_t>(rest_delta_) &&
      count == rest_count_)
    return;
  bool rest = true;
  for (avatar::BlendShape& entry : Renders) rest &= entry.OnUpdate();
  fades_rest_ = rest;
  rest_delta_ = delta;
  rest_count_ = PropertyBlock::WatchedChanges();
}

void BakeBlendShape::Init() {
  if (!FaceAsset) return LogSubsystem::LogError("FaceAsset组件缺失 FaceAsset == null");
  ResetBakeBlend();
  fades_rest_ = false;
  Renders.clear();
  for (const auto& renderer : MeshesInUse(Object())) AddEntry(*renderer);
  InitFaceBone();
}

void BakeBlendShape::ResetBakeBlend() {
  for (const avatar::BlendShape& entry : Renders) {
    GameMaterialHelper::ApplyMaterialSkinDecal(entry.Mat, nullptr);
    if (entry.PartType != PartType::Hair) continue;
    for (const bool is_base_color : {true, false})
      GameMaterialHelper::ApplyMaterialHairColor(entry.Mat, is_base_color, kBlack);
  }
  if (FaceAsset) FaceAsset->ResetBones(BaseBoneMapping);
}

void BakeBlendShape::AddEntry(SkinnedMeshRenderer& renderer) {
  if (!renderer.mesh)
    return LogSubsystem::LogError("CreateBlendShapeInfo Render名字为:{} 的 sharedMesh为空",
                                  renderer.Object().Name());
  fades_rest_ = false;
  avatar::BlendShape& entry = Renders.emplace_back(renderer, ColorSpeed);
  const auto& shapes = renderer.mesh->blend_shapes;
  for (int i = 0; HasIndex(shapes, i); ++i) {
    if (shapes[i].name.ends_with(m_Fat)) entry.FatBlendIndex = i;
    if (shapes[i].name.ends_with(m_Thin)) entry.ThinBlendIndex = i;
  }
  Dress(entry);
}

void BakeBlendShape::Dress(avatar::BlendShape& entry) const {
  entry.UpdateBlendShape(FatThinness);
  entry.UpdateSkinBlend(Skinness);
  entry.UpdateBaseColor(SkinColor);
}

void BakeBlendShape::InitBlendShapeInfo() {
  fades_rest_ = false;
  for (avatar::BlendShape& entry : Renders) Dress(entry);
}

void BakeBlendShape::AddAndUpdateBlendShapeInfo(Handle<SceneObject> part) {
  if (!part || !part->IsActiveSelf()) return;
  const auto renderers = MeshesInUse(*part);
  if (renderers.empty()) return;
  ClearUselessPart();
  for (const auto& renderer : renderers) AddEntry(*renderer);
}

void BakeBlendShape::ClearUselessPart() {
  fades_rest_ = false;
  std::erase_if(Renders, [](const avatar::BlendShape& entry) {
    return !entry.Render || !SwitchOf(*entry.Render).IsActiveInHierarchy();
  });
}

avatar::BlendShape* BakeBlendShape::GetBlendShapeInfo(PartType type) {
  fades_rest_ = false;
  const auto entry = std::ranges::find(Renders, type, &avatar::BlendShape::PartType);
  return entry == Renders.end() ? nullptr : &*entry;
}

void BakeBlendShape::UpdateFaceBones(int id, float value) {
  if (FaceAsset) FaceAsset->UpdateFaceBone(id, value);
}

void BakeBlendShape::UpdateFaceBones() {
  if (!FaceAsset) return;
  for (auto& [name, bone] : BaseBoneMapping) bone.Reset();
  FaceAsset->UpdateFaceBone(BaseBoneMapping);
  for (const auto& [name, bone] : BaseBoneMapping) bone.Apply();
}

float BakeBlendShape::GetCurrentBonesValue(int id) const {
  return FaceAsset ? FaceAsset->GetBonesValue(id) : 0;
}

void BakeBlendShape::InitFaceBone() {
  if (FaceAsset) FaceAsset->SetReplaceValue();
  UpdateFaceBones();
}

std::optional<std::string> BakeBlendShape::GetFaceAssetsData() const {
  if (!FaceAsset) return std::nullopt;
  std::string text = FaceAsset->SerializeFace();
  if (!text.empty()) text.pop_back();
  return text;
}

void BakeBlendShape::UpdateFatThinFactor(float fat_thinness) {
  if (std::exchange(FatThinness, fat_thinness) == fat_thinness) return;
  for (avatar::BlendShape& entry : Renders) entry.UpdateBlendShape(fat_thinness);
}

void BakeBlendShape::UpdateBaseColor(const Color& color) {
  if (Approximately(color.ToVector(), SkinColor.ToVector())) return;
  SkinColor = color;
  fades_rest_ = false;
  for (avatar::BlendShape& entry : Renders) entry.UpdateBaseColor(color);
}

}  // namespace qx
