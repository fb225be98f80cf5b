/*
 * Binds a loaded model to its unit, drives its animation and switches its colliders as the unit
 * dies and revives. A finished load passes from OnLoadModelOver to OnBindVisualObj, where the
 * whole-body part prepares the object and its animation before WorldUnitVisual informs the unit
 * and sets the colliders. Both classes work on m_rMainObj, which OnReset clears, so the methods
 * that touch the model test it first. Colliders keep two states, the one last applied and the one
 * last saved.
 */
#include "units/visual/world_unit_visual.h"

#include "animation/anim_controller.h"
#include "animation/anim_event_listener.h"
#include "animation/char_anim_control.h"
#include "animation/move_anim_adepters.h"
#include "avatar/model_info.h"
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "movement/ground/lying_accord_terrain.h"
#include "resources/resource_manager.h"
#include "units/kinds/world_unit.h"
#include "units/recycling.h"
#include "units/unit_manager.h"
#include "units/visual/model_components.h"

namespace qx {

void WholeBodyVisual::LoadWholeBodyModel(const CreateUnitModelInfoCollection& models) {
  if (const auto& root = models.RootModelInfo) LoadModel(root->ModelPath, root->DefaultModelPath, true);
}

void WholeBodyVisual::OnLoadModelOver(const std::string& path, Handle<SceneObject> model, bool) {
  if (model) return BindVisualObj(model);
  LogSubsystem::LogWarning(" ERROR {} Visual load error resource is null path = {}", VisualName(), path);
  OnVisualInitFailed();
}

void WholeBodyVisual::OnBindVisualObj(Handle<SceneObject> object) {
  // The model is given back before OnVisualPrepareOver sees it, so m_rMainObj does not become this
  // object, and the override in WorldUnitVisual stops at its own check.
  if (!Owner()) {
    ResourceManager::CollectResourceInstance(object);
    return LogSubsystem::LogError("OnBindVisualObj Error, Owner == null");
  }
  OnVisualPrepareOver(object);
  if (!object) return;
  if (!Owner()->UseTemplate()) {
    object->SetParent(UnitManager::GetUnitRootNode(), Keep::Local);
    PlaceAtOwner();
  }
  m_bValid = true;
  InitAnimation();
  m_rLodSwitcher.InitLods(object, false);
  if (const auto body = object->GetComponent<LyingAccordTerrain>()) body->SetOwner(Owner());
  VisualLoadOver();
}

void WholeBodyVisual::OnReset() {
  // This has to come first, because it finds the event listener through m_rMainObj, which is
  // cleared below.
  ResetAnimation();
  // An object that the map placed stays in view.
  if (m_rMainObj && !(Owner() && Owner()->UseTemplate())) m_rMainObj->SetActive(false);
  m_rMainObj = nullptr;
  m_rLodSwitcher.Reset();
}

void WholeBodyVisual::InitAnimation() {
  if (!m_rMainObj || !Owner()) return;
  if (const Handle<Animator> animator = m_rMainObj->GetComponent<Animator>()) {
    if (!m_rAnimCtrl) m_rAnimCtrl = std::make_shared<CharAnimControl>();
    if (!m_rMoveAnimAdepter) m_rMoveAnimAdepter = GameUtil::GetValidPoolObject<MonsterMoveAnimAdepter>();
    m_rAnimCtrl->Init(this, animator);
    SetAnimParamModifier(m_rAnimCtrl.get());
    // The controller gets bare pointers, while ownership stays with the shared pointers of this
    // visual.
    Owner()->GetController<AnimController>(true)->AttachAnimInterface(
        &EmptyAnimControlInterface::Shared(), m_rAnimCtrl.get(), &EmptyIKInterface::Shared(),
        m_rMoveAnimAdepter.get());
  }
  // A model may carry a listener without an animator, so this does not depend on the branch above.
  if (const auto listener = m_rMainObj->GetComponent<AnimEventListener>()) listener->Init(Owner());
  SetHasFrameStep(m_rAnimCtrl != nullptr);
}

void WholeBodyVisual::ResetAnimation() {
  if (const auto listener = m_rMainObj ? m_rMainObj->GetComponent<AnimEventListener>() : nullptr)
    listener->Uninit();
  SetAnimParamModifier(nullptr);
  if (m_rAnimCtrl) m_rAnimCtrl->Reset();
  // The member is emptied at once, but the object lives on until the frame ends, since code
  // running in this frame may still hold its bare pointer.
  KeepUntilFrameEnds(std::exchange(m_rAnimCtrl, nullptr));  // The next model may have no animator.
  SetHasFrameStep(false);
  if (m_rMoveAnimAdepter) m_rMoveAnimAdepter->Reset();
  Recycle(m_rMoveAnimAdepter);
}

void WholeBodyVisual::OnUpdate(int) {
  if (m_rAnimCtrl) m_rAnimCtrl->Update();
}

void WholeBodyVisual::OnDie() {
  const AnimController* animation = Owner() ? Owner()->GetController<AnimController>() : nullptr;
  if (animation && animation->AnimParamSmootherMgr())
    animation->AnimParamSmootherMgr()->RemoveParamSmoother(AnimUtil::GearHash);
}

// Null both without an owner and with an owner of another kind, so callers test the result.
WorldUnit* WorldUnitVisual::OwningWorldUnit() const { return dynamic_cast<WorldUnit*>(Owner()); }

void WorldUnitVisual::OnInit() {
  contains_collider_ = false;
  CurrentColliderActiveState.reset();
  if (WorldUnit* unit = OwningWorldUnit()) unit->BindUnitComponentVisual(this);
}

void WorldUnitVisual::OnBindVisualObj(Handle<SceneObject> object) {
  WholeBodyVisual::OnBindVisualObj(object);
  // The base returns early without an owner or an object. Only a model that really became the main
  // object is passed on.
  if (!object || m_rMainObj != object) return;
  if (WorldUnit* unit = OwningWorldUnit()) unit->BindUnitComponentVisualObj(object);
  // A pooled model comes with its colliders as its last unit left them.
  CurrentColliderActiveState.reset();
  // The remembered state was just emptied, so it differs from true and the colliders are walked
  // even if the last request was also true.
  UpdateColliderActive(true, true);
  // Read after the base has placed the model, because FitGround takes the heading from it.
  DefaultRotation = object->Rotation();
  ObjectBounds = object->GetComponent<SceneObjectBounds>();
}

void WorldUnitVisual::OnReset() {
  WholeBodyVisual::OnReset();
  ObjectBounds = nullptr;
  DefaultRotation = kIdentity;
  collider_is_active_ = false;
  if (WorldUnit* unit = OwningWorldUnit()) unit->UnintUnitComponentVisual();
}

void WorldUnitVisual::OnDie() {
  WholeBodyVisual::OnDie();
  UpdateColliderActive(false, true);
}

// Repeating the applied state skips the walk but can still save. After binding, both states are
// true; a call with (false, false) makes the colliders triggers and leaves the saved state true,
// and a following (false, true) changes only the saved state.
void WorldUnitVisual::UpdateColliderActive(bool active, bool save_active_state) {
  // SwitchColliders stands left of the && because it must run when active is false too.
  if (std::exchange(CurrentColliderActiveState, active) != active)
    contains_collider_ = SwitchColliders(active) && active;
  if (save_active_state) collider_is_active_ = active;
}

// True if the model has any. A concave mesh cannot be a trigger, and stays as it is.
bool WorldUnitVisual::SwitchColliders(bool solid) {
  // Colliders of a template object are left alone, and IsContainCollider then reports false even
  // if it has some.
  if (!Owner() || Owner()->UseTemplate() || !m_rMainObj) return false;
  bool has_any = false;
  for (const Handle<Collider>& collider : m_rMainObj->GetComponentsInChildren<Collider>(Inactive::Include)) {
    // The main object is inactive whenever the unit is hidden, which says nothing about its colliders.
    const bool is_in_use = collider->Object().IsActiveSelf() || m_rMainObj == &collider->Object();
    if (!is_in_use || collider->Kind() == ColliderKind::Controller) continue;
    const Handle<MeshCollider> mesh = collider.As<MeshCollider>();
    // A concave mesh is not switched, yet it still counts as a collider below.
    if (!mesh || mesh->IsConvex()) collider->SetTrigger(!solid);
    has_any = true;
  }
  return has_any;
}

void WorldUnitVisual::FitGround(Vector3 normal) {
  if (!m_rMainObj || !Owner()) return;
  const Quaternion level = Euler(0, EulerAngles(DefaultRotation).y, 0);
  // Levelling first removes the tilt of the last call before ObjectBounds is asked for a normal.
  // It also means that a model with automatic fitting turned off ends up level.
  m_rMainObj->SetRotation(level);
  if (ObjectBounds) {
    if (!ObjectBounds->IsEnableAutoFitGround()) return;
    normal = ObjectBounds->GetBoundsGroundNormal(true);
  }
  // The right-hand rotation applies first, so the model turns to its heading and is then tilted.
  // With a normal of straight up, the tilt is no rotation and only the heading remains.
  m_rMainObj->SetRotation(FromToRotation(kUp, normal) * level);
}

void WorldUnitVisual::SetHideState(bool hide) {
  if (m_rMainObj) m_rMainObj->SetActive(!hide);
}

}  // namespace qx
