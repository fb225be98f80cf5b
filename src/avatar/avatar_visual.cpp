/*
 * Assembles an avatar from a skeleton and separate parts, and tracks when it is complete. Both
 * LoadAvatar overloads set the number of awaited parts and then request the models;
 * OnLoadModelOver takes the results, where the skeleton supplies the bone binder and each part
 * raises a counter. When the binder exists and the counter meets the expected number,
 * CompleteAvatar marks the avatar valid and calls the derived class. Later part changes go
 * straight to the binder, until OnReset lets go of it.
 */
#include "avatar/avatar_visual.h"

#include "animation/anim_event_listener.h"
#include "avatar/bake_blend_shape.h"
#include "avatar/body_part_identify.h"
#include "avatar/bone_binder.h"
#include "avatar/model_info.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "units/recycling.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

namespace qx {

// Must run before the first LoadModel: a load may finish within the call, and OnLoadModelOver
// compares the two counts at once.
void AvatarVisual::BeginLoad(int part_count, bool hide_on_reset) {
  m_bAvatarValid = false;
  m_bDestoryMainInstanceWhenReset = hide_on_reset;
  CurrentPartLoadedCounter = 0;
  m_iInitBodyPartCount = part_count;
}

void AvatarVisual::LoadAvatar(Handle<SceneObject> root_template,
                              std::span<const Handle<SceneObject>> part_templates, bool hide_on_reset) {
  BeginLoad(static_cast<int>(part_templates.size()), hide_on_reset);
  // The root goes first, since a part that arrives while there is no binder is released instead of
  // worn.
  LoadModel({}, root_template, true);
  for (const Handle<SceneObject>& part : part_templates) LoadModel({}, part, false);
}

void AvatarVisual::LoadAvatar(const CreateUnitModelInfoCollection& models, bool hide_on_reset) {
  // The list's own count includes parts that were removed from it, which would be waited for in vain; an
  // entry set to none is skipped.
  const auto part_count =
      std::ranges::count_if(models.Entries(), [](const auto& entry) { return entry && !entry->IsRootModel; });
  // A list of one root, two parts and one entry set to none gives 2, so the avatar is complete
  // after the second part.
  BeginLoad(static_cast<int>(part_count), hide_on_reset);
  for (int i = 0; i < models.Count(); ++i) {
    if (const auto entry = models.Get(i))
      LoadModel(entry->ModelPath, entry->DefaultModelPath, entry->IsRootModel);
  }
  if (!models.LightModelPath.empty()) LoadLight(models.LightModelPath, models.LightPosition);
}

void AvatarVisual::LoadLight(const std::string& path, const Vector3& position) {
  // The light has its own callback, so it does not raise CurrentPartLoadedCounter and the avatar
  // can become valid without it.
  LoadModel(path, [this, position](Handle<SceneObject> light) {
    if (!light) return;
    light->SetParent(m_rMainObj);
    light->SetLocalPose(position, kIdentity, light->LocalScale());
    SaveLoadedModel(light);
  });
}

void AvatarVisual::OnLoadModelOver(const std::string& path, Handle<SceneObject> model, bool is_root_model) {
  // A missing skeleton fails the whole load, unless a valid avatar already stands. A missing part
  // goes on below.
  if (is_root_model && !model) {
    if (m_bAvatarValid) return;
    Log::Warning(" ERROR Avatar Visual load error resource is null path = {}", path);
    return OnVisualInitFailed();
  }
  if (!Owner()) return ReleaseModel(model);

  if (is_root_model) {
    OnVisualPrepareOver(model);
    InitBoneBinder(m_iInitBodyPartCount);
    model->SetParent(UnitManager::GetUnitRootNode(), Keep::Local);
  } else {
    // Counted even when the part is null; otherwise one failed load out of three would leave the
    // counter at 2 and the avatar unfinished.
    ++CurrentPartLoadedCounter;
    WearLoadedPart(model);
  }
  // With no parts expected the skeleton alone completes the avatar, as 0 equals 0.
  if (m_rBoneBinder && CurrentPartLoadedCounter == m_iInitBodyPartCount) CompleteAvatar();
}

// A part that cannot be worn would otherwise stand at the world's origin for ever.
void AvatarVisual::WearLoadedPart(Handle<SceneObject> part) {
  AddNewAvatarPart(part);
  if (part && !(m_rBoneBinder && m_rBoneBinder->IsWearing(*part))) ReleaseModel(part);
}

void AvatarVisual::InitBoneBinder(int part_count) {
  m_rBoneBinder = m_rMainObj->GetComponent<BoneBinder>();
  if (!m_rBoneBinder)
    return LogSubsystem::LogError(
        " ERROR Avatar Visual is invalid there is no BoneBinder exist plz check it ");
  m_rBoneBinder->BindOwner(Owner());
  m_rBoneBinder->InitAvatarBoneBinder(part_count);
}

void AvatarVisual::CompleteAvatar() {
  m_bAvatarValid = true;
  // The flag is already set here, so the derived class sees IsAvatarValid() as true inside its
  // hook.
  OnAvatarLoadOver();
  if (m_rMainObj) m_rMainObj->GetOrAddComponent<AnimEventListener>().Init(Owner());
}

// The avatar stays assembled, and only its new owner has to be introduced.
void AvatarVisual::ReloadMainObj() {
  if (m_rBoneBinder) m_rBoneBinder->BindOwner(Owner());
  if (m_bAvatarValid) return CompleteAvatar();
  if (IsUseDefaultInstead() && m_rMainObj) VisualLoadOver();
}

void AvatarVisual::AddNewAvatarPart(Handle<SceneObject> part) {
  if (!m_rBoneBinder) return;
  m_rBoneBinder->TakeOnPart(part);
  // Applied after the part is on, so that the newcomer follows the present level of detail too.
  m_rBoneBinder->UseLod(ViewLOD());
  SceneObjectHelper::SetSceneObjectLayer(part, GetUnitVisualLayer());
}

void AvatarVisual::AddNewAvatarPart(const std::string& path) {
  if (m_rBoneBinder) LoadModel(path, [this](Handle<SceneObject> part) { WearLoadedPart(part); });
}

void AvatarVisual::RemoveAvatarPart(Handle<SceneObject> part) {
  if (m_rBoneBinder) m_rBoneBinder->TakeOffPart(part);
}

void AvatarVisual::RemoveAvatarPart(int slot) {
  if (m_rBoneBinder) m_rBoneBinder->TakeOffPart(slot);
}

void AvatarVisual::SetZoomBoneValue(int slot, float zoom) {
  if (m_rBoneBinder) m_rBoneBinder->SetZoomBoneValue(slot, zoom);
}

void AvatarVisual::InitBakeBlendShape(Callback<void(BakeBlendShape*)> action) {
  if (!action || !Owner()) return;
  // The visual may be gone or have changed its generation by the time this runs; the request is
  // then dropped and the action is not called.
  Owner()->Defer([self = Handle(this), generation = Generation(), action = std::move(action)] {
    if (!self || self->Generation() != generation) return;
    if (!self->m_rMainObj) return LogSubsystem::LogWarning("InitBakeBlendShape error, this.MainObj == null");
    const Handle<BakeBlendShape> face = self->m_rBakeBlendShape =
        self->m_rMainObj->GetComponent<BakeBlendShape>();
    if (!face) return;
    face->Init();
    action(face.Get());
  });
}

void AvatarVisual::ViewLODChanged() {
  if (m_rBoneBinder) m_rBoneBinder->UseLod(ViewLOD());
}

void AvatarVisual::OnReset() {
  // The components are reset while their handles are still held; the handles are cleared only
  // afterwards.
  if (m_rBoneBinder) m_rBoneBinder->Reset();
  if (m_rBakeBlendShape) m_rBakeBlendShape->ResetBakeBlend();
  if (const auto listener = m_rMainObj ? m_rMainObj->GetComponentInChildren<AnimEventListener>() : nullptr)
    listener->Uninit();
  // The flag only hides the skeleton; nothing is destroyed here.
  if (m_bDestoryMainInstanceWhenReset && m_rMainObj) m_rMainObj->SetActive(false);
  m_rBoneBinder = nullptr;
  m_rBakeBlendShape = nullptr;
  m_rMainObj = nullptr;
  m_iInitBodyPartCount = CurrentPartLoadedCounter = 0;
  m_bAvatarValid = false;
}

}  // namespace qx
