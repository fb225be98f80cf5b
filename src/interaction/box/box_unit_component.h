#pragma once

#include "animation/char_anim_control.h"
#include "units/kinds/unit_component.h"

namespace qx {

// Plays a container's opening and closing on its model's animator, whose controller comes with the model.
class BoxAnimControl : public CharAnimControl {
 public:
  static int32_t ContainorState();

  // "Bodystate" 2 skips the transition animation, 3 plays it.
  void OnOpen(bool ignoreTransitionAnimation);
  void OnClose();
};

class BoxUnitComponentVisual : public UnitComponentVisualBase {
 public:
  // Nothing happens while the model has no animator.
  void OpenBox(bool ignoreTransitionAnimation);
  void CloseBox();

  std::shared_ptr<BoxAnimControl> AnimationController;

 protected:
  void OnBindObj(Handle<SceneObject> mainObj) override;
};

// What makes a world unit a chest or a crate. Whether it is open is the server's and the scripts' affair;
// this only shows it, once the unit's earlier loads are done.
class BoxUnitComponent : public UnitComponentBase {
 public:
  void OpenBox(bool ignoreTransitionAnimation);
  void CloseBox();
};

}  // namespace qx
