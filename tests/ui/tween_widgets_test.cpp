/*
 * Checks small animated widgets: a card that flips, a fan of cards, a button that changes size and
 * a preview that replays tweens by id. The fixtures build each widget under a canvas, feed touches
 * or direct calls to it, and step the frames until the motion should be over. The tests then read
 * angles, positions, scales and the order of children, as well as the flags that keep a second
 * move from starting during the first.
 */
#include "ui/tween/tween_widgets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_animation.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class TweenWidgetsTest : public EngineTest {
 protected:
  SceneObject& Widget(const char* name, Handle<SceneObject> parent = {}) {
    SceneObject& widget = SceneObject::Create(name, parent ? parent : canvas_.Object());
    widget.AddComponent<UiImage>().GetRect().SetSize({300, 400});
    return widget;
  }
  // Sets the touch and then steps, so the widget has seen the new position when this returns. The
  // height is fixed: just x matters to these tests.
  static void Touch(float x, bool down, int frames = 1) {
    Input::InjectTouch(0, {x, 360}, down);
    Step(frames);
  }

  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

class FlipCardTest : public TweenWidgetsTest {
 protected:
  // The faces are children of the card, so they are built after the flip component and can be
  // given to it only here. The step lets it run once with both.
  FlipCardTest() {
    flip_.A = a_;
    flip_.B = b_;
    Step();
  }
  float Angle() const { return flip_.CurrentCard->EulerAngles().y; }
  // Turns the front by `degrees` towards its back, and lets go.
  void Drag(float degrees) {
    Touch(640, true);
    // These first 15 pixels do not turn the card. Angles count from 625, one degree to a pixel, so
    // a finger at 605 has turned it by 20.
    Touch(625, true, 4);
    Touch(625 - degrees, true);
    Touch(625 - degrees, false);
  }

  SceneObject& card_ = Widget("Card");
  TweenFlipCards& flip_ = card_.AddComponent<TweenFlipCards>();
  SceneObject& a_ = Widget("A", card_);
  SceneObject& b_ = Widget("B", card_);
};

TEST_F(FlipCardTest, ADragShortOfTheLimitSpringsBack) {
  Touch(640, true);
  Touch(625, true, 4);
  Touch(605, true);
  EXPECT_NEAR(Angle(), 20, 0.01f);
  Touch(605, false);
  EXPECT_TRUE(flip_.IsTween);
  Step(25);
  // An angle just under 360 is as good as 0, so the difference is taken around the circle.
  EXPECT_NEAR(std::abs(DeltaAngle(Angle(), 0)), 0, 0.01f);
  EXPECT_FALSE(flip_.IsTween);
  EXPECT_TRUE(flip_.IsFront);
}

TEST_F(FlipCardTest, ADragToTheLimitFlipsTheCardOnRelease) {
  Drag(45);
  // Letting go starts the flip; the back is not shown until later in the turn.
  EXPECT_FALSE(b_.IsActiveSelf());
  Step(41);
  EXPECT_FALSE(flip_.IsTween);
  EXPECT_FALSE(flip_.IsFront);
  EXPECT_EQ(flip_.CurrentCard, &b_);
  EXPECT_TRUE(b_.IsActiveSelf());
  EXPECT_FALSE(a_.IsActiveSelf());

  // Turned back to its front when it is put away.
  flip_.SetFlipType(2);
  flip_.SetEnabled(false);
  Step(11);
  EXPECT_EQ(flip_.CurrentCard, &a_);
  EXPECT_TRUE(flip_.IsFront);
}

TEST_F(FlipCardTest, TheButtonFlipsOnceAtATime) {
  flip_.DurTime = 1;
  RunScript("entered = 0");
  flip_.InitTouchEnterCallBack(RunScript("return function() entered = entered + 1 end"));
  flip_.BtnClick();
  Step(10);
  // Comes ten steps into a flip of 50, and is ignored. Had it counted, the callback would have run
  // twice.
  flip_.BtnClick();
  Step(45);
  EXPECT_FALSE(flip_.IsFront);
  EXPECT_EQ(RunScript("return entered").As<int>(), 1);
}

