/*
 * Builds small scenes by hand, steps frames and reads back what the map's signs and clock show.
 * Sign visuals are driven through their manager's static calls, the clock through the sky's time
 * of day, and the screen-edge ellipse by calling it directly. The tests of signs that follow the
 * player create a local character first, since distance, range and heading are taken from him.
 * Callbacks add to counters or lists, so a test also tells how often something was reported.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sky.h"
#include "map/map_time_controller.h"
#include "map/signs/arena_scene_signs.h"
#include "map/signs/cross_pos.h"
#include "map/signs/sign_visual.h"
#include "tests/units/units_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// Sign visuals

class SignVisuals : public EngineTest {
 protected:
  // The look is a child of the object with the component, so hiding the look leaves the component
  // active and able to show it again.
  static SignVisualComponent& Visual(int type, const Vector3& position) {
    SceneObject& object = SceneObject::Create("Thing");
    object.SetPosition(position);
    SceneObject& look = SceneObject::Create("Look", &object);
    object.SetActive(false);  // Registers once its visual is set.
    auto& visual = object.AddComponent<SignVisualComponent>();
    visual.TrackPointType = type;
    visual.VisualSceneObj = &look;
    object.SetActive(true);
    return visual;
  }
  static bool Shown(const SignVisualComponent& visual) { return visual.VisualSceneObj->IsActiveSelf(); }
};

// Without signs, type 101 is shown and type 102 is hidden. Once there are signs, a 101 goes by the
// one added last and its radius, while a 102 needs a sign of its type.
TEST_F(SignVisuals, BonfiresShowNearTheLastSignAndLaddersWhileAnySignIsThere) {
  SignVisualComponent &here = Visual(101, {0, 0, 0}), &there = Visual(101, {100, 0, 0});
  SignVisualComponent& ladder = Visual(102, {0, 0, 0});
  EXPECT_TRUE(Shown(here));
  EXPECT_TRUE(Shown(there));
  EXPECT_FALSE(Shown(ladder));

  SignVisualManager::AddSignVisual("a", 101, {0, 0, 5}, 10);
  SignVisualManager::AddSignVisual("b", 101, {100, 0, 0}, 10);
  // Sign a is 5 away, within its radius of 10, but b was added later and decides.
  EXPECT_FALSE(Shown(here));
  EXPECT_TRUE(Shown(there));
  SignVisualManager::AddSignVisual("b", 101, {100, 0, 30}, 10);  // Moves the entry.
  EXPECT_EQ(SignVisualManager::Instance().CurrentSignVisualDataList.size(), 2u);
  // With b gone, a is the last sign again: 5 from the first visual, about 100 from the second.
  SignVisualManager::RemoveSignVisual("b");
  EXPECT_TRUE(Shown(here));
  EXPECT_FALSE(Shown(there));

  SignVisualManager::AddSignVisualByShow("l", 102, {}, 10);
  EXPECT_TRUE(Shown(ladder));
  SignVisualManager::RemoveSignVisualByShow("l");
  EXPECT_FALSE(Shown(ladder));

  there.SetEnabled(false);  // Back to its state without signs.
  EXPECT_TRUE(Shown(there));
}

TEST_F(SignVisuals, AVisualThatHoldsAnotherOfItsTypeShowsBoth) {
  // Showing the outer look switches the inner component on, which registers it in the middle of the loop,
  // and the list has no room to spare for it.
  SignVisualComponent& outer = Visual(102, {0, 0, 0});
  const SignVisualComponent& beside = Visual(102, {0, 0, 0});
  // This hangs below the outer look, which is hidden while there is no 102 sign. The inner
  // component is thus added on an inactive object and gets its type and look before it registers.
  SceneObject& inner_look =
      SceneObject::Create("InnerLook", &SceneObject::Create("Inner", outer.VisualSceneObj));
  auto& inner = inner_look.Parent()->AddComponent<SignVisualComponent>();
  inner.TrackPointType = 102;
  inner.VisualSceneObj = &inner_look;
  SignVisualManager::AddSignVisualByShow("l", 102, {}, 10);
  EXPECT_TRUE(Shown(outer));
  EXPECT_TRUE(Shown(inner));
  EXPECT_TRUE(Shown(beside));
  SignVisualManager::RemoveSignVisualByShow("l");
  EXPECT_FALSE(Shown(outer));
  EXPECT_FALSE(Shown(beside));
  // Hiding the outer look switched the inner component off too, so it has left the list.
  EXPECT_EQ(SignVisualManager::Instance().CurrentSignVisualComponentDic[102].size(), 2u);
}

// Time of day

class MapTime : public EngineTest {
 protected:
  MapTime() {
    sky_.time_goes = false;
    for (UiText** text : {&hour_, &minute_}) *text = &SceneObject::Create("Text").AddComponent<UiText>();
    sun_ = &SceneObject::Create("Sun");
    sun_->AddComponent<UiImage>();
    moon_ = &SceneObject::Create("Moon");
    moon_->AddComponent<UiImage>();
  }
  // The step lets the controller take up the new time.
  void At(float hours) {
    sky_.time_of_day = hours;
    Step();
  }
  Sky& sky_ = SceneObject::Create("Sky").AddComponent<Sky>();
  MapTimeController& time_ = SceneObject::Create("Time").AddComponent<MapTimeController>();
  UiText *hour_ = nullptr, *minute_ = nullptr;
  SceneObject *sun_ = nullptr, *moon_ = nullptr;
};

TEST_F(MapTime, ShowsTheHourAndMinuteAndTellsTheWindowOfTheDay) {
  time_.Init(hour_, minute_, sun_, moon_);
  // Day runs from 6 to 18 and night from 18 to 6, over midnight.
  time_.SetAreaStartAndEndTime(6, 18, 18, 6);
  std::vector<int> heard;
  time_.AddTimeTypeChangeCallBack([&](int area) { heard.push_back(area); });
  EXPECT_THAT(heard, ElementsAre(1));  // At once, with the present window.
  // 0.999 of an hour is 59.94 minutes, and the fraction is cut off rather than rounded up to 60.
  At(13.999f);
  EXPECT_EQ(hour_->text, "13");
  EXPECT_EQ(minute_->text, "59");
  At(7.5f);
  EXPECT_EQ(hour_->text, "07");
  EXPECT_EQ(minute_->text, "30");
  // 23 and 3 lie in one window on either side of midnight, so these three times bring a single
  // report.
  for (const float hours : {18.0f, 23.0f, 3.0f}) At(hours);
  EXPECT_THAT(heard, ElementsAre(1, 2));  // 18 is still day.
  // This leaves gaps from 18 to 20 and from 4 to 6, and 5 falls into the second.
  time_.SetAreaStartAndEndTime(6, 18, 20, 4);
  At(5);
  EXPECT_EQ(time_.GetAreaTime(), E_AreaTime::AreaEmpty);
}

TEST_F(MapTime, FadesTheMoonInAFifthBeforeTheSunHasFadedOut) {
  At(12);
  time_.Init(hour_, minute_, sun_, moon_);
  EXPECT_EQ(sun_->GetComponent<UiImage>()->color.a, 1);
  EXPECT_EQ(moon_->GetComponent<UiImage>()->color.a, 0);
  At(19);  // Night: the sun starts fading at once.
  EXPECT_FALSE(time_.IsSun);
  // By the 2.5 seconds noted below, these steps take about 1.2: the sun has lost over 0.3 of its
  // alpha and the moon has not begun.
  Step(60);
  EXPECT_LT(sun_->GetComponent<UiImage>()->color.a, 0.7f);
  EXPECT_EQ(moon_->GetComponent<UiImage>()->color.a, 0);
  Step(65);  // 2.5 seconds in.
  EXPECT_GT(moon_->GetComponent<UiImage>()->color.a, 0);
}

// Screen-edge markers

using ScreenEdgeMarkers = EngineTest;

TEST_F(ScreenEdgeMarkers, PutATargetInsideOnItselfAndOneOutsideOnTheRimTowardsIt) {
  float angle = 0;
  bool out = true;
  // Each call has an ellipse of its own, so no target inherits state from the one before. It is
  // computed anew in 40 frames and the last result counts, which gives the marker time to settle.
  const auto place = [&](const Vector3& target) {
    CorssPos::CorssPosEllipse ellipse;
    Vector2 at;
    for (int frame = 0; frame < 40; ++frame, Step())
      at = ellipse.ComputeCorssPos(target, {}, 600, 300, angle, out, 8);
    return at;
  };
  // Inside, as 100 * 100 / 360000 + 50 * 50 / 90000 is about 0.06, and the rim is where this sum
  // is 1.
  EXPECT_THAT(place({100, 50, 5}), IsNear(Vector2(100, 50)));
  EXPECT_FALSE(out);
  // Straight to the right the line is flat, so the marker takes the rim at the target's angle.
  EXPECT_THAT(place({1200, 0, 5}), IsNear(Vector2(600, 0), 1e-2f));
  EXPECT_TRUE(out);
  EXPECT_NEAR(angle, 0, 1e-3f);
  // Behind the camera it is mirrored to (-300, 200), and then taken below the middle: the lower left.
  const Vector2 behind = place({300, -200, -5});
  EXPECT_LT(behind.x, 0);
  EXPECT_LT(behind.y, 0);
  // The mirrored point alone would lie inside, at 0.25 + 0.44 = 0.69, but a target behind the
  // camera goes to the rim all the same.
  EXPECT_NEAR(behind.x * behind.x / 360000 + behind.y * behind.y / 90000, 1, 1e-3f);
}

TEST(ScreenEdgeEllipse, FindsWhereALineFromTheMiddleLeavesIt) {
  const std::optional<Vector2> crossing =
      CorssPos::CorssPosEllipse::LineIntersectEllipse({300, 300}, {0, 0}, 600, 300);
  ASSERT_TRUE(crossing);
  EXPECT_NEAR(crossing->x * crossing->x / 360000 + crossing->y * crossing->y / 90000, 1, 1e-4f);
  // The line y = x meets the ellipse near (268, 268) and (-268, -268); the crossing must be the
  // one on the given point's side.
  EXPECT_GT(crossing->x, 0);
  EXPECT_FALSE(CorssPos::CorssPosEllipse::LineIntersectEllipse({300, 0}, {0, 0}, 600, 300));  // Flat: none.
}

// Markers that follow the local player

using PlayerSigns = UnitsTest;

TEST_F(PlayerSigns, AScreenEdgeMarkerSwitchesOffOnceThePlayerIsClose) {
  Create<LocalCharactor>(1, Model(kSkeleton), kZero);
  SceneObject& hud = SceneObject::Create("Hud");
  auto& placer = hud.AddComponent<CrossPosComponent>();
  auto& sign = hud.AddComponent<ArenaSceneSignComponent>();
  UiText& text = SceneObject::Create("Distance", &hud).AddComponent<UiText>();
  int closes = 0;
  sign.OnInitArenaSceneSign(&hud.AddComponent<UiRect>(), 1080, 1920);
  sign.SetBindShowMinDis(5, &text, [&] { ++closes; });
  sign.BindArenaSceneSignByPos({0, 0, 20}, 0, "first");
  // A second binding replaces the first. At 4.9 the target is already within the distance of 5 at
  // which the sign closes.
  sign.BindArenaSceneSignByPos({0, 0, 4.9f}, 0, "second");
  EXPECT_FALSE(placer.GetItem("first"));
  EXPECT_TRUE(placer.GetItem("second"));
  Step(3);
  EXPECT_EQ(closes, 1);
  // The distance is cut to a whole number: 4.9 reads 4.
  EXPECT_EQ(text.text, "4");
  EXPECT_FALSE(placer.IsEnabled());
}

TEST_F(PlayerSigns, AScreenEdgeMarkerKeepsToItsPlaceWhenTheOriginMoves) {
  Create<LocalCharactor>(1, Model(kSkeleton), kZero);
  SceneObject& hud = SceneObject::Create("Hud");
  auto& placer = hud.AddComponent<CrossPosComponent>();
  auto& sign = hud.AddComponent<ArenaSceneSignComponent>();
  sign.OnInitArenaSceneSign(&hud.AddComponent<UiRect>(), 1080, 1920);
  sign.BindArenaSceneSignByPos({100, 0, 200}, 2, "camp");
  Step();
  const auto target = [&] { return placer.GetItem("camp")->TargetPosition(); };
  EXPECT_THAT(target(), IsNear(Vector3(100, 2, 200)));
  // The target shifts against the centre: 100 - 1000 = -900 and 200 - 2000 = -1800. Its height
  // keeps the 2 given when it was bound.
  SubSceneManager::DynamicWorldCenter = {1000, 0, 2000};
  Step();
  EXPECT_THAT(target(), IsNear(Vector3(-900, 2, -1800)));
  // Once right at the origin, it still follows the next move.
  SubSceneManager::DynamicWorldCenter = {100, 2, 200};
  Step();
  EXPECT_THAT(target(), IsNear(kZero));
  SubSceneManager::DynamicWorldCenter = kZero;
  Step();
  EXPECT_THAT(target(), IsNear(Vector3(100, 2, 200)));
}

TEST_F(PlayerSigns, AWorldSignReportsAndSwitchesOffBeyondItsRange) {
  LocalCharactor& player = Create<LocalCharactor>(1, Model(kSkeleton), kZero);
  SceneObject& camera = SceneObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  SceneObject& object = SceneObject::Create("Sign");
  object.SetPosition({0, 0, 10});
  auto& sign = object.AddComponent<ArenaScene3DUISignComponent>();
  int reports = 0;
  sign.CurrentMainCamera = camera.GetComponent<Camera>();
  sign.SetOnMaxShowDicCallBack([&] { ++reports; }, nullptr, 10);
  Step(2);
  EXPECT_TRUE(sign.IsEnabled());
  // A distance of exactly 10 was still in range; one centimetre more, 10.01, ends it.
  player.SetPosition({0, 0, -0.01f});
  Step(2);
  EXPECT_FALSE(sign.IsEnabled());
  EXPECT_EQ(reports, 2);  // For the distance, and for being switched off.
}

TEST_F(PlayerSigns, AHeadingPointerTurnsWithThePlayerAndCountsDownToItsLine) {
  LocalCharactor& player = Create<LocalCharactor>(1, Model(kSkeleton), {0, 0, 420.3f});
  player.SetFaceYaw(90000);  // East.
  SceneObject& object = SceneObject::Create("Pointer");
  auto& pointer = object.AddComponent<ArenaSceneNavigationComponent>();
  UiText& text = SceneObject::Create("Left").AddComponent<UiText>();
  UiGroup& group = text.Object().AddComponent<UiGroup>();
  std::vector<int> states;
  pointer.BindNavigation(ArenaSceneNavigationComponent::NavigationEnum::NavigationNorth, 0);
  pointer.SetTargetPosValue(500, &text, &group, [&](int state) { states.push_back(state); });
  Step();
  EXPECT_NEAR(object.LocalEulerAngles().z, 90, 1e-3f);
  // 500 - 420.3 leaves 79.7, which shows as 80 and is not cut to 79.
  EXPECT_EQ(text.text, "80");
  // Already 0.2 past the line, the count stays at 0.
  player.SetPosition({0, 0, 500.2f});
  Step();
  EXPECT_EQ(text.text, "0");
  player.SetPosition({0, 0, 501});
  Step();
  // Three steps bring two reports, as a state that lasts is not told again: -1 before the line and
  // 1 beyond it.
  EXPECT_THAT(states, ElementsAre(-1, 1));
  EXPECT_LT(group.alpha, 1);
}

}  // namespace
}  // namespace qx
