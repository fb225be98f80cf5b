// A visual's hit parts, its bones and what hangs on them, and the way to its animation.

#include "animation/anim_interfaces.h"
#include "core/game_layer.h"
#include "core/scene_object_helper.h"
#include "engine/math/random.h"
#include "interaction/combat.h"
#include "units/sync/pose_sync.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// The predicate keeps only a view of the name, so use it while the string lives. A null handle
// matches no name.
auto IsNamed(std::string_view name) {
  return [name](const Handle<SceneObject>& bone) { return bone && bone->Name() == name; };
}

}  // namespace

int UnitVisualBase::GetPartDescriptionDefaultLayer() const { return GameLayer::LAYER_ATTACK_DETECT; }

// Replaces the list with the parts of the current model, inactive ones included, and switches them
// all on. VisualLoadOver calls it for each new model, which undoes earlier
// SetHittedPositionIsEnable calls.
void UnitVisualBase::InitHittedPartDescriptionList() {
  PartDescriptionList = m_rMainObj->GetComponentsInChildren<PartDescription>(Inactive::Include);
  for (const auto& part : PartDescriptionList)
    part->EnablePartDescription(true, GetPartDescriptionDefaultLayer());
}

// Several parts may share one ID, and all of them are returned. Parts destroyed since the list was
// built are passed over.
std::vector<Handle<PartDescription>> UnitVisualBase::GetHittedPartDescriptionByPartID(int part_id) const {
  std::vector<Handle<PartDescription>> parts;
  for (const auto& part : PartDescriptionList) {
    if (part && part->ColliderTypeID == part_id) parts.push_back(part);
  }
  return parts;
}

Vector3 UnitVisualBase::RandomHittedPositionByPartID(int part_id) const {
  const auto parts = GetHittedPartDescriptionByPartID(part_id);
  if (parts.empty()) return GetVisualPos(true);
  // The upper end must be exclusive for the index to hold: three parts give 0, 1 or 2. The empty
  // case has already left with the visual's own position.
  return parts[Random::Shared().Range(0, static_cast<int>(parts.size()))]->RandomPartPosition();
}

void UnitVisualBase::SwitchPartAction(int action) {
  for (const auto& part : PartDescriptionList) {
    if (part) part->SwitchAction(action);
  }
}

void UnitVisualBase::SetHittedPositionIsEnable(int part_id, bool enable) {
  for (const auto& part : GetHittedPartDescriptionByPartID(part_id))
    part->EnablePartDescription(enable, GetPartDescriptionDefaultLayer());
}

void UnitVisualBase::ClearAttachedBodyBullet() {
  if (!m_rMainObj) return;
  for (const auto& arrow : m_rMainObj->GetComponentsInChildren<BowArrowBase>()) {
    if (arrow) arrow->DestroyArrow();
  }
}

// More than a lookup: the bone is remembered, once, so that CancelAttachObjects knows where things
// may hang. Null if the model has no such bone.
Handle<SceneObject> UnitVisualBase::GetAttachObjectParent(std::string_view bone_name) {
  const Handle<SceneObject> bone = SceneObjectHelper::GetSceneObject(m_rMainObj, bone_name);
  if (bone && std::ranges::count(AttachObjectParentList, bone) == 0) AttachObjectParentList.push_back(bone);
  return bone;
}

void UnitVisualBase::AttachObject(Handle<SceneObject> object, std::string_view bone_name) {
  // The bone is looked up before the object is tested, so it is remembered even when the object is
  // null.
  const Handle<SceneObject> bone = GetAttachObjectParent(bone_name);
  if (!bone || !object) return;
  SceneObjectHelper::ObjRecyclable(object, nullptr);
  SceneObjectHelper::SetSceneObjParent(object, bone);
  SceneObjectHelper::SetSceneObjectLayer(object, GetUnitVisualLayer());
}

// Visits only bones that went through GetAttachObjectParent. Anything hung on a bone found by
// other means is not reached.
void UnitVisualBase::CancelAttachObjects() {
  for (const Handle<SceneObject>& bone : AttachObjectParentList) SceneObjectHelper::CheckRecyclable(bone);
  AttachObjectParentList.clear();
}

