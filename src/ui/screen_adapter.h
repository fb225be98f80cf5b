#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiRect;

// Keeps a panel's left- and right-anchored children away from the notch. It overrides their own positions.
class ScreenAdapter : public Component {
 public:
  // The width of the strip outside the safe area, in pixels.
  static float SafeHeight();
  // For the present orientation; in portrait nothing changes.
  void UpdateAnchor();
  void OnStart() override;

  Vector2 m_OffectPosition;            // On the side of the notch.
  Vector2 m_OffectFixPosition{80, 0};  // On the other side.

 private:
  std::vector<Handle<UiRect>> m_CacheRectTransformList;
};

}  // namespace qx
