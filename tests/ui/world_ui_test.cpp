/*
 * Tests components that tie canvas widgets to points in the world, and a few that fade, count down
 * or move on their own. The fixture sets up a tagged main camera and an area of 1000 by 500 with a
 * widget in it. A test binds the widget to a unit, a point or an object, lets Step run the
 * placement and compares the result with the projected point. Callbacks collect into lists, which
 * show that changes are told and not states.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "interaction/interactive_monitor_data.h"
#include "tests/units/units_test.h"
#include "ui/world/bind_scene_obj_pos.h"
#include "ui/world/custom_components_tool.h"
#include "ui/world/float_up.h"
#include "ui/world/hit_feedback.h"
#include "ui/world/scene_object_move.h"

namespace qx {
namespace {

class WorldUiTest : public UnitsTest {
 protected:
  WorldUiTest() {
    SceneObject& eye = SceneObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    camera_ = eye.AddComponent<Camera>();
    area_.SetSize({1000, 500});
    // With both anchors at the corner, the anchored position is counted from there, as Expected
    // counts it.
    widget_.SetAnchors(kZero, kZero);
  }

  BindSceneObjPosComponent& Binding() {
    BindSceneObjPosComponent& bind = widget_.Object().AddComponent<BindSceneObjPosComponent>();
    bind.Init(widget_, area_);
    return bind;
  }
  // Where the binding should put the widget for a point in the world.
  Vector2 Expected(const Vector3& world, float across = 0) const {
    const Vector3 seen = camera_->WorldToViewportPoint(world);
    // The viewport runs from 0 to 1, so the area's size scales it; across is added after the
    // projection and does not shrink with distance. The middle of the view with 15 across gives
    // (515, 250).
    return {seen.x * 1000 + across, seen.y * 500};
  }
  static InteractiveEffectLifeBarScale& Shrinking(SceneObject& widget) {
    auto& scale = widget.AddComponent<InteractiveEffectLifeBarScale>();
    scale.ScaleCurve = Curve::Linear(0, 1, 1, 0.5f);
    return scale;
  }

  Handle<Camera> camera_;
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  UiRect& area_ = SceneObject::Create("Area", canvas_.Object()).AddComponent<UiRect>();
  UiRect& widget_ = SceneObject::Create("Widget", area_.Object()).AddComponent<UiRect>();
};

TEST_F(WorldUiTest, AUnitsWidgetStandsOverItsTopMiddleOrFeet) {
  WorldUnit& boar = Thing(7, kBoar, {1, 10, 20});
  const float height = boar.GetUnitVisual()->GetUnitVisualSize().y;
  // Without a height the three rules would give the same point and prove nothing.
  ASSERT_GT(height, 0);
  BindSceneObjPosComponent& bind = Binding();
  const struct {
    int rule;
    float above;
  } cases[] = {{0, height + 0.3f}, {1, height / 2 + 0.3f}, {2, 0.3f}};
  for (const auto& [rule, above] : cases) {
    bind.BindUnitPos("7", rule, 15, 0.3f);
    Step();
    const Vector3 at = boar.ClientPosition();
    EXPECT_THAT(widget_.AnchoredPosition(), IsNear(Expected(at + Vector3(0, above, 0), 15), 0.01f)) << rule;
  }
}

TEST_F(WorldUiTest, APointBehindTheCameraIsSentFarLeftAndZeroIsNoPoint) {
  BindSceneObjPosComponent& bind = Binding();
  bind.BindWorldPos({0, 0, -5}, 20, 0);
  Step();
  EXPECT_FLOAT_EQ(widget_.AnchoredPosition().x, -10000 + 20);

  widget_.SetAnchoredPosition({3, 4});
  // The zero point counts as unset, so the widget stays where it was put; a real target at the
  // origin cannot be bound this way.
  bind.BindWorldPos(kZero, 0, 0);
  Step();
  EXPECT_THAT(widget_.AnchoredPosition(), IsNear(Vector2(3, 4)));
}

TEST_F(WorldUiTest, TheWidgetShrinksWithDistanceAndTellsOncePastTheLimit) {
  LocalCharactor& player = Character<LocalCharactor>(1, {0, 0, 20});
  Thing(7, kBoar, {20, 0, 20});
  Shrinking(widget_.Object());
  BindSceneObjPosComponent& bind = Binding();
  std::vector<bool> far;
  bind.SetMaxDisChangeCallBack([&](bool is_far) { far.push_back(is_far); });
  bind.BindUnitPos("7", 2, 0, 0);
  Step(3);
  // The player is 20 away, and the curve holds its end value of 0.5. Moving him to x 15 leaves 5,
  // and 0.75 is the curve's middle, so its span is 10. His distance is what counts: neither the
  // camera nor the boar moves.
  EXPECT_NEAR(widget_.Object().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_THAT(far, ElementsAre(true));

  player.SetPosition({15, 0, 20});
  Step(3);
  EXPECT_NEAR(widget_.Object().LocalScale().x, 0.75f, 1e-3f);
  EXPECT_THAT(far, ElementsAre(true, false));

  // A scene object's widget is never scaled.
  widget_.Object().SetLocalScale(kOne);
  bind.BindTransformPos(SceneObject::Create("Post"), 0, 0);
  Step();
  EXPECT_EQ(widget_.Object().LocalScale(), kOne);
}

TEST_F(WorldUiTest, OnlyOtherThingsThanTheUnitItselfHideIt) {
  WorldUnit& boar = Thing(7, kBoar, {0, 0, 20});
  ASSERT_TRUE(boar.GetUnitVisual()->MainObj()->GetComponentInChildren<Collider>());
  const Vector3 back = boar.ClientPosition() + Vector3(0, 0.3f, 0);
  // The boar's own collider stands in the way in both calls. It is passed over only when the
  // boar's guid is given.
  EXPECT_FALSE(CustomComponentsTool::CheckUnitToTargetPosResist(back, camera_, "7"));
  EXPECT_TRUE(CustomComponentsTool::CheckUnitToTargetPosResist(back, camera_, "8"));

  BindSceneObjPosComponent& bind = Binding();
  std::vector<bool> blocked;
  bind.SetResistChangeCallBack([&](bool is_blocked) { blocked.push_back(is_blocked); });
  bind.BindUnitPos("7", 2, 0, 0.3f);
  Step();
  // This slab stays to the end, yet the list closes with false: its layer does not count as
  // hiding. The wall on layer 27 gives the true, and its removal the false.
  Slab({0, 0, 10}, {10, 10, 0.2f}, GameLayer::LAYER_TREEAIN);
  Step();
  SceneObject& wall = Slab({0, 0, 12}, {10, 10, 0.2f}, 27);
  Step();
  wall.Destroy();
  Step(2);
  EXPECT_THAT(blocked, ElementsAre(true, false));
}

TEST_F(WorldUiTest, AClientObjectIsHiddenByAllButItself) {
  BindSceneObjPosComponent& bind = Binding();
  std::vector<bool> blocked, inside;
  bind.SetResistChangeCallBack([&](bool is_blocked) { blocked.push_back(is_blocked); });
  bind.SetLimitPosChangeCallBack([&](bool is_inside) { inside.push_back(is_inside); }, 0, 1000, 500, 0);
  auto data = std::make_shared<InteractiveClientObjectData>();
  data->ClientObjectPos = {0, 0, 20};
  bind.BindClientObjPos(data, 0, 0, 0);
  Step();
  Slab({0, 0, 12}, {10, 10, 0.2f}, 27);
  Step();
  // The point lies at (500, 250) and so inside the limits; the offset moves it to -1500 and out.
  // The first state inside is reported, unlike an unblocked start.
  bind.HorizontalOffset = -2000;
  Step();
  EXPECT_THAT(blocked, ElementsAre(true));
  EXPECT_THAT(inside, ElementsAre(true, false));

  data->ClientObjectID = 5;
  bind.CurrentUnitGuid = "7";
  Step();
  EXPECT_TRUE(WasLogged("重复绑定了游戏对象 UnitGuid:7 ClientObjectData:5"));
  TakeErrors();
}

TEST_F(WorldUiTest, AFloatingLabelThatDoesNotFollowIsPlacedOnceABinding) {
  WorldUnit& boar = Thing(7, kBoar, {0, 0, 20});
  FloatUp& label = widget_.Object().AddComponent<FloatUp>();
  label.Init(area_, widget_);
  label.SetIsFollow(false);
  label.BindUnitPos(99, 2, 0, 0, 999);  // Nobody yet: it waits, and is placed once he comes.
  Step();
  EXPECT_THAT(widget_.AnchoredPosition(), IsNear(Vector2()));
  WorldUnit& late = Thing(99, kBoar, {0, 0, 20});
  Step();
  const Vector2 placed = widget_.AnchoredPosition();
  // For part 999 the point is the same on each call, or comparing a fresh one with the placed
  // label would not hold.
  EXPECT_THAT(placed, IsNear(Expected(late.GetUnitVisual()->RandomHittedPositionByPartID(999), 0), 0.01f));
  late.UpdatePosition({3, 0, 20});
  Step();
  EXPECT_THAT(widget_.AnchoredPosition(), IsNear(placed));

  label.BindUnitPos(7, 2, 10, 0, 999);
  Step();
  const Vector2 first = widget_.AnchoredPosition();
  EXPECT_THAT(first, IsNear(Expected(boar.GetUnitVisual()->RandomHittedPositionByPartID(999), 10), 0.01f));
  boar.UpdatePosition({3, 0, 20});
  Step(3);
  EXPECT_THAT(widget_.AnchoredPosition(), IsNear(first));
  label.SetIsFollow(true);
  Step();
  EXPECT_GT(widget_.AnchoredPosition().x, first.x);

  boar.UpdatePosition({0, 0, -5});
  Step();
  EXPECT_FLOAT_EQ(widget_.AnchoredPosition().x, -10000 + 10);
}

TEST_F(WorldUiTest, HitMarkersAndHitPointFades) {
  SceneObject& marker = SceneObject::Create("Marker");
  BeHitItemComponent& item = marker.AddComponent<BeHitItemComponent>();
  RunScript("heard = {} function Heard(...) table.insert(heard, table.concat({...}, ',')) end");
  item.InitIcon(3, 42, 0.1f, RunScript("return Heard"));
  // This replaces the countdown started above: the callback comes once, with 4 and the kept icon
  // 42, and never with 3.
  item.Init(4, 0.1f, RunScript("return Heard"));  // Keeps the icon.
  Step(10);
  EXPECT_EQ(RunScript("return table.concat(heard, ' ')").ToText(), "4,42");

  UiGroup& group = marker.AddComponent<UiGroup>();
  BeHitHPAnimComponent& fade = marker.AddComponent<BeHitHPAnimComponent>();
  fade.Duration = 0.1f;
  fade.PlayLerpAnim(0);
  // One frame of 20 ms is a fifth of the 0.1 s, so alpha drops from 1 to 0.8.
  EXPECT_FLOAT_EQ(group.alpha, 0.8f);  // The first step comes at once.
  Step(10);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  fade.PlayLerpAnim(0, 1);
  Step();
  fade.StopAnim();
  const float stopped = group.alpha;
  Step(5);
  EXPECT_FLOAT_EQ(group.alpha, stopped);
}

TEST_F(WorldUiTest, ADoorWaitsThenSwingsShutAndTellsTheScripts) {
  SceneObject& door = SceneObject::Create("Door");
  SceneObjectMove& move = door.AddComponent<SceneObjectMove>();
  move.StartPos = {0, 0, 0};
  move.EndPos = {5, 2, 4};
  move.xCurve = move.yCurve = move.zCurve = Curve::Linear(0, 0, 1, 1);
  move.xOffist = 1;
  move.CloseDelayTime = 1;
  move.CloseTime = 0.5f;
  move.Init(RunScript("closed = nil return function(open) closed = not open end"));
  move.Close();
  // 49 frames are 0.98 s, just short of the delay, and the door stands at EndPos. After 62 it is
  // 0.24 s into the 0.5 s swing: y is about half of 2, while x follows only xOffist times its
  // curve. After 77 the time is up, and the door is set exactly to StartPos.
  Step(49);
  EXPECT_EQ(door.LocalPosition(), Vector3(5, 2, 4));
  Step(13);
  EXPECT_NEAR(door.LocalPosition().y, 1, 0.1f);
  EXPECT_NEAR(door.LocalPosition().x, 0.5f, 0.1f);  // The sideways swing, not a way between the ends.
  EXPECT_EQ(RunScript("return closed").GetType(), lua::Type::Nil);
  Step(15);
  EXPECT_EQ(door.LocalPosition(), kZero);
  EXPECT_TRUE(RunScript("return closed").As<bool>());
}

}  // namespace
}  // namespace qx
