#pragma once

#include "engine/math/vector.h"

namespace qx {

enum class ScreenInputMoveOnEventType { None, InputMoveBegin, InputMoving, InputMoveEnd };
enum class KeyboardOnEventType { KeyDown, KeyUp, Key };

// 0 stands for no type.
enum class InputEventUIObjectFilterType {
  Joystick = 1,
  Turn,
  DepotCamera,
  BackPackArenaCamera,
  RoleCreateCamera,
  Map,
  WorkBenchCamera,
  UpdateSceneCamera,
  UnlockFomula,
};

// Whoever implements these three is also Tracked, as the dispatcher holds it weakly. Positions are screen
// pixels with z = 0.
class IInputMoveEventReceiver {
 public:
  virtual int MouseButton() const { return 0; }
  virtual InputEventUIObjectFilterType UIObjectFilterType() const = 0;
  // Asked once, when a press starts.
  virtual bool ConfirmIsReceiveThisMoveEvent(Vector3 /*pos*/, int /*finger_id*/) { return true; }
  virtual void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                                Vector3 offset) = 0;
};

// For a move receiver that also takes pinches.
class IInputScaleEventReceiver {
 public:
  virtual float GetTouchZoomFactor() = 0;
  // `scale_offset` is that factor times this frame's change of the fingers' distance, in reference pixels.
  virtual void OnInputScaleEvent(float scale_offset, Vector3 default_center_pos, Vector3 cur_center_pos) = 0;
};

// Hides the fingers that it claims from every receiver.
class IMoveFingerIdMutex {
 public:
  virtual bool FingerIdIsEnter(int finger_id) = 0;
};

enum class ArenaInputEventStateType { InputDown, InputMoving, InputUp };

// What the two drags of the world scene are doing, for the widgets that must not react meanwhile.
struct ArenaInputEventState {
  static inline ArenaInputEventStateType JoystickMoveState = ArenaInputEventStateType::InputDown;
  static inline ArenaInputEventStateType DragScreenMoveState = ArenaInputEventStateType::InputDown;
};

}  // namespace qx
