/*
 * Opens and closes a box unit through BoxUnitComponent and reads the effect off the animator of
 * the unit's main object. A test creates a WorldUnit, adds the Box component and loads the model,
 * then calls OpenBox or CloseBox and steps before it looks. The effect shows as animator
 * parameters or, on the sample chest, as the current state and the pose of the lid.
 */
#include "interaction/box/box_unit_component.h"

#include "engine/animation/animator.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

using Boxes = UnitsTest;

// The single state has no transitions; the chart is there to declare the parameters, whose names
// must match the strings read back below, spelling included.
Ref<StateChart> ContainerChart() {
  auto chart = MakeAsset<StateChart>();
  chart->parameters = {{"Bodystatetrig", ParameterType::Bool},
                       {"Bodystate", ParameterType::Int},
                       {"containor_state", ParameterType::Int}};
  chart->layers.push_back({.name = "Base", .states = {{.name = "Shut"}}});
  chart->OnLoaded();
  return chart;
}

TEST_F(Boxes, OpenAndCloseOnTheirModelsAnimatorOnceItIsThere) {
  WorldUnit& chest = Create<WorldUnit>(1, Model(kBoar));
  auto* box = dynamic_cast<BoxUnitComponent*>(chest.AddUnitComponent(WorldUnitComponentType::Box));
  ASSERT_NE(box, nullptr);
  box->OpenBox(false);  // Before the model has loaded.
  Load(chest);
  Step();
  const Handle<Animator> animator = chest.MainObj()->GetComponent<Animator>();
  // OpenBox(false) gives 3, so the call made before the load was not lost.
  EXPECT_EQ(animator->GetInteger("Bodystate"), 3);

  animator->SetController(ContainerChart());
  // The rows run in order on one box. OpenBox(true) gives Bodystate 2 and OpenBox(false) gives 3,
  // while containor_state is 1 after an opening and 2 after a closing.
  const struct {
    std::function<void()> call;
    int body_state, container_state;
  } cases[] = {{[&] { box->OpenBox(true); }, 2, 1},
               {[&] { box->CloseBox(); }, 2, 2},
               {[&] { box->OpenBox(false); }, 3, 1}};
  for (const auto& [call, body_state, container_state] : cases) {
    call();
    Step();
    EXPECT_EQ(animator->GetInteger("Bodystate"), body_state);
    EXPECT_EQ(animator->GetInteger("containor_state"), container_state);
  }
}

TEST_F(Boxes, WithoutAnAnimatorDoNothing) {
  WorldUnit& logs = Create<WorldUnit>(1, Model(kLogs));
  auto* box = static_cast<BoxUnitComponent*>(logs.AddUnitComponent(WorldUnitComponentType::Box));
  Load(logs);
  box->OpenBox(true);
  box->CloseBox();
  Step();
  const auto* visual = dynamic_cast<BoxUnitComponentVisual*>(box->ComponentVisual());
  ASSERT_NE(visual, nullptr);
  // The visual exists but holds no animator, so both calls above had nothing to drive and had to
  // return quietly.
  EXPECT_EQ(visual->AnimationController, nullptr);
}

TEST_F(Boxes, TheSampleChestLiftsItsLidAndLowersItAgain) {
  WorldUnit& chest = Create<WorldUnit>(1, Model("Items/Chest"));
  auto* box = static_cast<BoxUnitComponent*>(chest.AddUnitComponent(WorldUnitComponentType::Box));
  Load(chest);
  const Handle<Animator> animator = chest.MainObj()->GetComponent<Animator>();
  animator->culling = Animator::Culling::AlwaysAnimate;  // No camera looks at it.
  box->OpenBox(false);
  Step(40);
  EXPECT_TRUE(animator->CurrentState(0).IsName("Base.Open"));
  const Handle<SceneObject> lid = chest.MainObj()->Find("Root/Lid");
  ASSERT_TRUE(lid);
  // A y above 0.9 puts the lid's front within about 26 degrees of straight up; the 0.99 after
  // closing allows about 8 degrees off level.
  EXPECT_GT(lid->Forward().y, 0.9f) << "its front points up";

  box->CloseBox();
  Step(40);
  EXPECT_TRUE(animator->CurrentState(0).IsName("Base.Shut"));
  EXPECT_GT(lid->Forward().z, 0.99f);
}

}  // namespace
}  // namespace qx
