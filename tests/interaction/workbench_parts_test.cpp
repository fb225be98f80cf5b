// The pieces of a workbench that stand on their own: its order timers and the animations of each kind.
#include "audio_fx/particle_parameter.h"
#include "camera_input/camera/workbench_control.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "interaction/workbench/workbench_anim.h"
#include "interaction/workbench/workbench_distance_check.h"
#include "interaction/workbench/workbench_order_timer.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using enum E_WorkbenchAnimState;
using namespace WorkBenchAnim;

// Holds one timer component and builds the rows of widgets that its orders write to.
class OrderTimerTest : public EngineTest {
 protected:
  struct Widgets {
    Handle<UiImage> bar;
    Handle<UiText> hours, minutes, seconds;
    // Joins the texts as they stand, so leading zeros have to come from the timer.
    std::string Shown() const { return hours->text + ":" + minutes->text + ":" + seconds->text; }
  };
  Widgets Make() {
    // The names "Order", "H", "M" and "S" matter, since the script test finds the widgets by them.
    SceneObject& row = SceneObject::Create("Order", &timer_.Object());
    return {&row.AddComponent<UiImage>(), &SceneObject::Create("H", row).AddComponent<UiText>(),
            &SceneObject::Create("M", row).AddComponent<UiText>(),
            &SceneObject::Create("S", row).AddComponent<UiText>()};
  }
  void Add(const std::string& id, float left, float total, const Widgets& widgets) {
    timer_.AddData(id, left, total, widgets.bar, widgets.hours, widgets.minutes, widgets.seconds);
  }

  WorkbenchOrderTimer& timer_ = SceneObject::Create("Orders").AddComponent<WorkbenchOrderTimer>();
};

TEST_F(OrderTimerTest, CountsDownInRealTimeAndDropsAnOrderOnceItIsDone) {
  const Widgets order = Make();
  timer_.OpenUpdate();
  Add("a", 3725.9f, 4000, order);
  Step();
  // One frame of 0.02 s leaves 3725.88 s, which is 3600 + 120 + 5.88, and the fraction is dropped.
  EXPECT_EQ(order.Shown(), "01:02:05");
  // The bar shows the part already done: 274.12 of 4000 s, or about 0.069.
  EXPECT_NEAR(order.bar->fill_amount, (4000 - 3725.9f + kFrame) / 4000, 1e-4);

  // Switched off, the widgets stand still while the time runs on.
  timer_.CloseUpdate();
  // 500 frames are 10 s. With the two single steps, 10.04 s have gone in all, which leaves 3715.86
  // s, or 01:01:55.
  Step(500);
  EXPECT_EQ(order.Shown(), "01:02:05");
  timer_.OpenUpdate();
  Step();
  EXPECT_EQ(order.Shown(), "01:01:55");

  // After three frames 0.06 s have passed, so this order of 0.05 s has been dropped and the count
  // is back to "a" alone.
  Add("b", 0.05f, 100, Make());
  Step(3);
  EXPECT_EQ(timer_.Count(), 1);
  timer_.Remove("a");
  // Removing an id that is not tracked changes nothing.
  timer_.Remove("unknown");
  EXPECT_EQ(timer_.Count(), 0);
}

TEST_F(OrderTimerTest, ShowsZeroWithAFullBarOnceTimeHasRunOut) {
  const Widgets order = Make();
  timer_.OpenUpdate();
  // The time runs out between two frames, at 0.03 s. The widgets get a last update, held at zero
  // and a full bar, before the order is dropped.
  Add("a", 0.03f, 10, order);
  Step(3);
  EXPECT_EQ(order.Shown(), "00:00:00");
  EXPECT_EQ(order.bar->fill_amount, 1);
  EXPECT_EQ(timer_.Count(), 0);
}

