#pragma once

#include "camera_input/joystick/active_fast_move_reason.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class JoystickController;

// Hands a stick's commands to the local player's controller.
class PlayerJoystickMapping : public Component {
 public:
  // Unlocks every stick that is mapped, as when the player dies.
  static void ResetJoystick();
  void JoystickOnMove(Vector3 offset, float angle, float power, bool fast_move, ActiveFastMoveReason reason);

  void OnStart() override;
  void OnDestroy() override;

  Handle<JoystickController> JoystickCtrl;  // The one on its own object if none is given.
};

}  // namespace qx
