/*
 * Tests the press listeners and the helpers that place widgets. One image widget on a canvas gets
 * the component under test; injected touches run through its listener, whose handlers add words to
 * a string, which shows both which events came and in what order. The switch that mutes listeners
 * is static, so a test that turns it off turns it on again.
 */
#include "camera_input/input/input_receivers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/engine_test.h"
#include "ui/layout_helpers.h"
#include "ui/screen_adapter.h"
#include "ui/screen_cross_pos.h"
#include "ui/widget_event_listener.h"

namespace qx {
namespace {

class WidgetTest : public EngineTest {
 protected:
  WidgetTest() { widget_.AddComponent<UiImage>(); }

  void Listen(WidgetEventListener& listener) {
    listener.onDown.Add([this](auto...) { heard_ += "down "; });
    listener.onUp.Add([this](auto...) { heard_ += "up "; });
    listener.onClick.Add([this](auto...) { heard_ += "click "; });
  }
  void Touch(bool down, int frames = 1) {
    Input::InjectTouch(3, {640, 360}, down);
    Step(frames);
  }
  void Tap(int frames = 1) {
    Touch(true, frames);
    Touch(false);
  }
  // Takes the words and leaves heard_ empty, so each check sees only what came since the last.
  std::string Heard() { return std::exchange(heard_, {}); }

  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& widget_ = SceneObject::Create("Widget", canvas_.Object());
  std::string heard_;
};

TEST_F(WidgetTest, AShortTapIsMadeToLastAndThenPauses) {
  WidgetEventListener& listener = *WidgetEventListener::Get(widget_, true);
  Listen(listener);
  listener.SetOnUpCallbackDelayTime(0.5f);
  listener.SetPointerDownInterval(1);
  Tap(5);
  // At 20 ms a frame the press is 24 frames or 0.48 s old here, so the release is still held back;
  // three more frames make 0.54 s and pass the 0.5 s. The click does not wait.
  Step(18);
  EXPECT_EQ(Heard(), "down click ");
  Step(3);
  EXPECT_EQ(Heard(), "up ");

  // This press comes within a second of the first, so only its click is heard. Fifty frames later
  // the pause is over and a down is told again.
  Tap();
  EXPECT_EQ(Heard(), "click ");
  Step(50);
  Tap();
  EXPECT_EQ(Heard(), "down click ");
}

TEST_F(WidgetTest, AReleaseThatNobodyHearsStillEndsThePress) {
  WidgetEventListener& listener = *WidgetEventListener::Get(widget_, true);
  listener.onDown.Add([this](auto...) { heard_ += "down "; });
  listener.onPlayDownAudio.Add([this] { heard_ += "sound "; });
  Tap();
  Touch(true);
  EXPECT_TRUE(WidgetEventListener::IsFingerIDTouch(3));
  WidgetEventListener::CanTriggerEvent = false;
  // The release is muted, yet it still clears the finger, and the third press is heard as a new
  // one.
  Touch(false);
  EXPECT_FALSE(WidgetEventListener::IsFingerIDTouch(3));
  WidgetEventListener::CanTriggerEvent = true;
  Touch(true);
  EXPECT_EQ(Heard(), "down sound down sound down ");
}

// The simple listener as well: a finger lifted while every listener is muted is no longer counted as down.
TEST_F(WidgetTest, ASimpleListenerFreesAFingerLiftedWhileMuted) {
  WidgetSimpleEventListener& listener = WidgetSimpleEventListener::Get(widget_);
  listener.onDown.Add([this](auto...) { heard_ += "down "; });
  listener.onUp.Add([this](auto...) { heard_ += "up "; });
  Touch(true);
  EXPECT_TRUE(WidgetEventListener::IsFingerIDTouch(3));
  WidgetEventListener::CanTriggerEvent = false;
  Touch(false);
  EXPECT_FALSE(WidgetEventListener::IsFingerIDTouch(3));
  WidgetEventListener::CanTriggerEvent = true;
  Tap();
  EXPECT_EQ(Heard(), "down down up ");
}

TEST_F(WidgetTest, LosingFocusReleasesOnce) {
  Listen(*WidgetEventListener::Get(widget_, true));
  Touch(true);
  FrameLoop::Focus(false);
  // The press already ended with the lost focus, so lifting the finger adds the click but no
  // second up, and a further loss of focus finds nothing to release.
  Touch(false);
  FrameLoop::Focus(false);
  EXPECT_EQ(Heard(), "down up click ");
}

TEST_F(WidgetTest, SteeringMutesPressesButNotClicks) {
  Listen(*ArenaWidgetEventListener::Get(widget_, true));
  ArenaInputEventState::JoystickMoveState = ArenaInputEventStateType::InputMoving;
  Tap();
  EXPECT_EQ(Heard(), "click ");
}

TEST_F(WidgetTest, ScriptsListenAndVeto) {
  RunScript(R"(
    local listener = WidgetEventListener.Get(SceneObject.FindInScenes("Widget"), true)
    listener.onClick = function(widget, finger, position) seen = widget.name .. finger .. position.x end
    listener.mResistOnExecuteClick = function(event) asked = not asked return asked end)");
  Tap();
  // The global asked starts as nil, so the first call returns true and vetoes the click; the
  // second returns false and lets it through.
  EXPECT_FALSE(RunScript("return seen"));
  Tap();
  EXPECT_EQ(RunScript("return seen").ToText(), "Widget3640");
}

TEST_F(WidgetTest, TheAdapterFollowsTheNotch) {
  Screen::Resize(2400, 1080);
  Device::Set("notch", "90");
  widget_.GetComponent<UiRect>()->SetSize({1920, 1080});
  const auto child = [&](float min_x, float max_x) -> UiRect& {
    UiRect& rect = SceneObject::Create("Child", widget_).AddComponent<UiRect>();
    rect.SetAnchors({min_x, 0}, {max_x, 0});
    rect.SetAnchoredPosition({5, 0});
    return rect;
  };
  const UiRect &left = child(0, 0), &right = child(1, 1), &stretched = child(0, 1);
  const auto shifts = [&] {
    return Vector3(left.AnchoredPosition().x, right.AnchoredPosition().x, stretched.AnchoredPosition().x);
  };
  ScreenAdapter& adapter = widget_.AddComponent<ScreenAdapter>();
  Step();
  // The notch of 90 screen pixels is 90 * 1920 / 2400 = 72 in widget units. The side with the
  // notch gets all of it and the other side half, in place of the 5 set before; the stretched
  // child keeps its 5. Turning the device swaps the sides.
  EXPECT_THAT(shifts(), IsNear(Vector3(72, -36, 5)));
  Device::Set("landscape", "right");
  adapter.UpdateAnchor();
  EXPECT_THAT(shifts(), IsNear(Vector3(36, -72, 5)));
}

TEST_F(WidgetTest, HandlesFollowFills) {
  widget_.GetComponent<UiImage>()->fill_amount = 0.25f;
  SceneObject &round = SceneObject::Create("Round", widget_), &line = SceneObject::Create("Line", widget_);
  widget_.AddComponent<RoundImageFillFollow>().m_DragTransfrom = round;
  LineImageFillFollow& follow = widget_.AddComponent<LineImageFillFollow>();
  follow.m_DragTransform = line;
  follow.CurrentFillModel = FillModel::Vertical;
  Step();
  // A quarter of a turn puts the round handle straight below the centre. The line's handle stands
  // a quarter of the way up a track of 100 centred on the widget: (0.25 - 0.5) * 100 = -25.
  EXPECT_THAT(round.LocalPosition(), IsNear(Vector3(0, -70, 0)));
  EXPECT_THAT(line.LocalPosition(), IsNear(Vector3(0, -25, 0)));
}

TEST_F(WidgetTest, MarkersStayWithinTheScreen) {
  Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
  // The picture is 200 wide and 100 high, with a margin of 10. The visible point keeps its depth
  // of 9 as z; the one too far right stops at 200 - 10 = 190, and both points out of view get a z
  // of 0.
  EXPECT_THAT(ScreenCrossPos::GetCrossPos(camera, {0, 0, 9}, 100, 200, 10), IsNear(Vector3(100, 50, 9)));
  EXPECT_THAT(ScreenCrossPos::GetCrossPos(camera, {50, 0, 9}, 100, 200, 10), IsNear(Vector3(190, 50, 0)));
  EXPECT_THAT(ScreenCrossPos::GetCrossPos(camera, {0, 0, -9}, 100, 200, 10), IsNear(Vector3(20, 10, 0)));
}

}  // namespace
}  // namespace qx
