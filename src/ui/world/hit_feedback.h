#pragma once

#include "engine/lua/value.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiGroup;
class UiImage;

// Fades a hit-points widget: its group's alpha, or else its image's.
class BeHitHPAnimComponent : public Component {
 public:
  void PlayLerpAnim(float to);
  void PlayLerpAnim(float form, float to);
  void PlayLerpAnimExecute(float from, float to);
  // Every running fade ends at its next step.
  void StopAnim() { isPlay = false; }

  void OnEnable() override;

  Handle<UiGroup> mCanvasGroup;  // On its own object, taken when enabled.
  Handle<UiImage> mImage;
  float Duration = 0;  // Seconds.
  bool isPlay = false;

 private:
  Routine Fade(float duration, float from, float to);
  void Apply(float alpha);
};

// A hit marker that tells the scripts when its time is up.
class BeHitItemComponent : public Component {
 public:
  // Keeps the icon of an earlier InitIcon.
  void Init(int area_id, float display_time, lua::Value on_destroy_callback);
  void InitIcon(int area_id, int icon_item_id, float display_time, lua::Value on_destroy_callback);

  void Update() override;

  int AreaID = 0;
  int IconItemID = 0;     // 0 is none.
  float DisplayTime = 0;  // Seconds left.
  lua::Value OnDestroyCallback;
};

}  // namespace qx
