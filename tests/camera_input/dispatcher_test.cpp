/*
 * Feeds injected keys, touches and mouse input through InputEventDispatcher and compares what its
 * receivers hear. Dragged and Pinched write each event as a short text: B, M and E for begin, move
 * and end with the x offset since the press, and S for a change of scale. Consoles, widgets and
 * finger mutexes can each withhold a press. Input takes effect with the next step, so each
 * injection is followed by one before the result is read.
 */
#include "camera_input/input/input_event_dispatcher.h"
#include "camera_input/input/input_event_ui_object_filter.h"
#include "camera_input/input/screen_input_processors.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/reflection/type_info.h"
#include "tests/camera_input/touch_test.h"
#include "tests/support/allocations.h"

namespace qx {
namespace {

struct Dragged : Tracked, IInputMoveEventReceiver {
  Dragged() { InputEventDispatcher::RegisteInputMoveEventHandler(this); }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::Map;
  }
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3, Vector3, Vector3 offset) override {
    // The type serves as an index into the string; a value of 0 would show up as a question mark.
    heard += fmt::format("{}{} ", "?BME"[static_cast<int>(type)], offset.x);
    // This must stay the last statement: a test destroys the receiver inside the callback, after
    // which no member may be touched. Receivers that never set it rely on an empty Callback being
    // harmless to call.
    on_event();
  }

  std::string heard;
  Callback<void()> on_event;
};

struct Pinched : Dragged, IInputScaleEventReceiver {
  // The base registered before this part existed.
  Pinched() {
    // While the constructor of Dragged runs, the object is still just a Dragged, and a cast to
    // IInputScaleEventReceiver would fail. Registering again presents the complete object.
    InputEventDispatcher::UnregisteInputMoveEventHandler(this);
    InputEventDispatcher::RegisteInputMoveEventHandler(this);
  }
  float GetTouchZoomFactor() override { return 0.002f; }
  void OnInputScaleEvent(float scale, Vector3, Vector3) override { heard += fmt::format("S{:.2f} ", scale); }
};

using DispatcherTest = TouchTest;

TEST_F(DispatcherTest, KeysReportDownHeldAndUpUntilUnregistered) {
  std::vector<int> heard;
  const KeyboardOnEventHandler handler = [&](Key, KeyboardOnEventType type) {
    heard.push_back(static_cast<int>(type));
  };
  // Unregistering before any use must not bring the dispatcher's scene object into being.
  InputEventDispatcher::UnregisteKeyboardEventHandler(Key::E, handler);
  EXPECT_FALSE(Scenes::Find("InputEventDispatcher"));

  InputEventDispatcher::RegisteKeyboardEventHandler(Key::E, handler);
  Input::InjectKey(Key::E, true);
  // Two steps with the key down and one after its release give four reports: down, held twice, up.
  Step(2);
  Input::InjectKey(Key::E, false);
  Step();
  InputEventDispatcher::UnregisteKeyboardEventHandler(Key::E, handler);
  Input::InjectKey(Key::E, true);
  Step();
  EXPECT_THAT(heard, ElementsAre(0, 2, 2, 1));
}

TEST_F(DispatcherTest, TheDebugConsoleKeepsItsKeysAndPressesFromTheGame) {
  SceneObject::Create("Console").AddComponent(*TypeInfo::Named("DebugConsoleWindow"));
  std::vector<KeyboardOnEventType> heard;
  InputEventDispatcher::RegisteKeyboardEventHandler(
      Key::W, [&](Key, KeyboardOnEventType type) { heard.push_back(type); });
  Dragged view;
  Input::InjectKey(Key::W, true);
  Input::InjectKey(Key::Backquote, true);
  Step(6);
  // W went down before the console took the keyboard, so its release must still reach the game. A
  // press made while the console is open is swallowed whole.
  Input::InjectKey(Key::W, false);
  Step();
  EXPECT_EQ(heard.back(), KeyboardOnEventType::KeyUp) << "a key that was already down must not stick";

  heard.clear();
  Input::InjectKey(Key::W, true);
  Input::InjectKey(Key::W, false);
  Step(3);
  EXPECT_THAT(heard, IsEmpty());

  Drag({300, 800}, {10, 0});
  EXPECT_EQ(view.heard, "");
  Drag({1300, 800}, {10, 0});
  EXPECT_NE(view.heard, "");
}

