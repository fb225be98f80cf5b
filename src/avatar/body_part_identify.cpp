/*
 * Keeps a body part able to move from one skeleton to another: the bone names of its skinned
 * meshes are recorded, so that a binder can look them up in whichever skeleton wears it next.
 * InitSkinBoneInfo has to run before DestroyOrigBone and ResetBone, which take away the bones that
 * the names are read from. Reset drops the links to the bones but keeps the names, so the part can
 * be bound again. While it is worn, SwitchLOD and Update adjust the skinning to the level of
 * detail and the view.
 */
#include "avatar/body_part_identify.h"

#include "engine/base/text.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"
#include "units/recycling.h"
#include "units/unit_base.h"

namespace qx {
namespace {

// Metres around the wearer. Much less, and a limb that reaches into view would show before it has moved.
constexpr float kOffscreenSkinningRadius = 2.0f;

std::string NameOf(const Handle<SceneObject>& bone) { return bone ? bone->Name() : ""; }

}  // namespace

QX_TYPE(BodyPartIdentify, Component) {
  using T = BodyPartIdentify;
  type.Field("BodyPartType", &T::BodyPartType).Field("BindAssignBoneName", &T::BindAssignBoneName);
  type.Field("OrigBone", &T::OrigBone).Field("m_sBoneName", &T::m_sBoneName);
}

void BodyPartIdentify::InitSkinBoneInfo() {
  // The first record stands: after ResetBone a second reading would find no bones and lose the
  // names.
  if (!skins_.empty()) return;
  for (const auto& renderer : Object().GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include)) {
    Skin& skin = skins_.emplace_back(renderer, NameOf(renderer->root_bone));
    std::ranges::transform(renderer->bones, std::back_inserter(skin.bone_names), NameOf);
  }
}

void BodyPartIdentify::DestroyOrigBone() {
  for (SceneObject* child : Object().Children()) {
    if (!OrigBone && Contains(child->Name(), m_sBoneName)) OrigBone = child;
  }
  // Destroyed after the loop, so that the list of children does not change while it is walked.
  if (OrigBone) OrigBone->DestroyNow();
}

void BodyPartIdentify::BindOwner(UnitBase* owner) { Owner = owner; }

void BodyPartIdentify::SetParent(Handle<SceneObject> parent) {
  Object().SetParent(parent, Keep::Local);
  // The part moves to its parent's origin and loses any rotation, but keeps the scale it has.
  Object().SetLocalPose(kZero, kIdentity, Object().LocalScale());
}

void BodyPartIdentify::ResetBone() {
  for (const Skin& skin : skins_) {
    if (!skin.renderer) continue;
    skin.renderer->bones.clear();
    skin.renderer->root_bone = nullptr;
  }
}

void BodyPartIdentify::Reset() {
  SetParent(nullptr);
  ResetBone();
  LodSwitcher.Reset();
  Owner = nullptr;
  ReleaseModel(Object());
}

void BodyPartIdentify::OnDestroy() {
  LodSwitcher.Reset();
  skins_.clear();
}

void BodyPartIdentify::SwitchLOD(EViewLOD lod) {
  LodSwitcher.UseLod(lod);
  // 0 leaves it to the draw quality.
  const int bones_per_vertex = lod == EViewLOD::LOD0 ? 0 : lod == EViewLOD::LOD1 ? 2 : 1;
  for (const Skin& skin : skins_) {
    if (skin.renderer) skin.renderer->bones_per_vertex = bones_per_vertex;
  }
}

void BodyPartIdentify::Update() {
  // Most parts are worn at a coarser level: they need not look at their wearer.
  if (LodSwitcher.GetCurrentLOD() != 0 || !Owner) return;
  const bool near_view = IsNearView();
  PoseOffscreen(0, near_view);
  PoseOffscreen(1, near_view);
}

void BodyPartIdentify::CheckSkinnedMeshRenerderInCameraViewport(int lodIndex) {
  // A level without renderers does not cost a view test.
  if (LodSwitcher.GetSkinnedMeshByLodIndex(lodIndex)) PoseOffscreen(lodIndex, IsNearView());
}

// Only the four sides count: distance is for the levels of detail to judge.
bool BodyPartIdentify::IsNearView() const {
  return CameraHelper::IsSphereInteractLeftRightUpDown(Owner->ClientPosition(), kOffscreenSkinningRadius);
}

void BodyPartIdentify::PoseOffscreen(int lod_index, bool near_view) {
  const VisualLodSwitcher::Renderers* renderers = LodSwitcher.GetSkinnedMeshByLodIndex(lod_index);
  if (!renderers) return;
  for (const Handle<SkinnedMeshRenderer>& renderer : *renderers) {
    // Written both ways, so the flag is also cleared once the wearer is no longer near.
    if (renderer) renderer->update_when_offscreen = near_view;
  }
}

}  // namespace qx
