/*
 * Turns injected key, mouse, touch and text events into a state that holds still for a whole
 * frame. The Inject functions only queue closures; BeginFrame applies them in order until one must
 * wait, and those behind it wait too. Presses and releases come from comparing held with
 * held_before. The left mouse button acts as finger 0, and fingers on the screen in turn hold that
 * button.
 */
#include "engine/input/input.h"

#include <bitset>
#include <deque>

namespace qx {
namespace {

constexpr size_t kKeyCount = 256, kMouseButtonCount = 3;

// Keys first, and the mouse buttons after them.
std::bitset<kKeyCount + kMouseButtonCount> held, held_before;
std::vector<Touch> touches;
Vector2 mouse, mouse_before;
float scroll = 0;
std::string typed;
bool left_button_is_finger = false;
bool multi_touch = true;

// Each gives false if it must wait for the next frame.
std::deque<std::function<bool()>> events;

// Slot 0 stands for no switch: keys and buttons out of range land there, and as Flip ignores it,
// it reads as never held.
size_t SwitchOf(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
size_t SwitchOf(int button) {
  return static_cast<size_t>(button) < kMouseButtonCount ? kKeyCount + button : 0;
}

bool Flip(size_t which, bool down) {
  if (which == 0 || held[which] == down) return true;
  // A tap within one frame is split: the press is applied, and the release waits until held_before
  // has caught up, so that WasPressed and WasReleased each see it for a frame.
  if (held[which] != held_before[which]) return false;
  held[which] = down;
  return true;
}

bool ApplyTouch(int finger_id, Vector2 position, bool down) {
  auto touch =
      std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.finger_id == finger_id; });
  if (touch == touches.end()) {
    if (!down) return true;
    const auto on_screen = [](const Touch& t) { return t.phase != TouchPhase::Ended; };
    if (!multi_touch && std::any_of(touches.begin(), touches.end(), on_screen)) return true;
    touch = touches.insert(touch, {finger_id, TouchPhase::Began, position});
  } else {
    // A beginning and an end are each seen for a frame, at the place where they happened.
    if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended) return false;
    // Moves within a frame add up: from 10 to 14 to 15 gives a delta of 5. The position is stored
    // last, as the delta and the phase need the old one.
    touch->delta += position - touch->position;
    if (!down || position != touch->position) touch->phase = down ? TouchPhase::Moved : TouchPhase::Ended;
    touch->position = position;
  }
  // The finger that has been down longest moves the mouse. When it goes, the next one takes over
  // with its next event.
  if (touch == touches.begin()) mouse = position;
  held[SwitchOf(0)] = std::any_of(touches.begin(), touches.end(),
                                  [](const Touch& t) { return t.phase != TouchPhase::Ended; });
  return true;
}

template <class Switch>
bool Rose(Switch which) {
  return held[SwitchOf(which)] && !held_before[SwitchOf(which)];
}

template <class Switch>
bool Fell(Switch which) {
  return !held[SwitchOf(which)] && held_before[SwitchOf(which)];
}

}  // namespace

bool Input::IsHeld(Key key) { return held[SwitchOf(key)]; }
bool Input::WasPressed(Key key) { return Rose(key); }
bool Input::WasReleased(Key key) { return Fell(key); }
std::string_view Input::TypedText() { return typed; }

bool Input::IsMouseHeld(int button) { return held[SwitchOf(button)]; }
bool Input::WasMousePressed(int button) { return Rose(button); }
bool Input::WasMouseReleased(int button) { return Fell(button); }
Vector2 Input::MousePosition() { return mouse; }
Vector2 Input::MouseDelta() { return mouse - mouse_before; }
float Input::Scroll() { return scroll; }
std::span<const Touch> Input::Touches() { return touches; }
void Input::MultiTouchEnabled(bool enabled) { multi_touch = enabled; }

void Input::InjectKey(Key key, bool down) {
  events.push_back([=] { return Flip(SwitchOf(key), down); });
}

void Input::InjectText(std::string_view text) {
  events.push_back([text = std::string(text)] { return typed += text, true; });
}

void Input::InjectTouch(int finger_id, Vector2 position, bool down) {
  events.push_back([=] { return ApplyTouch(finger_id, position, down); });
}

void Input::InjectMouseMove(Vector2 position) {
  events.push_back([=] {
    if (left_button_is_finger && !ApplyTouch(0, position, true)) return false;
    mouse = position;
    return true;
  });
}

void Input::InjectMouseButton(int button, bool down) {
  events.push_back([=] {
    if (button != 0) return Flip(SwitchOf(button), down);
    // The mouse position is read when the event is applied, so after the moves queued before it.
    if (!ApplyTouch(0, mouse, down)) return false;
    left_button_is_finger = down;
    return true;
  });
}

void Input::InjectScroll(float notches) {
  events.push_back([=] { return scroll += notches, true; });
}

void Input::BeginFrame() {
  // Must come before the events, or this frame's changes would not show as presses and releases.
  held_before = held;
  mouse_before = mouse;
  scroll = 0;
  typed.clear();
  std::erase_if(touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
  // Ends the Began phase, so that the finger's waiting events can go on, and puts the delta back
  // to its default.
  for (Touch& touch : touches) touch = {touch.finger_id, TouchPhase::Stationary, touch.position};
  while (!events.empty() && events.front()()) events.pop_front();
}

}  // namespace qx