TEST_F(TweenWidgetsTest, AFanStacksTheCardsBeyondItsCountAndTurnsOnceAtATime) {
  SceneObject& fan = SceneObject::Create("Fan", canvas_.Object());
  CardMove& cards = fan.AddComponent<CardMove>();
  for (int i = 0; i < 7; ++i) SceneObject::Create(fmt::format("Card{}", i), fan);
  cards.Init();
  // The last child is the front card, upright, and each one behind it leans 10 degrees more. From
  // the fifth on the tilt stays at 40, so the three at the back lie on one spot.
  const float tilts[] = {40, 40, 40, 30, 20, 10, 0};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(fan.Child(i).LocalEulerAngles().z, tilts[i], 0.01f) << i;
  EXPECT_EQ(fan.Child(0).LocalPosition(), fan.Child(2).LocalPosition());
  const float front = cards.ItemInterval * std::cos(glm::radians(-90 + cards.deltaAngle * 3));
  EXPECT_THAT(fan.Child(6).LocalPosition(), IsNear(Vector3(front + 200, -20, 0)));

  cards.RightMove();
  cards.RightMove();  // Too soon.
  Step(15);
  EXPECT_EQ(fan.Child(6).Name(), "Card5");
  // The front card goes to the back and the next takes its place. Had both calls turned the fan,
  // Card4 would be in front.
  EXPECT_EQ(fan.Child(0).Name(), "Card6");
  EXPECT_NEAR(fan.Child(6).LocalEulerAngles().z, 0, 0.01f);

  Input::InjectScroll(1);  // Upwards it turns nothing.
  Step(15);
  Input::InjectScroll(-1);
  Step(15);
  EXPECT_EQ(fan.Child(6).Name(), "Card4");

  CardMove& lone = SceneObject::Create("Lone", canvas_.Object()).AddComponent<CardMove>();
  SceneObject::Create("Only", lone.Object());
  lone.Init();
  lone.RightMove();
  // A single card has no place to go, so no tween starts.
  EXPECT_FALSE(lone.IsTween);
}

TEST_F(TweenWidgetsTest, APressedButtonGrowsAndAHoveredOneShrinksWithAWiderHitArea) {
  SceneObject& button = Widget("Button");
  ButtonTween& tween = button.AddComponent<ButtonTween>();
  Step();
  const Handle<UiRect> zone = button.GetComponent<ButtonTweenZone>()->HitZoneTransform;
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->Size(), Vector2(300, 400));

  tween.OnEnterCallBack(button, 0, {});
  Step(10);
  EXPECT_THAT(button.LocalScale(), IsNear(Vector3(0.9f)));
  // Dividing by 0.9 makes up for the shrinking, and 1 is added on top: 300 becomes about 334.3,
  // and 400 about 445.4.
  EXPECT_THAT(zone->Size(), IsNear(Vector2(300, 400) / 0.9f + Vector2(1), 0.01f));
  Touch(640, true, 10);
  EXPECT_THAT(button.LocalScale(), IsNear(Vector3(1.1f)));
  Touch(640, false, 10);
  // Letting go returns to full size, not to the 0.9 of the hover.
  EXPECT_THAT(button.LocalScale(), IsNear(kOne));

  tween.mIsEnableAni = false;
  Touch(640, true, 10);
  EXPECT_THAT(button.LocalScale(), IsNear(kOne));
}

TEST_F(TweenWidgetsTest, APreviewRestartsAndRewindsTheTweensOfItsId) {
  SceneObject& root = SceneObject::Create("Preview");
  SceneObject& child = SceneObject::Create("Child", root);
  auto& move = child.AddComponent<TweenAnimation>();
  move.id = "pop";
  move.to = {0, 10, 0, 0};
  move.duration = 0.2f;
  auto& other = child.AddComponent<TweenAnimation>();
  other.id = "other";
  other.kind = TweenKind::Scale;
  other.to = {2, 2, 2, 0};
  TweenPreView& preview = root.AddComponent<TweenPreView>();
  preview.ID = "pop";
  preview.DORestartByIDWithObj();
  Step(15);
  EXPECT_THAT(child.LocalPosition(), IsNear(Vector3(0, 10, 0)));
  // The scale tween has another id, so the restart leaves it alone.
  EXPECT_EQ(child.LocalScale(), kOne);
  preview.DORestartByIDWithObj();
  Step(5);
  // Five of the ten steps have passed: the second restart began at the start again and did not
  // stay at the end.
  EXPECT_LT(child.LocalPosition().y, 10);
  preview.DORewindAllById();
  Step(15);
  // Rewinding puts the child back and leaves it there, without playing on.
  EXPECT_EQ(child.LocalPosition(), kZero);
}

}  // namespace
}  // namespace qx
