/*
 * Dresses a skeleton. CacheMainBones maps its bones by name and stores their first pose, and the
 * binding code resolves each part's recorded names through that map. TakeOnPart either skins a
 * part to the skeleton or hangs it whole from one bone, then files it under its slot in place of
 * the part before it. The slot map is the state that the other calls share: owner, level of
 * detail, cloth and removal all reach the parts through it. The cache has to be filled before
 * anything is bound, or names would resolve to null.
 */
#include "avatar/bone_binder.h"

#include "avatar/body_part_identify.h"
#include "core/log_subsystem.h"
#include "engine/animation/spring_bone.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"

namespace qx {

QX_TYPE(BoneBinder, Component) { type.Field("BodyPartIdentifyList", &BoneBinder::BodyPartIdentifyList); }

void BoneBinder::CacheMainBones() {
  // Filled once: a later walk would also meet the objects of parts put on since, and would store
  // poses that have been altered.
  if (!m_mrMainBonesMap.empty()) return;
  Object().Walk(Inactive::Include, [this](SceneObject& bone) {
    // The skeleton's own object can be found by name, but its pose is not stored, so Reset leaves
    // it where the avatar stands.
    if (&bone != &Object()) DefaultBoneBaseInfoList.emplace_back(bone);
    m_mrMainBonesMap.try_emplace(bone.Name(), bone);
    return true;
  });
}

void BoneBinder::OnStart() {
  if (BodyPartIdentifyList.empty()) return;
  InitAvatarBoneBinder(static_cast<int>(BodyPartIdentifyList.size()));
  for (const Handle<SceneObject>& part : BodyPartIdentifyList) TakeOnPart(part);
}

void BoneBinder::BindOwner(UnitBase* owner) {
  Owner = owner;
  for (const auto& [slot, part] : m_mrCurBodyPartsMap) {
    // BindSkinnedPart hands the owner over and HangPart does not, so a part without one is passed
    // over here.
    if (part && part->Owner) part->BindOwner(owner);
  }
}

void BoneBinder::InitAvatarBoneBinder(int expected_parts) {
  CacheMainBones();  // A skeleton that has never been active has not had its OnCreate.
  m_mrCurBodyPartsMap.clear();
  for (const auto& part : Object().GetComponentsInChildren<BodyPartIdentify>(Inactive::Include)) {
    if (!m_mrCurBodyPartsMap.try_emplace(part->BodyPartType, part).second)
      LogSubsystem::LogWarning(" Error Cache Avatar body part {} already exist ", part->BodyPartType);
  }
  m_iInitBodyPartCount = expected_parts;
}

bool BoneBinder::IsInitPartReady() const {
  // Occupied slots are counted, not parts: with 3 expected, slots 1, 2 and 5 must all be filled. A
  // count of 0 means that nothing has been announced yet, and is not ready even though the map is
  // empty too.
  return m_iInitBodyPartCount != 0 && m_iInitBodyPartCount == static_cast<int>(m_mrCurBodyPartsMap.size());
}

void BoneBinder::Reset() {
  // The map is emptied before the parts are reset, so no slot still names a part that has been
  // given back. The bone cache stays for the next set of parts.
  for (const auto& [slot, part] : std::exchange(m_mrCurBodyPartsMap, {})) {
    if (part) part->Reset();
  }
  LogSubsystem::Log("重置所有骨骼");
  for (BoneBaseInfo& bone : DefaultBoneBaseInfoList) bone.SetDefault();
  m_iInitBodyPartCount = 0;
  Owner = nullptr;
}

void BoneBinder::TakeOnPart(Handle<SceneObject> object) {
  if (!object) return;
  if (const auto part = object->GetComponent<BodyPartIdentify>()) return TakeOnPart(*part);
  LogSubsystem::LogError(
      " ERROR Avatar take on part {} Failed Because there is no BodyPartIdentify component on this "
      "SceneObject",
      object->Name());
}

void BoneBinder::TakeOnPart(BodyPartIdentify& part) {
  part.LodSwitcher.InitLods(part.Object(), true);
  if (!part.BindAssignBoneName.empty()) {
    HangPart(part);
  } else if (!BindSkinnedPart(part)) {
    return;
  }
  // The earlier part goes only now, so a skinned part that fails to bind leaves the slot as it
  // was. Putting on the part already worn must not take it off, since its Reset would undo the
  // binding just made.
  if (GetCurBodyPart(part.BodyPartType) != &part) TakeOffPart(part.BodyPartType);
  m_mrCurBodyPartsMap[part.BodyPartType] = part;
}

bool BoneBinder::BindSkinnedPart(BodyPartIdentify& part) {
  // Names first, while the part still has its authored bones; those are destroyed below, once the
  // renderers point at this skeleton.
  part.InitSkinBoneInfo();
  if (part.Skins().empty()) return false;
  for (const auto& [renderer, root_bone_name, bone_names] : part.Skins()) {
    if (!renderer) continue;
    renderer->root_bone = GetTransformByName(root_bone_name);
    renderer->bones = GetBonesTransform(bone_names);
  }
  part.DestroyOrigBone();
  part.SetParent(Object());
  part.Object().SetActive(true);
  part.BindOwner(Owner.Get());
  return true;
}

void BoneBinder::HangPart(BodyPartIdentify& part) {
  const Handle<SceneObject> bone = GetTransformByName(part.BindAssignBoneName);
  if (!bone) return LogSubsystem::LogError("BoneBinder TakeOnPart BindAssignBoneName Transform is Null");
  part.SetParent(bone);
  InitSpringBone(part);
  part.Object().SetActive(true);
}

// A part from the cache still has the colliders of the skeleton that wore it last.
void BoneBinder::InitSpringBone(BodyPartIdentify& part) const {
  const auto earlier = std::exchange(part.borrowed_colliders, {});
  for (const auto& spring : part.Object().GetComponents<SpringBone>()) {
    // Only borrowed colliders are removed, so binding again does not pile up duplicates.
    for (const auto& collider : earlier) std::erase(spring->colliders, collider);
    for (const std::string& name : spring->collider_names) {
      const Handle<SceneObject> bone = GetTransformByName(name);
      const auto collider = bone ? bone->GetComponent<SpringBoneCollider>() : nullptr;
      if (!collider) continue;
      spring->colliders.push_back(collider);
      // Noted here as well, so that the next binding knows which ones to remove.
      part.borrowed_colliders.push_back(collider);
    }
  }
}

void BoneBinder::TakeOffPart(int slot) {
  // Fetched before the erase, after which the slot could no longer tell which part to reset.
  const Handle<BodyPartIdentify> part = GetCurBodyPart(slot);
  m_mrCurBodyPartsMap.erase(slot);
  if (part) part->Reset();
}

void BoneBinder::TakeOffPart(Handle<SceneObject> object) {
  if (const auto part = object ? object->GetComponent<BodyPartIdentify>() : nullptr)
    TakeOffPart(part->BodyPartType);
}

Handle<BodyPartIdentify> BoneBinder::GetCurBodyPart(int slot) const {
  const auto* part = FindValue(m_mrCurBodyPartsMap, slot);
  return part ? *part : nullptr;
}

bool BoneBinder::IsWearing(const SceneObject& object) const {
  const auto part = object.GetComponent<BodyPartIdentify>();
  // Having the same slot is not enough: the part filed there must be this very one.
  return part && GetCurBodyPart(part->BodyPartType) == part;
}

void BoneBinder::UseLod(EViewLOD lod) {
  // The level is not stored here, so a part put on later needs another call.
  for (const auto& [slot, part] : m_mrCurBodyPartsMap) {
    if (part) part->SwitchLOD(lod);
  }
}

void BoneBinder::SetZoomBoneValue(int slot, float zoom) {
  const Handle<BodyPartIdentify> part = GetCurBodyPart(slot);
  if (!part) return;
  for (const BodyPartIdentify::Skin& skin : part->Skins()) {
    if (!skin.renderer || !skin.renderer->SharedMaterial()) continue;
    skin.renderer->OwnMaterial()->SetVector("_ClothWeights", {zoom, 0, 0, 0});
  }
}

Handle<SceneObject> BoneBinder::GetTransformByName(std::string_view name) const {
  // A bone that was missing when the names were recorded has an empty name, and so comes back as
  // null.
  const auto* bone = name.empty() ? nullptr : FindValue(m_mrMainBonesMap, name);
  return bone ? *bone : nullptr;
}

std::vector<Handle<SceneObject>> BoneBinder::GetBonesTransform(std::span<const std::string> names) const {
  std::vector<Handle<SceneObject>> bones;
  bones.reserve(names.size());
  // Nulls are kept because a mesh refers to its bones by position: for A, B, C without B the list
  // is A, null, C, and C stays third.
  for (const std::string& name : names) bones.push_back(GetTransformByName(name));
  return bones;
}

}  // namespace qx
