/*
 * Feeds made-up touches and keys to the HUD's stick and compares what it sends as short text. The
 * fixture instantiates the HUD, then fixes the scale and the distances on which the expected
 * numbers depend. The move handler writes the newest command into `command_`, where it stays until
 * the next one, so a test empties the string before it checks that nothing was sent. The touch
 * helpers step a frame themselves, so a command can be read right after the call.
 */
#include "camera_input/joystick/joystick_controller.h"
#include "camera_input/joystick/player_joystick_mapping.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/scene/frame_loop.h"
#include "tests/camera_input/touch_test.h"
#include "ui/ui_root_manager.h"

namespace qx {
namespace {

// The sample's stick, at full size and with the default distances.
class JoystickTest : public TouchTest {
 protected:
  JoystickTest() {
    UIRootManager::InitUIRoot();
    SceneObject& hud = Catalogue::Require<Template>("GUI/Template/Hud.template.json")
                           ->Instantiate(UIRootManager::GetUIRoot()->Find("Camera/Canvas"));
    stick_ = hud.GetComponentInChildren<JoystickController>();
    stick_->ParentTransform->Object().SetLocalScale(kOne);
    stick_->LockControlOffset = 50;
    stick_->FastMoveRadius = 300;
    Step();
    stick_->SetJoystickOnMoveEventHandler(
        [this](Vector3, float angle, float power, bool fast, ActiveFastMoveReason) {
          command_ = fmt::format("{:.0f} {:.2f}{}", angle, power, fast ? " fast" : "");
        });
  }

  Handle<JoystickController> stick_;
  std::string command_;
};

TEST_F(JoystickTest, SteersFromWhereverTheLowerLeftIsPressed) {
  const struct {
    Vector2 press, drag;
    const char* command;
  } cases[] = {{{500, 500}, {-100, 0}, "90 0.50"},
               {{100, 100}, {150, 0}, "270 0.75"},
               {{500, 500}, {10, 320}, "358 1.00 fast"},
               {{500, 500}, {320, 320}, "315 1.00"},
               {{900, 500}, {100, 0}, ""},
               {{500, 700}, {100, 0}, ""}};
  // Angles run anticlockwise from straight up, so left is 90 and right is 270. Power is the pull
  // over 200, so 150 gives 0.75, and it stops at 1. The pull {320, 320} is longer than the fast
  // radius of 300 yet not fast, so direction counts too. The last two presses lie outside the
  // stick's area and send nothing.
  for (const auto& [press, drag, command] : cases) {
    command_ = "";
    Hold(0, press);
    Hold(0, press + drag);
    EXPECT_EQ(command_, command);
    Hold(0, press);
    Lift(0);
    EXPECT_EQ(command_, *command ? "0 0.00" : "");
    EXPECT_THAT(stick_->ParentTransform->AnchoredPosition(), IsNear(Vector2(280, 270)));
  }
}

TEST_F(JoystickTest, APressOnTheWidgetIsTakenOnceAndFollowsTheCurve) {
  stick_->Object().GetComponent<UiImage>()->hit_target = true;
  stick_->Sections = {{0.2f, 0}, {0.8f, 0.75f}};
  Hold(4, {300, 300});
  EXPECT_TRUE(stick_->FingerIdIsEnter(4));
  // A pull of 120 is 0.6 of the range, two thirds of the way from 0.2 to 0.8, and so gives two
  // thirds of 0.75, which is 0.50.
  Hold(4, {300, 180});
  EXPECT_EQ(std::exchange(command_, ""), "180 0.50");
  EXPECT_NE(ArenaInputEventState::JoystickMoveState, ArenaInputEventStateType::InputMoving);
  Hold(4, {300, 120});
  EXPECT_EQ(command_, "");
  Lift(4);
  EXPECT_EQ(command_, "0 0.00");
}

TEST_F(JoystickTest, ReleasingOnTheLockRunsOnUntilTheNextPress) {
  Hold(0, {400, 300});
  // The lock appears between a pull of 205 and one of 215.
  Hold(0, {400, 505});
  EXPECT_FALSE(stick_->LockControlVisible());
  Hold(0, {400, 515});
  EXPECT_TRUE(stick_->LockControlVisible());
  Lift(0);
  // Losing the focus must not end a locked run.
  FrameLoop::Focus(false);
  Step(5);
  EXPECT_EQ(command_, "0 1.00 fast");
  Drag({400, 300}, {0, 0});
  EXPECT_EQ(command_, "0 0.00");

  stick_->InvertLockState();
  PlayerJoystickMapping::ResetJoystick();
  EXPECT_FALSE(stick_->JoystickLockState());
}

TEST_F(JoystickTest, KeysSteer) {
  const struct {
    Key key;
    bool down;
    const char* command;
  } steps[] = {{Key::W, true, "360 1.00"},  {Key::D, true, "315 1.00"}, {Key::A, true, "315 1.00"},
               {Key::W, false, "270 1.00"}, {Key::D, false, "90 1.00"}, {Key::A, false, "360 0.00"}};
  // D wins over A while both are held, whichever came last. Letting go of the last key sends power
  // 0 with angle 360, where a lifted finger sends angle 0.
  for (const auto& [key, down, command] : steps) {
    Input::InjectKey(key, down);
    Step();
    EXPECT_EQ(command_, command);
  }
}

}  // namespace
}  // namespace qx
