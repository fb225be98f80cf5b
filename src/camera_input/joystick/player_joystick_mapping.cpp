/*
 * Ties sticks to the local player's controller and keeps a shared list of them for a common reset.
 * OnStart hooks a stick's move handler and lists the stick, and OnDestroy takes it off the list.
 */
#include "camera_input/joystick/player_joystick_mapping.h"

#include "camera_input/joystick/joystick_controller.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "movement/player/local_player_controller.h"

namespace qx {

QX_TYPE(PlayerJoystickMapping, Component) {
  type.Field("JoystickCtrl", &PlayerJoystickMapping::JoystickCtrl);
}

namespace {

std::vector<Handle<JoystickController>>& JoystickControllerList() {
  // The vector is allocated and not freed, so it still exists if components are destroyed during
  // static destruction.
  static auto& list = *new std::vector<Handle<JoystickController>>;
  return list;
}

}  // namespace

void PlayerJoystickMapping::OnStart() {
  if (!JoystickCtrl) JoystickCtrl = Object().GetComponent<JoystickController>();
  if (!JoystickCtrl) return;
  JoystickCtrl->SetJoystickOnMoveEventHandler({this, &PlayerJoystickMapping::JoystickOnMove});
  JoystickControllerList().push_back(JoystickCtrl);
}

void PlayerJoystickMapping::OnDestroy() { std::erase(JoystickControllerList(), JoystickCtrl); }

void PlayerJoystickMapping::ResetJoystick() {
  std::erase(JoystickControllerList(), nullptr);
  // A copy, since a listener may destroy its stick.
  const auto sticks = JoystickControllerList();
  // Newest stick first. The handle is tested again inside, as an earlier Reset may have destroyed
  // this stick after the copy was made.
  for (auto stick = sticks.rbegin(); stick != sticks.rend(); ++stick) {
    if (*stick) (*stick)->Reset();
  }
}

void PlayerJoystickMapping::JoystickOnMove(Vector3 offset, float angle, float power, bool fast_move,
                                           ActiveFastMoveReason reason) {
  if (const auto input = LocalPlayerController::Instance())
    input->JoystickOnMove(offset, angle, power, fast_move, reason);
}

}  // namespace qx
