/*
 * Binds the animation classes to Lua when RegisterAnimation is called. Most entries point straight
 * at a C++ member, so the string beside each one is the name that scripts depend on.
 */
#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "animation/char_anim_control.h"
#include "animation/ik/role_ik_manager.h"
#include "engine/animation/animator.h"
#include "engine/lua/binder.h"

namespace qx {
namespace {

// By name or by id; a number is a float, and a trigger is set as true.
template <class Key, class Value>
void SetAnimParam(IAnimParamModifier& modifier, Key key, Value value) {
  // Key and Value pick the modifier's overload at compile time. Taking the modifier as first
  // argument lets this free function be bound like a method.
  modifier.SetAnimParam(key, value);
}

}  // namespace

// Scripts drive animation through UnitCommonInterface. What is bound here lets them see the result, and
// reach the plain animators of monsters and boxes.
void RegisterAnimation() {
  // An unknown name gives 0 and an unknown id gives "Invalid". The name is copied into a string,
  // so the binder is not handed a view into the registry.
  lua::Class<AnimUtil>("AnimUtil")
      .Static("GetParamHash", &AnimUtil::GetParamHash)
      .Static("GetParamName", [](int32_t id) { return std::string(AnimUtil::GetParamName(id)); });
  // The values are layer indices, from 0 for Base_Lower to 5 for Mix_ArmR. The list is written by
  // hand, so a new layer has to be added here too; Count is left out.
  lua::Enum<AnimUtil::AnimLayer>("AnimLayer", {{"Base_Lower", AnimUtil::Base_Lower},
                                               {"Base_Upper", AnimUtil::Base_Upper},
                                               {"Mix_Upper", AnimUtil::Mix_Upper},
                                               {"Mix_Lower", AnimUtil::Mix_Lower},
                                               {"Base_Eye", AnimUtil::Base_Eye},
                                               {"Mix_ArmR", AnimUtil::Mix_ArmR}});
  // Four functions share one name, so a call is told apart by its argument types: a string or a
  // number as key, a number or a boolean as value.
  lua::Class<IAnimParamModifier>("IAnimParamModifier")
      .Method("SetAnimParam", &SetAnimParam<std::string_view, float>)
      .Method("SetAnimParam", &SetAnimParam<std::string_view, bool>)
      .Method("SetAnimParam", &SetAnimParam<int32_t, float>)
      .Method("SetAnimParam", &SetAnimParam<int32_t, bool>)
      .Method("GetAnimParamValue", &IAnimParamModifier::GetAnimParamValue)
      .Method("GetLayerWeight", &IAnimParamModifier::GetLayerWeight)
      .Method("SetLayerWeight", &IAnimParamModifier::SetLayerWeight);
  // AimIKOffset is bound as the bare member, so access to it does not pass through SetAimIKOffset.
  lua::Class<AnimManagerNew, IAnimParamModifier>("AnimManagerNew")
      .Property("IsValid", &AnimManagerNew::IsValid)
      .Property("CurrentAnimator", &AnimManagerNew::CurrentAnimator)
      .Field("AimIKOffset", &AnimManagerNew::AimIKOffset)
      .Method("SetAimIKOffset", &AnimManagerNew::SetAimIKOffset)
      .Method("GetCurrentAnimatorStateNameHash", &AnimManagerNew::GetCurrentAnimatorStateNameHash);
  // MoveSpeed is the bare member too, and the control's Update overwrites it while the unit has
  // its move state. RegisterEvent keeps one handler per name: a second one is ignored until the
  // first is unregistered or cleared.
  lua::Class<CharAnimControl, IAnimParamModifier>("CharAnimControl")
      .Field("IsMoving", &CharAnimControl::IsMoving)
      .Field("MoveSpeed", &CharAnimControl::MoveSpeed)
      .Method("GetAnimator", &CharAnimControl::GetAnimator)
      .Method("BeHit", &CharAnimControl::BeHit)
      .Method("Stop", &CharAnimControl::Stop)
      .Method("Rebind", &CharAnimControl::Rebind)
      .Method("AddLockMixLowerWeightState", &CharAnimControl::AddLockMixLowerWeightState)
      .Method("RegisterEvent", &CharAnimControl::RegisterEvent)
      .Method("UnregisterEvent", &CharAnimControl::UnregisterEvent)
      .Method("ClearEvents", &CharAnimControl::ClearEvents);
  lua::Class<AnimController, ControllerBase>("AnimController")
      .Property("AnimModifier", &AnimController::AnimModifier)
      .Method("GetAnimMoveDir", &AnimController::GetAnimMoveDir)
      .Method("GetMoveSpeedDir", &AnimController::GetMoveSpeedDir);
  // IsReady is there for scripts to ask; the aim methods are bound directly, with no check of it
  // at this level.
  lua::Class<RoleIKManager>("RoleIKManager")
      .Property("IsReady", &RoleIKManager::IsReady)
      .Method("SetAimIKTargetPos", &RoleIKManager::SetAimIKTargetPos)
      .Method("SetAimIKLimitAngle", &RoleIKManager::SetAimIKLimitAngle)
      .Method("UpdateAimIKLimit", &RoleIKManager::UpdateAimIKLimit);
}

}  // namespace qx
