#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// A plain camera that trails its target.
class TargetFollow : public Component {
 public:
  void Update() override;

  Handle<SceneObject> target;
  Vector3 CameraOffset;  // In the target's axes.
  Vector3 LookAtOffset;  // In the world's.
  float smoothing = 3;   // Share of the gap that it closes in a second.
};

}  // namespace qx
