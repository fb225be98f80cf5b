/*
 * Checks a controller that plays named animations by setting an animator's parameters, and lets
 * each last for a set time. Play accepts a trigger's name, a duration and a callback; requests
 * wait in turn, and the callback of one is heard before the next is finished. A duration of -1 is
 * looked up in the override table or the main one. The fixture's chart has a single state, so the
 * tests read the parameters themselves, while the sample dialog at the end runs a real template.
 */
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/scene/scene_object.h"
#include "script/lua_ui_animation_player.h"
#include "tests/support/engine_test.h"
#include "ui/anim/ui_animation_controller.h"

namespace qx {
namespace {

class UiAnimationTest : public EngineTest {
 protected:
  UiAnimationTest() {
    LogSubsystem::bPrintLogImmediate = true;
    // "Show" comes before "BigShow", whose name ends with it.
    UseContent({{"Panel.controller.json", R"({
      "parameters": [{"name": "Show", "kind": "Trigger"}, {"name": "Show_bool", "kind": "Bool"},
                     {"name": "Hide", "kind": "Trigger"}, {"name": "Hide_bool", "kind": "Bool"},
                     {"name": "BigShow", "kind": "Trigger"}, {"name": "Show_complete", "kind": "Trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})"}});
    animator_.SetController(Catalogue::Require<StateChart>("Panel.controller.json"));
    // "Show_complete" has no entry here on purpose: playing it for -1 logs an error that a test
    // has to take.
    controller_.DurationTimeList = {{"Show", 0.5f}, {"Hide", 0.2f}, {"BigShow", 0.1f}};
  }

  UIAnimationPlayedEventHandler Note() {
    return [this](std::shared_ptr<UIAnimationPlayer>, const std::string& name) { heard_ += name + " "; };
  }
  std::string Heard() { return std::exchange(heard_, {}); }

  // The animator is added before the controller, on the same object, and gets its chart in the
  // constructor, before any Play.
  SceneObject& panel_ = SceneObject::Create("Panel");
  Animator& animator_ = panel_.AddComponent<Animator>();
  UIAnimationController& controller_ = panel_.AddComponent<UIAnimationController>();
  std::string heard_;
};

TEST_F(UiAnimationTest, RequestsPlayOneAfterAnotherForTheirTableDurations) {
  EXPECT_TRUE(controller_.Play("Show", -1, Note()));
  // Accepted, but it waits: its trigger stays unset until "Show" has had its time.
  EXPECT_TRUE(controller_.Play("Hide", -1, Note()));
  EXPECT_TRUE(animator_.GetBool("Show"));
  EXPECT_FALSE(animator_.GetBool("Show_bool"));
  EXPECT_TRUE(animator_.GetBool("Hide_bool"));  // Every other animation is told to leave.
  EXPECT_FALSE(animator_.GetBool("Hide"));

  // "Show" lasts 0.5 s, or 25 steps of 0.02 s. The check is made one step before its end and one
  // step after.
  Step(24);
  EXPECT_EQ(Heard(), "");
  Step(2);
  EXPECT_EQ(Heard(), "Show ");
  EXPECT_TRUE(animator_.GetBool("Hide"));
  EXPECT_FALSE(animator_.GetBool("Hide_bool"));
  // The roles have changed: "Hide" plays, so now "Show" is told to leave.
  EXPECT_TRUE(animator_.GetBool("Show_bool"));
  // Eleven steps make 0.22 s, just over the 0.2 s of "Hide".
  Step(11);
  EXPECT_EQ(Heard(), "Hide ");
  EXPECT_FALSE(controller_.Playing);
}

TEST_F(UiAnimationTest, OnlyTriggersPlayAndAHiddenPanelEndsAtOnce) {
  // The chart has this name, but as a Bool; "Wave" below it does not have at all. Both are refused
  // and nothing is queued.
  EXPECT_FALSE(controller_.Play("Show_bool", 1, Note()));
  EXPECT_FALSE(controller_.Play("Wave", 1, Note()));
  EXPECT_FALSE(controller_.Playing);

  panel_.SetActive(false);
  EXPECT_TRUE(controller_.Play("Show", 1, Note()));
  // No step is needed: on an inactive panel the callback runs within Play, and the trigger is not
  // set.
  EXPECT_EQ(Heard(), "Show ");
  EXPECT_FALSE(animator_.GetBool("Show"));
}

TEST_F(UiAnimationTest, DurationsComeFromTheCallerTheTableOrItsOverrides) {
  controller_.OverrideDurationTimeList = {{"Hide", 0}, {"Wave", 3}, {"Show", 0.1f}};
  controller_.Play("Show", -1, Note());
  // Six steps are 0.12 s, enough for the override's 0.1 s but not for the 0.5 s of the main table.
  Step(6);
  EXPECT_EQ(Heard(), "Show ");

  // Zero, or any other value that is neither positive nor -1, ends at the timers' next update.
  for (const float duration : {0.0f, -2.0f}) {
    controller_.Play("Hide", duration, Note());
    Step();
    EXPECT_EQ(Heard(), "Hide ");
  }
  // A callback may ask for the next one, which starts at once.
  controller_.Play("Hide", 0.1f, [this](auto...) { controller_.Play("Show", 0.1f, Note()); });
  Step(6);
  // Six steps finish "Hide", whose callback has already started "Show"; six more finish that one.
  EXPECT_TRUE(animator_.GetBool("Show"));
  Step(6);
  EXPECT_EQ(Heard(), "Show ");
}

TEST_F(UiAnimationTest, ATriggerWithoutADurationIsReportedAndDoesNotHoldTheQueue) {
  controller_.DurationTimeList = {{"Show", 0.1f}};
  controller_.Play("Hide", -1, Note());
  controller_.Play("Show", -1, Note());
  // "Hide" ends almost at once for want of a time, and "Show" takes five steps, so eight are
  // enough for both.
  Step(8);
  EXPECT_EQ(Heard(), "Hide Show ");
  EXPECT_TRUE(WasLogged("GetDurationTime Hide has no duration"));
  TakeErrors();
}

TEST_F(UiAnimationTest, ATriggerIsFoundByItsWholeName) {
  controller_.PlayToComplete("Show");
  EXPECT_TRUE(animator_.GetBool("Show_complete"));
  EXPECT_EQ(UIAnimationController::GetAnimationNameComplete("Show"), "Show_complete");
  // Lets the completion end, so that the next request does not wait behind it.
  Step(60);
  TakeErrors();  // The completion has no table entry.

  // Its own trigger, for its own duration of 0.1 s, and not that of "Show", whose name ends it.
  controller_.Play("BigShow", -1, Note());
  EXPECT_TRUE(animator_.GetBool("BigShow"));
  EXPECT_FALSE(animator_.GetBool("Show"));
  // With the 0.5 s of "Show" it would still be playing after these 0.12 s.
  Step(6);
  EXPECT_EQ(Heard(), "BigShow ");
}

TEST_F(UiAnimationTest, ScriptsFindTheControllerAboveOrBelowAWidget) {
  // The controller is on the panel, one level above the button that the script names.
  SceneObject& button = SceneObject::Create("Button", panel_);
  Scripts().Globals().Set("button", Handle(button));
  RunScript(
      "played = '' LuaUIAnimationPlayer.PlayAnimation(button, 'Hide', function(player, name) played = name "
      "end, 0.1)");
  Step(6);
  EXPECT_EQ(RunScript("return played").ToText(), "Hide");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

using SampleDialogTest = EngineTest;

TEST_F(SampleDialogTest, TheDialogsBoxPopsUpWhenShown) {
  SceneObject& dialog = Catalogue::Require<Template>("GUI/Template/Dialog.template.json")->Instantiate();
  Step();
  SceneObject& box = *dialog.Find("Box");
  // The script-facing call made from C++, with no callback and both optional arguments left out.
  EXPECT_TRUE(LuaUIAnimationPlayer::PlayAnimation(dialog, "Show", {}, std::nullopt, std::nullopt));
  Step(3);
  // Three steps in, the box is still growing; after 23 it has its full size and the controller is
  // idle.
  EXPECT_LT(box.LocalScale().x, 1);
  Step(20);
  EXPECT_NEAR(box.LocalScale().x, 1, 1e-3f);
  EXPECT_FALSE(dialog.GetComponent<UIAnimationController>()->Playing);
}

}  // namespace
}  // namespace qx
