#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/base/callback.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace qx {

class ScreenInputEventProcessor;

using KeyboardOnEventHandler = Callback<void(Key, KeyboardOnEventType)>;

class InputKeyboardEventProcessor {
 public:
  InputKeyboardEventProcessor(Key key, KeyboardOnEventHandler handler)
      : CurrentKeyCode(key), OnEventHandler(std::move(handler)) {}

  void Update();
  bool Equals(Key key, const KeyboardOnEventHandler& handler) const {
    return CurrentKeyCode == key && OnEventHandler == handler;
  }

 private:
  Key CurrentKeyCode;
  KeyboardOnEventHandler OnEventHandler;
  bool is_typed_ = false;  // Its last stroke went into a debug panel.
};

// The game's one source of keys, drags and pinches. Receivers have no priority: their consent and the filters
// on the widgets keep them apart. Handlers may register and unregister; newcomers wait for the next frame.
class InputEventDispatcher : public Component {
 public:
  static InputEventDispatcher& Self();

  // Unregistering never creates the dispatcher.
  static void RegisteKeyboardEventHandler(Key key, KeyboardOnEventHandler handler);
  static void UnregisteKeyboardEventHandler(Key key, const KeyboardOnEventHandler& handler);
  static void RegisteInputMoveEventHandler(IInputMoveEventReceiver* receiver);
  static void UnregisteInputMoveEventHandler(IInputMoveEventReceiver* receiver);
  static void RegisteMoveEventFingerIdMutext(IMoveFingerIdMutex* mutex);
  static void UnregisteMoveEventFingerIdMutext(IMoveFingerIdMutex* mutex);

  // From screen pixels to the reference space of 1920 by 1080.
  static Vector2 ConvertToFixResolutionPosition(const Vector2& screen_pos);
  static Vector3 ConvertToFixResolutionPosition(const Vector3& screen_pos) {
    return {ConvertToFixResolutionPosition(Vector2(screen_pos)), screen_pos.z};
  }

  void Update() override;

 private:
  static inline Handle<InputEventDispatcher> _Instance;

  // Unregistering only empties an entry, so that a step in progress keeps its place.
  std::vector<std::shared_ptr<InputKeyboardEventProcessor>> KeyboardEventProcessorMapping;
  std::vector<std::shared_ptr<ScreenInputEventProcessor>> ScreenInputMoveEventProcessorMapping;
  std::vector<Handle<IMoveFingerIdMutex>> ScreenInputMoveFingerIdMutexList;
};

}  // namespace qx
