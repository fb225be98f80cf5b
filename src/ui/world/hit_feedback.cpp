/*
 * Fades a widget's alpha with a routine, and counts a hit marker's time down until a script
 * function is called. The play calls of the fade lead to PlayLerpAnimExecute, which starts the
 * routine; that routine advances once a frame while isPlay holds. The marker needs Init or
 * InitIcon first, and then runs from Update.
 */
#include "ui/world/hit_feedback.h"

#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(BeHitHPAnimComponent, Component) {
  type.Field("mCanvasGroup", &BeHitHPAnimComponent::mCanvasGroup)
      .Field("mImage", &BeHitHPAnimComponent::mImage)
      .Field("Duration", &BeHitHPAnimComponent::Duration);
}

QX_TYPE(BeHitItemComponent, Component) {
  type.Field("AreaID", &BeHitItemComponent::AreaID)
      .Field("IconItemID", &BeHitItemComponent::IconItemID)
      .Field("DisplayTime", &BeHitItemComponent::DisplayTime);
}

// Replaces whatever the field held at each enable. Without a group on this object the fade falls
// back to mImage.
void BeHitHPAnimComponent::OnEnable() { mCanvasGroup = Object().GetComponent<UiGroup>(); }

void BeHitHPAnimComponent::PlayLerpAnim(float to) {
  if (!Object().IsActiveInHierarchy()) return;
  if (mCanvasGroup) return PlayLerpAnimExecute(mCanvasGroup->alpha, to);
  if (mImage) return PlayLerpAnimExecute(mImage->color.a, to);
}

void BeHitHPAnimComponent::PlayLerpAnim(float form, float to) {
  if (!Object().IsActiveInHierarchy() || (!mCanvasGroup && !mImage)) return;
  PlayLerpAnimExecute(form, to);
}

void BeHitHPAnimComponent::PlayLerpAnimExecute(float from, float to) {
  if (!Object().IsActiveInHierarchy()) return;
  isPlay = true;
  if (!mCanvasGroup && !mImage) return;
  StartRoutine(Fade(Duration, from, to));
}

void BeHitHPAnimComponent::Apply(float alpha) {
  if (mCanvasGroup) {
    mCanvasGroup->alpha = alpha;
  } else if (mImage) {
    mImage->color.a = alpha;
  }
}

Routine BeHitHPAnimComponent::Fade(float duration, float from, float to) {
  // The first value shows in the frame in which the fade starts.
  for (float t = 0;;) {
    // Equal ends write nothing, so the present alpha stays.
    if (!isPlay || from == to) co_return;
    // With a duration of 0.5 and frames of 0.125 s, a fade from 1 to 0 shows 0.75 first and ends
    // on the fourth step. A duration of 0 or less jumps to the end at once.
    t = duration <= 0 ? 1 : t + Time::Delta() / duration;
    Apply(Lerp(from, to, t));
    if (t >= 1) co_return;
    co_await NextFrame{};
  }
}

void BeHitItemComponent::Init(int area_id, float display_time, lua::Value on_destroy_callback) {
  AreaID = area_id;
  DisplayTime = display_time;
  OnDestroyCallback = std::move(on_destroy_callback);
}

void BeHitItemComponent::InitIcon(int area_id, int icon_item_id, float display_time,
                                  lua::Value on_destroy_callback) {
  IconItemID = icon_item_id;
  Init(area_id, display_time, std::move(on_destroy_callback));
}

void BeHitItemComponent::Update() {
  // A marker given no display time never calls back.
  if (DisplayTime <= 0) return;
  DisplayTime -= Time::Delta();
  if (DisplayTime > 0 || !OnDestroyCallback) return;
  // Emptied before the call, so it runs once, and a new callback that the script sets through Init
  // meanwhile is kept.
  const lua::Value callback = std::exchange(OnDestroyCallback, {});
  if (IconItemID != 0) {
    callback.Call(AreaID, IconItemID);
  } else {
    callback.Call(AreaID);
  }
}

}  // namespace qx