// Orders are matched by their widgets and not by their ids, and a match is replaced at its place
// in the list. The timer is never switched on here, so no order leaves by running out.
TEST_F(OrderTimerTest, AnOrderForTheWidgetsOfATrackedOneTakesItsPlace) {
  const Widgets first = Make(), second = Make();
  Add("a", 100, 100, first);
  Add("b", 100, 100, second);
  Add("c", 5000, 6000, first);  // The same bar.
  ASSERT_EQ(timer_.Count(), 2);
  EXPECT_EQ(timer_.mProgressList[0]->ID, "c");

  // Without a bar all three texts are needed, and two orders without one are told apart by their texts.
  const Widgets texts = Make(), others = Make();
  // The seconds field is missing and there is no bar, so the order is refused and the count stays
  // at 2.
  timer_.AddData("d", 100, 100, nullptr, texts.hours, texts.minutes, nullptr);
  EXPECT_EQ(timer_.Count(), 2);
  timer_.AddData("d", 100, 100, nullptr, texts.hours, texts.minutes, texts.seconds);
  ASSERT_EQ(timer_.Count(), 3);
  // Neither this order nor "d" has a bar, and that must not count as sharing one, or "d" would be
  // replaced.
  timer_.AddData("f", 300, 300, nullptr, others.hours, others.minutes, others.seconds);
  ASSERT_EQ(timer_.Count(), 4);
  EXPECT_EQ(timer_.mProgressList[2]->ID, "d");
  timer_.Remove("f");
  // Its hours field is that of the first order.
  timer_.AddData("e", 200, 200, nullptr, first.hours, first.minutes, first.seconds);
  ASSERT_EQ(timer_.Count(), 3);
  EXPECT_EQ(timer_.mProgressList[0]->ID, "e");
}

TEST_F(OrderTimerTest, ScriptsFeedItWithWidgetsThatMayBeMissing) {
  const Widgets order = Make();
  RunScript(
      "timer = SceneObject.FindInScenes('Orders'):GetComponent(WorkbenchOrderTimer) "
      "local row = SceneObject.FindInScenes('Orders/Order') "
      "local function text(name) return row:Find(name):GetComponent(UiText) end "
      "timer:AddData('a', 65, 100, nil, text('H'), text('M'), text('S')) "
      "timer:AddData('b', 5, 10, nil, nil, nil, nil) timer:OpenUpdate()");
  // "a" shows 64.98 s as 00:01:04. "b" came with no widgets at all and was not taken in, hence the
  // count of 1.
  Step();
  EXPECT_EQ(order.Shown(), "00:01:04");
  EXPECT_EQ(RunScript("return timer.Count").ToText(), "1");
}

using FadeTest = EngineTest;

TEST_F(FadeTest, AFadeOfNoDurationArrivesAtOnceAndCallsBackAFrameLater) {
  WorkbenchDistanceCheck& check = SceneObject::Create("OrderUIPoint").AddComponent<WorkbenchDistanceCheck>();
  SceneObject& panel = SceneObject::Create("Panel");
  panel.AddComponent<Canvas>();
  UiGroup& group = panel.AddComponent<UiGroup>();
  int called = 0;
  check.PlayShowAnimation(&panel, 0, 0, [&] { ++called; });
  // The value is set within the call, while the callback waits for the next frame, so a caller can
  // finish its own work first.
  EXPECT_EQ(group.alpha, 0);
  EXPECT_EQ(called, 0);
  Step();
  EXPECT_EQ(called, 1);

  // Showing goes from nothing to all over its duration.
  check.PlayShowAnimation(&panel, 1, 0.1f, [&] { ++called; });
  Step(2);
  EXPECT_NEAR(group.alpha, 0.6f, 1e-4);
  Step(4);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_EQ(called, 2);
  // This object has no UiGroup to fade, and the callback does not run even after 60 frames, 1.2 s
  // for a fade of 1 s.
  check.PlayShowAnimation(&SceneObject::Create("Bare"), 1, 1, [&] { ++called; });
  Step(60);
  EXPECT_EQ(called, 2);
}

