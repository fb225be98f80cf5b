#include "animation/anim_manager_new.h"
#include "animation/ik/role_ik_manager.h"
#include "engine/animation/animator.h"
#include "engine/lua/binder.h"

namespace qx {

// Scripts drive animation through UnitCommonInterface. What is bound here lets them see the result.
void RegisterAnimation() {
  lua::Class<AnimUtil>("AnimUtil")
      .Static("GetParamHash", &AnimUtil::GetParamHash)
      .Static("GetParamName", [](int32_t id) { return std::string(AnimUtil::GetParamName(id)); });
  lua::Enum<AnimUtil::AnimLayer>("AnimLayer", {{"Base_Lower", AnimUtil::Base_Lower},
                                               {"Base_Upper", AnimUtil::Base_Upper},
                                               {"Mix_Upper", AnimUtil::Mix_Upper},
                                               {"Mix_Lower", AnimUtil::Mix_Lower},
                                               {"Base_Eye", AnimUtil::Base_Eye},
                                               {"Mix_ArmR", AnimUtil::Mix_ArmR}});
  lua::Class<IAnimParamModifier>("IAnimParamModifier")
      .Method("GetAnimParamValue", &IAnimParamModifier::GetAnimParamValue)
      .Method("GetLayerWeight", &IAnimParamModifier::GetLayerWeight)
      .Method("SetLayerWeight", &IAnimParamModifier::SetLayerWeight);
  lua::Class<AnimManagerNew, IAnimParamModifier>("AnimManagerNew")
      .Property("IsValid", &AnimManagerNew::IsValid)
      .Property("CurrentAnimator", &AnimManagerNew::CurrentAnimator)
      .Method("GetCurrentAnimatorStateNameHash", &AnimManagerNew::GetCurrentAnimatorStateNameHash);
  lua::Class<RoleIKManager>("RoleIKManager").Method("SetAimIKTargetPos", &RoleIKManager::SetAimIKTargetPos);
}

}  // namespace qx
