/*
 * Turns a request to open or close a container into animator parameters. The request goes from the
 * unit component through AsyncGetComponentVisual to the visual, and from there to the animation
 * control that OnBindObj made. A request that finds no visual or no control is dropped, not kept
 * for later.
 */
#include "interaction/box/box_unit_component.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr int kOpenWithTransition = 3, kOpenAtOnce = 2;
constexpr int kContainerOpened = 1, kContainerClosed = 2;

}  // namespace

int32_t BoxAnimControl::ContainorState() {
  static const int32_t id = NameHash("containor_state");
  return id;
}

void BoxAnimControl::OnOpen(bool ignoreTransitionAnimation) {
  Log::Info("Box Open");
  SetAnimParam(AnimUtil::BodyStateTrigHash, true);
  SetAnimParam(AnimUtil::BodyStateHash, ignoreTransitionAnimation ? kOpenAtOnce : kOpenWithTransition);
  SetAnimParam(ContainorState(), kContainerOpened);
}

// Sets the container state alone: the body state keeps its value from the last opening, and its
// trigger is not fired.
void BoxAnimControl::OnClose() {
  Log::Info("Box Close");
  SetAnimParam(ContainorState(), kContainerClosed);
}

void BoxUnitComponentVisual::OpenBox(bool ignoreTransitionAnimation) {
  if (AnimationController) AnimationController->OnOpen(ignoreTransitionAnimation);
}

void BoxUnitComponentVisual::CloseBox() {
  if (AnimationController) AnimationController->OnClose();
}

void BoxUnitComponentVisual::OnBindObj(Handle<SceneObject> mainObj) {
  UnitComponentVisualBase::OnBindObj(mainObj);
  // The control is handed over only when the object, the unit's visual and an animator are all
  // present.
  if (!mainObj || !BindedUnitVisual()) return;
  const Handle<Animator> animator = mainObj->GetComponent<Animator>();
  if (!animator) return;
  auto control = std::make_shared<BoxAnimControl>();
  control->Init(BindedUnitVisual(), animator);
  AnimationController = std::move(control);
}

void BoxUnitComponent::OpenBox(bool ignoreTransitionAnimation) {
  // The flag is captured by value, since the callback may run after this call has returned.
  AsyncGetComponentVisual<BoxUnitComponentVisual>(
      [ignoreTransitionAnimation](BoxUnitComponentVisual* visual) {
        if (visual) visual->OpenBox(ignoreTransitionAnimation);
      });
}

void BoxUnitComponent::CloseBox() {
  AsyncGetComponentVisual<BoxUnitComponentVisual>([](BoxUnitComponentVisual* visual) {
    if (visual) visual->CloseBox();
  });
}

}  // namespace qx