TEST(WorkbenchSwipes, TakeTheDirectionOfTheLongerSideUnlessTheViewHasNeighboursOnOneAxisOnly) {
  using Dir = WorkbenchControl::E_SlideDir;
  const struct {
    // A limit of 0 means that there is no neighbour on that side. With both sides of an axis at 0
    // the swipe is read on the other axis alone, so (50, -1) goes down. One open side is enough to
    // keep an axis in play.
    std::array<float, 4> limits;  // Up, down, left, right.
    // When both sides are equally long the vertical one wins: (-3, 3) goes up.
    Vector3 step;
    Dir dir;
  } cases[] = {
      {{10, 10, 10, 10}, {5, 3, 0}, Dir::Right},  {{10, 10, 10, 10}, {-3, 3, 0}, Dir::Up},
      {{10, 10, 10, 10}, {-3, -5, 0}, Dir::Down}, {{10, 10, 0, 0}, {50, -1, 0}, Dir::Down},
      {{0, 0, 10, 10}, {-1, 50, 0}, Dir::Left},   {{10, 0, 10, 10}, {-4, 1, 0}, Dir::Left},
  };
  for (const auto& [limits, step, dir] : cases) {
    WorkbenchControl view;
    view.mLimitAngle = limits;
    EXPECT_EQ(view.GetSlideDir(step), dir) << fmt::format("{}", step);
  }
  // Whole turns are taken off before the limits apply: -370 becomes -10 and is within them, while
  // 400 becomes 40 and is cut to 20.
  EXPECT_EQ(WorkbenchControl::ClampAngle(-370, -20, 20), -10);
  EXPECT_EQ(WorkbenchControl::ClampAngle(400, -20, 20), 20);
  EXPECT_NEAR(WorkbenchControl::PointToAngle({0, 0}, {0, -1}), 270, 1e-4);
}

// The benches are plain objects driven by hand here: bodies are bound and removed as if they
// streamed in and out, and the state is changed between.
class BenchAnimationTest : public EngineTest {
 protected:
  // A body whose animator has the sample bench's chart, under a parent for its effects.
  Handle<Animator> Body(const std::string& name = "Body") {
    SceneObject& body = SceneObject::Create(name, &parent_);
    Animator& animator = body.AddComponent<Animator>();
    animator.SetController(Catalogue::Require<StateChart>("Scenes/Workbench/Bench.controller.json"));
    return &animator;
  }
  static int Use(const Handle<Animator>& animator) { return animator->GetInteger("WorkBenchUse"); }
  // The effect of the latest request.
  static std::string Playing(const std::shared_ptr<ParticleProcessorParameter>& request) {
    return request ? request->ParticleName : "-";
  }

  SceneObject& parent_ = SceneObject::Create("Parent");
};

TEST_F(BenchAnimationTest, AClothingBenchSetsItsAnimatorsAndItsEffectOncePerChange) {
  ClotheAnim bench;
  const Handle<Animator> body = Body();
  bench.BindAnim(body, &parent_);
  bench.BindAnim(Body(), &parent_);  // A second of the same name is ignored.
  ASSERT_EQ(bench.m_AnimDatas.size(), 1u);
  EXPECT_EQ(bench.m_AnimDatas[0].CurAnimPlayStage, Idle);
  EXPECT_EQ(bench.ParticleParameter, nullptr);

  bench.OnChangeWorkAnim(Working);
  const auto first = bench.ParticleParameter;
  // Repeating the state makes no new request, so the effect does not start over.
  bench.OnChangeWorkAnim(Working);
  EXPECT_EQ(bench.ParticleParameter, first);
  EXPECT_EQ(Playing(first), "EF_WorkBench_Clothe001__01");
  EXPECT_EQ(first->AttachObj, Handle(&parent_));
  Step();
  EXPECT_EQ(Use(body), 1);

  bench.OnChangeWorkAnim(Idle);
  Step();
  EXPECT_EQ(Use(body), 0);
  EXPECT_EQ(bench.ParticleParameter, first);  // Going idle only stops it.

  // The effect goes with the first body, and another that stays takes it up.
  const Handle<Animator> sleeve = Body("Sleeve");
  bench.BindAnim(sleeve, &parent_);
  bench.OnChangeWorkAnim(Working);
  // Holding the old request keeps its memory in use, so a new one cannot get the same address and
  // the comparison of the pointers below is reliable.
  const auto on_body = bench.ParticleParameter;
  bench.RemoveAnim(body);
  EXPECT_NE(bench.ParticleParameter.get(), on_body.get());
  EXPECT_EQ(Playing(bench.ParticleParameter), "EF_WorkBench_Clothe001__01");
  bench.RemoveAnim(sleeve);
  EXPECT_TRUE(bench.m_AnimDatas.empty());
}