// No scale changes here. The method edits HideBoneList and, when a bone is added, tells the owner
// that the visual has work in its late step. Hiding a bone twice leaves one entry.
void UnitVisualBase::SetBoneActive(std::string_view bone_name, bool active) {
  if (active) {
    std::erase_if(HideBoneList, IsNamed(bone_name));
  } else if (std::ranges::none_of(HideBoneList, IsNamed(bone_name))) {
    if (const auto bone = SceneObjectHelper::GetSceneObject(m_rMainObj, bone_name)) {
      HideBoneList.push_back(bone);
      if (m_rOwner) m_rOwner->NoteVisualLateStep();
    }
  }
}

// Puts the scale back to one, whatever it was before the bone was hidden, so this relies on bones
// that rest at scale one.
void UnitVisualBase::ClearHideBones() {
  for (const Handle<SceneObject>& bone : HideBoneList) {
    if (bone) bone->SetLocalScale(kOne);
  }
  HideBoneList.clear();
}

void UnitVisualBase::AddBoneMotionDirectionMonitor(std::string_view bone_name) {
  const Handle<SceneObject> bone = SceneObjectHelper::GetSceneObject(m_rMainObj, bone_name);
  if (!bone) return;
  auto& monitors = BoneMotionDirectionMonitorList;
  // A bone that is already watched has its monitor refreshed instead of getting a second one, as
  // GetBoneMotionForce reads only the first match.
  const auto known = std::ranges::find(monitors, bone, &UnitBoneMotionDirectionMonitor::BoneObject);
  (known != monitors.end() ? *known : monitors.emplace_back(bone)).Refresh();
  if (m_rOwner) m_rOwner->NoteVisualLateStep();
}

// Zero for a bone that is not watched, so AddBoneMotionDirectionMonitor has to come first.
Vector3 UnitVisualBase::GetBoneMotionForce(std::string_view bone_name) const {
  for (const UnitBoneMotionDirectionMonitor& monitor : BoneMotionDirectionMonitorList) {
    if (IsNamed(bone_name)(monitor.BoneObject)) return monitor.GetMotionForce();
  }
  return kZero;
}

// The pointer is kept as it is, so the modifier must outlive its use here or be replaced by null.
// With null, SetAnimParam does nothing.
void UnitVisualBase::SetAnimParamModifier(IAnimParamModifier* modifier) { m_rAnimParamModifier = modifier; }

template <class Value>
void UnitVisualBase::SetAnimParam(std::string_view name, Value value) {
  if (m_rAnimParamModifier) m_rAnimParamModifier->SetAnimParam(name, value);
}

template <class Value>
void UnitVisualBase::SetAnimParam(int name_hash, Value value) {
  if (m_rAnimParamModifier) m_rAnimParamModifier->SetAnimParam(name_hash, value);
}

// The template bodies are in this file, so other files can link only to the forms listed here. A
// new value type needs its own pair of lines, one for names and one for hashes.
template void UnitVisualBase::SetAnimParam(std::string_view, int);
template void UnitVisualBase::SetAnimParam(std::string_view, float);
template void UnitVisualBase::SetAnimParam(std::string_view, bool);
template void UnitVisualBase::SetAnimParam(int, int);
template void UnitVisualBase::SetAnimParam(int, float);
template void UnitVisualBase::SetAnimParam(int, bool);

// Stand is also the answer when there is no owner or it has no SyncPoseController.
PoseStateType UnitVisualBase::GetPose() const {
  const auto* controller = m_rOwner ? m_rOwner->GetController<SyncPoseController>() : nullptr;
  return controller ? controller->GetPoseStateType() : PoseStateType::Stand;
}

void UnitVisualBase::RegistChangePoseCallback(const Callback<void(PoseStateType)>& callback) {
  // Registering an equal callback again is ignored, so it does not run twice for one change.
  if (std::ranges::count(m_lrChangePoseCallbackList, callback) == 0)
    m_lrChangePoseCallbackList.push_back(callback);
}

}  // namespace qx
