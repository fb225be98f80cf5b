#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;

// Turns a character about its own up axis by horizontal drags.
class RoleTurner : public Component, public IInputMoveEventReceiver {
 public:
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                        Vector3 offset) override;
  void OnStart() override;
  void OnDestroy() override;

  Handle<SceneObject> DepotViewCharactor;
  float RootSpeedMul = 0.5f;  // Degrees a reference pixel.

 private:
  Quaternion OrigRoleRot;  // At the start of the drag.
};

enum class DepotCameraOriginType { Camera = 1, Charactor };

// The one of the hall, on its camera's object.
class DepotCamera : public RoleTurner {
 public:
  bool IsValid() const { return static_cast<bool>(m_rCamera); }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::DepotCamera;
  }
  void OnStart() override;

  DepotCameraOriginType OriginType = DepotCameraOriginType::Camera;  // Kept for the scripts.

 private:
  Handle<Camera> m_rCamera;
};

// The one beside the backpack.
class BackPackArenaCamera : public RoleTurner {
 public:
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::BackPackArenaCamera;
  }
};

}  // namespace qx