TEST_F(BenchAnimationTest, FiresAndFurnacesOnlyChangeTheirEffects) {
  CookingAnim cooking;
  const Handle<Animator> pot = Body("Pot");
  // The odd value shows at the end that neither state changes nor binding write to the animator of
  // a fire.
  pot->SetInteger("WorkBenchUse", 7);
  cooking.BindAnim(pot, &parent_);
  // Binding alone starts the effect of the current state, here the idle fire "__02"; the working
  // fire is "__01".
  EXPECT_EQ(Playing(cooking.OwnParticleParameter), "EF_WorkBench_Cooking001_Fire__02");
  cooking.OnChangeWorkAnim(Working);
  EXPECT_EQ(Playing(cooking.OwnParticleParameter), "EF_WorkBench_Cooking001_Fire__01");

  // A working bench whose body streams out and in again shows the working fire.
  cooking.RemoveAnim(pot);
  const Handle<Animator> again = Body("Pot");
  cooking.BindAnim(again, &parent_);
  EXPECT_EQ(Playing(cooking.OwnParticleParameter), "EF_WorkBench_Cooking001_Fire__01");

  FurnaceAnim furnace;
  // Nothing can be shown yet, but the state is kept and decides the effect once a body is bound.
  furnace.OnChangeWorkAnim(Working);  // Before its body has come.
  const Handle<Animator> body = Body("Furnace");
  furnace.BindAnim(body, &parent_);
  EXPECT_EQ(Playing(furnace.OwnParticleParameter), "EF_WorkBench_Furnace001_Fire__01");
  EXPECT_THAT(furnace.OwnParticleParameter->Offset, IsNear(Vector3(0, 0.747f, 0.375f)));
  furnace.OnChangeWorkAnim(Idle);
  EXPECT_EQ(Playing(furnace.OwnParticleParameter), "EF_WorkBench_Furnace001_Fire__02");
  furnace.RemoveAnim(body);
  furnace.BindAnim(Body("Furnace"), &parent_);
  EXPECT_EQ(Playing(furnace.OwnParticleParameter), "EF_WorkBench_Furnace001_Fire__02");
  Step();
  EXPECT_EQ(Use(pot), 7);
  // Fires use OwnParticleParameter, and the request that the clothing bench uses stays empty.
  EXPECT_EQ(cooking.ParticleParameter, nullptr);
}

TEST_F(BenchAnimationTest,
       AWeaponBenchSetWorkingBeforeItsBodyStartsOnceTheBodyComesAndRepeatsEveryTenSeconds) {
  WeaponAnim weapon;
  weapon.OnChangeWorkAnim(Working);
  EXPECT_EQ(weapon.OwnParticleParameter, nullptr);
  const Handle<Animator> body = Body();
  weapon.BindAnim(body, &parent_);
  Step();
  EXPECT_EQ(Use(body), 1);
  // The first shards come with the start, within one step and without the later delay.
  const auto shards = weapon.OwnParticleParameter;
  EXPECT_EQ(Playing(shards), "EF_WorkBench_Weapon001_Shard__01");
  EXPECT_EQ(shards->Duration, 8.7f);

  // The bench is no component, so it has to be updated by hand after each frame.
  const auto tick = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      weapon.OnUpdate();
    }
  };
  // 480 frames are 9.6 s, short of the restart at 10 s.
  tick(480);
  EXPECT_EQ(weapon.OwnParticleParameter, shards);
  tick(30);  // The animation starts again at 10 s, and the shards 0.65 s later.
  EXPECT_TRUE(weapon.WeaponDelayStart);
  EXPECT_EQ(weapon.OwnParticleParameter, shards);
  // This brings the total to 550 frames, or 11 s, past the 10.65 s at which the new shards are
  // due.
  tick(40);
  EXPECT_NE(weapon.OwnParticleParameter, shards);
  EXPECT_EQ(Playing(weapon.OwnParticleParameter), "EF_WorkBench_Weapon001_Shard__01");

  weapon.OnChangeWorkAnim(Idle);
  EXPECT_EQ(Playing(weapon.OwnParticleParameter), "EF_WorkBench_Weapon001_Shard__02");
  // No bench kind belongs to work type 5, and a caller gets a null pointer for it.
  EXPECT_EQ(CreateForWorkType(5), nullptr);
}

}  // namespace
}  // namespace qx
