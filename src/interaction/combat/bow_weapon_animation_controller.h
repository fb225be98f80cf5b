#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

namespace qx {

class AnimManagerNew;
class Animator;
class UnitBase;

// On a bow model with an animator of its own: mirrors the pose and the jump of the character who holds it,
// and plays the bow's attacks for the scripts.
class BowWeaponAnimationController : public Component {
 public:
  // Undoes the last binding first. The mirroring starts once the character's animation has loaded.
  void BindUnit(UnitBase* owner);
  // Stops mirroring, and puts the string back where it rests.
  void Reset();
  void PlayAnimation(int animationID);
  void SetAnimHashParamF(int nameHash, float value);

  void OnDestroy() override;

  Handle<UnitBase> Owner;
  Handle<AnimManagerNew> CharacterAnimManager;
  Handle<Animator> CurrentAnimator;
  Handle<SceneObject> BoneStringObj;

 private:
  using OnInit = Callback<void(Handle<UnitBase>, Handle<AnimManagerNew>)>;

  // Hands the unit's animation manager, or null, to `onInit` after the unit's earlier loads. Without a unit
  // it runs at once; without an animation controller, never.
  void AsyncInitAnimManager(UnitBase* unit, OnInit onInit);
  void AfterBind(Handle<UnitBase> unit, Handle<AnimManagerNew> manager);
  // A binding that is undone lets go of the manager that it resolves, which a later binding does not share.
  void AfterReset(Handle<UnitBase> unit, Handle<AnimManagerNew> manager);
  void AnimParamOnChanged(int32_t nameHash);
  void CopyPoseDisplay();
  void CopyJump();
  Animator* CheckAnimator();
  void CheckBoneString();
  void Unsubscribe(AnimManagerNew* manager);
};

}  // namespace qx
