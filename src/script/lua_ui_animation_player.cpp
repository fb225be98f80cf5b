#include "script/lua_ui_animation_player.h"

#include "core/log_subsystem.h"
#include "engine/scene/scene_object.h"
#include "ui/anim/ui_animation_controller.h"

namespace qx {

bool LuaUIAnimationPlayer::PlayAnimation(Handle<SceneObject> uiObj, const std::string& animationName,
                                         UIAnimationPlayedEventHandler onPlayed,
                                         std::optional<float> durationTime,
                                         std::optional<bool> onResetIsCallBack) {
  if (!uiObj || animationName.empty()) return false;
  const Handle<UIAnimationController> controller = GetAnimationController(uiObj);
  return controller && controller->Play(animationName, "", durationTime.value_or(-1), std::move(onPlayed),
                                        onResetIsCallBack.value_or(false));
}

void LuaUIAnimationPlayer::PlayToComplete(Handle<SceneObject> uiObj, const std::string& animationName) {
  if (!uiObj || animationName.empty()) return;
  if (const Handle<UIAnimationController> controller = GetAnimationController(uiObj))
    controller->PlayToComplete(animationName);
}

Handle<UIAnimationController> LuaUIAnimationPlayer::GetAnimationController(Handle<SceneObject> uiObj) {
  if (!uiObj) return {};
  if (const auto above = uiObj->GetComponentInParent<UIAnimationController>(Inactive::Include)) return above;
  return uiObj->GetComponentInChildren<UIAnimationController>(Inactive::Include);
}

void LuaUIAnimationPlayer::CheckAndDebugError(Handle<SceneObject> uiObj) {
  if (uiObj && uiObj->GetComponent<UIAnimationController>() && !uiObj->IsActiveInHierarchy())
    LogSubsystem::LogError("动画播放Error, {}存在动画控制器, 且 Active == false", uiObj->Name());
}

}  // namespace qx