TEST_F(DispatcherTest, ASecondFingerPinchesOrIsIgnored) {
  Dragged plain;
  Pinched pinched;
  // For plain, the second finger adds M0 while the first rests, and E0 ends it for good. For
  // pinched, the second finger ends the drag and starts scaling: the distance grows from 400 to
  // 500, and 100 * 0.002 gives S0.20. Once the first finger lifts, the other begins a new drag at
  // offset 0 and moves 10.
  Hold(0, {100, 100});
  Hold(1, {500, 100});
  Hold(1, {600, 100});
  Lift(0);
  Hold(1, {610, 100});
  Lift(1);
  EXPECT_EQ(plain.heard, "B0 M0 M0 M0 E0 ");
  EXPECT_EQ(pinched.heard, "B0 M0 E0 S0.00 S0.20 B0 M0 M10 E10 ");
}

TEST_F(DispatcherTest, WidgetsAndMutexesKeepPressesAway) {
  SceneObject& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>().Object();
  SceneObject::Create("Widget", canvas).AddComponent<UiImage>();
  Dragged receiver;
  Drag({960, 540}, {300, 0});
  EXPECT_EQ(receiver.heard, "");

  // A filter on the canvas lets presses on its widgets through to receivers of the listed types,
  // here Map.
  canvas.AddComponent<InputEventUIObjectFilter>().InputEventFilterTypes = {InputEventUIObjectFilterType::Map};
  Drag({960, 540}, {300, 0});
  EXPECT_EQ(std::exchange(receiver.heard, ""), "B0 M0 M300 E300 ");

  struct : Tracked, IMoveFingerIdMutex {
    bool FingerIdIsEnter(int) override { return true; }
  } greedy;
  InputEventDispatcher::RegisteMoveEventFingerIdMutext(&greedy);
  Hold(0, {10, 10});
  // The finger was claimed when it pressed. Dropping the mutex during the press does not hand that
  // finger to the receiver.
  InputEventDispatcher::UnregisteMoveEventFingerIdMutext(&greedy);
  Hold(0, {20, 10});
  EXPECT_EQ(receiver.heard, "");
}

TEST_F(DispatcherTest, ReceiversMayGoInMidStep) {
  auto doomed = std::make_unique<Dragged>();
  Dragged last;
  // The receiver leaves during its first event, while the dispatcher is going through its list.
  // The one registered after it must still hear both events of that step.
  doomed->on_event = [&] {
    InputEventDispatcher::UnregisteInputMoveEventHandler(doomed.get());
    doomed.reset();
  };
  Hold(0, {10, 10});
  EXPECT_EQ(last.heard, "B0 M0 ");
  EXPECT_EQ(AllocationsIn([] { InputEventDispatcher::Self().Update(); }), 0u);
}

TEST_F(DispatcherTest, TheMouseProcessorDragsAndScrolls) {
  Pinched receiver;
  // Taken off the dispatcher, the receiver hears the hand-driven mouse processor and nothing
  // twice.
  InputEventDispatcher::UnregisteInputMoveEventHandler(&receiver);
  const ScreenInputEventProcessor::MutexList none;
  MouseMoveEventProcessor mouse(&receiver, none);
  const std::function<void()> frames[] = {[] { Input::InjectMouseButton(0, true); },
                                          [] {
                                            Input::InjectMouseMove({30, 0});
                                          },
                                          [] { Input::InjectMouseButton(0, false); },
                                          [] { Input::InjectScroll(2); }};
  for (const auto& inject : frames) {
    inject();
    // The step turns the injected input into the current frame's state, which Update then reads.
    Step();
    mouse.Update();
  }
  EXPECT_EQ(receiver.heard, "B0 M0 M30 E30 S0.20 ");
}

}  // namespace
}  // namespace qx
