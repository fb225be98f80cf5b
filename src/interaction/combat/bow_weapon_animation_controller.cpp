/*
 * Copies two animation values from the character to the bow's own animator whenever the
 * character's manager announces a change. The manager is obtained asynchronously, so a binding can
 * be replaced before it is complete. AfterBind and AfterReset therefore compare the unit they were
 * started for with the current Owner before they act.
 */
#include "interaction/combat/bow_weapon_animation_controller.h"

#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "animation/anim_util.h"
#include "core/scene_object_helper.h"
#include "core/util/float_compare.h"
#include "engine/animation/animator.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/unit_base.h"

namespace qx {

QX_TYPE(BowWeaponAnimationController, Component) {}

namespace {
constexpr const char* kBoneString = "Bone_String";
}  // namespace

// Reset must run before the new owner is stored, since it still needs the old one.
void BowWeaponAnimationController::BindUnit(UnitBase* owner) {
  Reset();
  Owner = owner;
  CharacterAnimManager = nullptr;
  AsyncInitAnimManager(owner, OnInit(this, &BowWeaponAnimationController::AfterBind));
}

void BowWeaponAnimationController::Reset() {
  Unsubscribe(CharacterAnimManager.Get());
  // The field may still be empty if the last binding has not finished loading, so the manager is
  // also resolved through the old owner. That owner has to be read here, before it is cleared
  // below.
  AsyncInitAnimManager(Owner.Get(), OnInit(this, &BowWeaponAnimationController::AfterReset));
  Owner = nullptr;
  CharacterAnimManager = nullptr;
}

void BowWeaponAnimationController::OnDestroy() { Unsubscribe(CharacterAnimManager.Get()); }

void BowWeaponAnimationController::AsyncInitAnimManager(UnitBase* unit, OnInit onInit) {
  if (!onInit) return;
  if (!unit) return onInit(nullptr, nullptr);
  unit->AsyncGetController(ControllerType::CT_Anim,
                           [unit = Handle<UnitBase>(unit), onInit](ControllerBase* controller) {
                             const auto* animation = dynamic_cast<AnimController*>(controller);
                             // The cast also yields null for a null controller, and then the
                             // callback is dropped.
                             if (!animation) return;
                             onInit(unit, dynamic_cast<AnimManagerNew*>(animation->AnimModifier()));
                           });
}

void BowWeaponAnimationController::AfterBind(Handle<UnitBase> unit, Handle<AnimManagerNew> manager) {
  // Another binding may have followed meanwhile.
  if (!unit || unit != Owner) return;
  CharacterAnimManager = manager;
  if (!manager) return;
  const Callback<void(int32_t)> handler(this, &BowWeaponAnimationController::AnimParamOnChanged);
  // The check keeps binding the same unit again from adding the handler twice.
  if (!manager->AnimationValueOnChangedEventHandler.Contains(handler))
    manager->AnimationValueOnChangedEventHandler.Add(handler);
  // The event only reports changes, so the current values are copied once at the start.
  CopyPoseDisplay();
  CopyJump();
}

void BowWeaponAnimationController::AfterReset(Handle<UnitBase> unit, Handle<AnimManagerNew> manager) {
  // If the same unit has been bound again meanwhile, its subscription belongs to the new binding
  // and is kept.
  if (!unit || unit != Owner) Unsubscribe(manager.Get());
  CheckBoneString();
  if (BoneStringObj) BoneStringObj->ResetLocalPose();
}

void BowWeaponAnimationController::Unsubscribe(AnimManagerNew* manager) {
  if (manager)
    manager->AnimationValueOnChangedEventHandler.Remove(
        Callback<void(int32_t)>(this, &BowWeaponAnimationController::AnimParamOnChanged));
}

void BowWeaponAnimationController::AnimParamOnChanged(int32_t nameHash) {
  if (nameHash == AnimUtil::Pose_Display) CopyPoseDisplay();
  if (nameHash == AnimUtil::IsJump) CopyJump();
}

void BowWeaponAnimationController::CopyPoseDisplay() {
  Animator* animator = CheckAnimator();
  if (!CharacterAnimManager || !animator) return;
  animator->SetFloat(AnimUtil::Pose_Display, CharacterAnimManager->GetAnimParamValue(AnimUtil::Pose_Display));
}

void BowWeaponAnimationController::CopyJump() {
  Animator* animator = CheckAnimator();
  if (!CharacterAnimManager || !animator) return;
  // The manager gives the jump flag as a number, where 1 stands for true.
  animator->SetBool(AnimUtil::IsJump,
                    FloatCompareExtend::EQ(CharacterAnimManager->GetAnimParamValue(AnimUtil::IsJump), 1));
}

void BowWeaponAnimationController::PlayAnimation(int animationID) {
  Animator* animator = CheckAnimator();
  if (!animator) return;
  // The number is set before the trigger, so that a transition started by the trigger already sees
  // it.
  animator->SetInteger(AnimUtil::SkillID, animationID);
  animator->SetTrigger(AnimUtil::AttackTrig);
}

void BowWeaponAnimationController::SetAnimHashParamF(int nameHash, float value) {
  if (Animator* animator = CheckAnimator()) animator->SetFloat(nameHash, value);
}

Animator* BowWeaponAnimationController::CheckAnimator() {
  // Looked up on first use, and again if the animator held has been destroyed.
  if (!CurrentAnimator) CurrentAnimator = Object().GetComponent<Animator>();
  return CurrentAnimator.Get();
}

void BowWeaponAnimationController::CheckBoneString() {
  if (!BoneStringObj) BoneStringObj = SceneObjectHelper::GetSceneObject(&Object(), kBoneString);
}

}  // namespace qx
