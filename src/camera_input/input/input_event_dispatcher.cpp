/*
 * Polls the keys and drags once a frame and passes them to whoever registered. The static
 * functions work on one persistent component, which the first registration creates. Registering
 * appends a processor and unregistering blanks it; StepAll runs the list and then sweeps out the
 * blanks. The finger mutexes are a separate list, handed to each drag processor as it is made.
 */
#include "camera_input/input/input_event_dispatcher.h"

#include "camera_input/input/screen_input_processors.h"
#include "engine/base/error.h"
#include "engine/device/device.h"
#include "engine/graphics/debug_panels.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

template <class Processor>
void StepAll(std::vector<std::shared_ptr<Processor>>& processors) {
  // An index rather than an iterator, because a handler that registers may make the vector
  // reallocate.
  for (size_t i = 0, count = processors.size(); i < count; ++i) {
    // The copy keeps one that unregisters itself alive.
    if (const std::shared_ptr<Processor> processor = processors[i]) Guarded([&] { processor->Update(); });
  }
  // Swept only after the loop; erasing earlier would shift entries and skip some.
  std::erase(processors, nullptr);
}

}  // namespace

void InputKeyboardEventProcessor::Update() {
  // Decided as the key goes down, so that a handler hears all of a stroke or none of it.
  if (Input::WasPressed(CurrentKeyCode)) is_typed_ = DebugPanels::WantKeys();
  // Only a press renews the flag, so if the panel closes while the key is held, the release is
  // still withheld.
  if (is_typed_) return;
  if (Input::WasPressed(CurrentKeyCode)) OnEventHandler(CurrentKeyCode, KeyboardOnEventType::KeyDown);
  if (Input::IsHeld(CurrentKeyCode)) OnEventHandler(CurrentKeyCode, KeyboardOnEventType::Key);
  if (Input::WasReleased(CurrentKeyCode)) OnEventHandler(CurrentKeyCode, KeyboardOnEventType::KeyUp);
}

InputEventDispatcher& InputEventDispatcher::Self() {
  if (!_Instance) _Instance = CreatePersistent<InputEventDispatcher>("InputEventDispatcher");
  return *_Instance;
}

void InputEventDispatcher::RegisteKeyboardEventHandler(Key key, KeyboardOnEventHandler handler) {
  Self().KeyboardEventProcessorMapping.push_back(
      std::make_shared<InputKeyboardEventProcessor>(key, std::move(handler)));
}

void InputEventDispatcher::UnregisteKeyboardEventHandler(Key key, const KeyboardOnEventHandler& handler) {
  if (!_Instance) return;
  for (auto& processor : _Instance->KeyboardEventProcessorMapping) {
    // No early exit: a handler registered twice for the key loses both entries.
    if (processor && processor->Equals(key, handler)) processor = nullptr;
  }
}

void InputEventDispatcher::RegisteInputMoveEventHandler(IInputMoveEventReceiver* receiver) {
  InputEventDispatcher& self = Self();
  self.ScreenInputMoveEventProcessorMapping.push_back(
      ScreenInputEventProcessor::CreateInputMoveEventProcessor(receiver,
                                                               self.ScreenInputMoveFingerIdMutexList));
}

void InputEventDispatcher::UnregisteInputMoveEventHandler(IInputMoveEventReceiver* receiver) {
  if (!_Instance) return;
  for (auto& processor : _Instance->ScreenInputMoveEventProcessorMapping) {
    if (processor && processor->Equals(receiver)) processor = nullptr;
  }
}

void InputEventDispatcher::RegisteMoveEventFingerIdMutext(IMoveFingerIdMutex* mutex) {
  Self().ScreenInputMoveFingerIdMutexList.emplace_back(mutex);
}

void InputEventDispatcher::UnregisteMoveEventFingerIdMutext(IMoveFingerIdMutex* mutex) {
  if (!_Instance) return;
  auto& mutexes = _Instance->ScreenInputMoveFingerIdMutexList;
  const auto found = std::find(mutexes.begin(), mutexes.end(), mutex);
  // Unlike the processors, a mutex leaves the list at once, and only one entry per call.
  if (found != mutexes.end()) mutexes.erase(found);
}

Vector2 InputEventDispatcher::ConvertToFixResolutionPosition(const Vector2& screen_pos) {
  // Each axis has its own scale: on a screen of 2560 by 1440, (1280, 720) becomes (960, 540).
  return screen_pos / Vector2(Screen::Width(), Screen::Height()) * Vector2(1920, 1080);
}

void InputEventDispatcher::Update() {
  // Keys go first, and the drag list is counted after them, so a drag receiver that a key handler
  // registers is stepped in the same frame.
  StepAll(KeyboardEventProcessorMapping);
  StepAll(ScreenInputMoveEventProcessorMapping);
}

}  // namespace qx
