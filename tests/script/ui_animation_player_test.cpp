/*
 * Plays named UI animations on a panel's animator, from C++ and from Lua, and checks what is
 * refused or reported. The fixture builds a panel with an animator and a controller, and a button
 * beneath it with neither. A call made on the button has to find the controller above it, set the
 * animator's parameter and call back once the duration has passed.
 */
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/scene/scene_object.h"
#include "script/lua_ui_animation_player.h"
#include "tests/support/engine_test.h"
#include "ui/anim/ui_animation_controller.h"

namespace qx {
namespace {

// A panel whose animator knows "Show" and its completion, with a button inside it.
class UiAnimationPlayerTest : public EngineTest {
 protected:
  UiAnimationPlayerTest() {
    // The last test looks for its line without running a frame, so the log mustn't hold lines
    // back.
    LogSubsystem::bPrintLogImmediate = true;
    UseContent({{"Panel.controller.json", R"({
      "parameters": [{"name": "Show", "kind": "Trigger"}, {"name": "Show_bool", "kind": "Bool"},
                     {"name": "Show_complete", "kind": "Trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})"}});
    animator_.SetController(Catalogue::Require<StateChart>("Panel.controller.json"));
    controller_.DurationTimeList = {{"Show", 0.1f}, {"Show_complete", 0.1f}};
    Scripts().Globals().Set("button", Handle(button_));
  }

  // The order of these members matters: the panel must exist before its components and its child,
  // and all of them before the constructor's body uses them.
  SceneObject& panel_ = SceneObject::Create("Panel");
  Animator& animator_ = panel_.AddComponent<Animator>();
  UIAnimationController& controller_ = panel_.AddComponent<UIAnimationController>();
  SceneObject& button_ = SceneObject::Create("Button", panel_);
};

TEST_F(UiAnimationPlayerTest, AWidgetPlaysThroughThePanelAboveIt) {
  EXPECT_EQ(LuaUIAnimationPlayer::GetAnimationController(button_), Handle(controller_));
  RunScript(R"(played = ''
    return LuaUIAnimationPlayer.PlayAnimation(button, 'Show', function(player, name) played = name end, -1))");
  EXPECT_TRUE(animator_.GetBool("Show"));
  // Eight frames of 0.02 s make 0.16 s, past the 0.1 s that "Show" lasts, so the callback has run.
  Step(8);
  EXPECT_EQ(RunScript("return played").ToText(), "Show");

  RunScript("LuaUIAnimationPlayer.PlayToComplete(button, 'Show')");
  EXPECT_TRUE(animator_.GetBool("Show_complete"));
}

TEST_F(UiAnimationPlayerTest, NothingPlaysWithoutAnObjectANameOrAController) {
  SceneObject& loose = SceneObject::Create("Loose");
  // Refusals return false and log no error, also when a script leaves out the optional arguments.
  EXPECT_FALSE(LuaUIAnimationPlayer::PlayAnimation(button_, "", {}, std::nullopt, std::nullopt));
  EXPECT_FALSE(LuaUIAnimationPlayer::PlayAnimation(nullptr, "Show", {}, std::nullopt, std::nullopt));
  EXPECT_FALSE(LuaUIAnimationPlayer::PlayAnimation(loose, "Show", {}, std::nullopt, std::nullopt));
  EXPECT_FALSE(RunScript("return LuaUIAnimationPlayer.PlayAnimation(button, '')").As<bool>());
  EXPECT_FALSE(controller_.Playing);
  EXPECT_FALSE(animator_.GetBool("Show"));
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(UiAnimationPlayerTest, AHiddenPanelWithAControllerIsReported) {
  LuaUIAnimationPlayer::CheckAndDebugError(panel_);
  EXPECT_TRUE(TakeErrors().empty());
  panel_.SetActive(false);
  LuaUIAnimationPlayer::CheckAndDebugError(button_);  // The button carries none of its own.
  EXPECT_TRUE(TakeErrors().empty());
  LuaUIAnimationPlayer::CheckAndDebugError(panel_);
  EXPECT_TRUE(WasLogged("动画播放Error, Panel存在动画控制器, 且 Active == false"));
  // Takes whatever errors the report left, as the fixture's destructor fails a test that leaves
  // some.
  TakeErrors();
}

}  // namespace
}  // namespace qx
