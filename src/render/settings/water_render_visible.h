#pragma once

#include "engine/scene/component.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

// Takes a water renderer out of the usual passes and lists it for the pass that draws water with the
// reflection, so that it is drawn once and after the reflection is ready.
class WaterRenderVisible : public Component {
 public:
  void OnEnable() override { ResetVisible(); }
  void OnDisable() override;
  // Again once its renderer has its materials.
  void ResetVisible();

  RenderVisibleInfo RenderInfo;
};

// Keeps a water object at its authored place in server coordinates while the world's centre moves.
class WaterRenderOffset : public Component {
 public:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override { WaterTransform = {}; }
  void Update() override;

  Handle<SceneObject> WaterTransform;
  Vector3 WorldPosition{0, 0, 0};
  Vector3 GamePosition{0, 0, 0};
};

}  // namespace qx
