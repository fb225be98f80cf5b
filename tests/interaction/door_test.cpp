/*
 * Turns door leaves through DoorAnimController and DoorAnimComponent and measures the angle they
 * reach. The tests put the leaves under a door object, pass it to Init, and then let
 * PlayDoorAnimation start an operation on its parts or jump to the end of it. Step moves time on,
 * 50 steps to the second. The last test does the same with a door made from a template, whose
 * handle also shows up in the list of interactive points.
 */
#include "interaction/door/door_anim.h"

#include "core/log_subsystem.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "interaction/monitor/interactive_targets.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class Doors : public EngineTest {
 protected:
  Doors() { LogSubsystem::bPrintLogImmediate = true; }
};
using enum DoorOperationAniEnum;

// A leaf that opens inwards to 90 degrees along a straight curve, and outwards to -90.
DoorAnimComponent& Leaf(SceneObject& parent, float seconds) {
  auto& leaf = SceneObject::Create("Leaf", &parent).AddComponent<DoorAnimComponent>();
  // The x and z angles are not zero so that a turn about y can be seen to leave them alone.
  leaf.OriginalRotate = {10, 0, 20};
  leaf.InsideOpenCurve = {Curve::Linear(0, 0, 1, 1), 90, seconds};
  // The curve's value is multiplied by the angle, so closing runs from 1 * 90 down to 0 and ends
  // at rest. No curve is set for CloseDoorExternal, which a later test relies on.
  leaf.InsideCloseCurve = {Curve::Linear(0, 1, 1, 0), 90, seconds};
  leaf.ExternalOpenCurve = {Curve::Linear(0, 0, 1, 1), -90, seconds};
  return leaf;
}

float Yaw(const DoorAnimComponent& leaf) {
  const float yaw = leaf.Object().LocalEulerAngles().y;
  // Brings an angle read as 0 to 360 into -180 to 180: 270 becomes -90.
  return yaw > 180 ? yaw - 360 : yaw;
}

TEST_F(Doors, AFirstOperationStartsAsFarIntoItAsItsLengthExceedsASecond) {
  // From rest the part counts as one second into an operation that just ended.
  const struct {
    float seconds;
    float yaw_after_half_a_second;
  } cases[] = {{1, 45}, {2, 67.5f}, {0.5f, 0}};
  // A leaf of 2 s starts 1 s in and is at 1.5 / 2 of 90, or 67.5, after half a second. One of 0.5
  // s starts half a second before its beginning, so it has only just reached 0.
  for (const auto& [seconds, yaw] : cases) {
    SceneObject& door = SceneObject::Create("Door");
    DoorAnimComponent& leaf = Leaf(door, seconds);
    DoorAnimController controller;
    controller.Init(&door);
    controller.PlayDoorAnimation(OpenDoorInside, false);
    Step(25);
    EXPECT_NEAR(Yaw(leaf), yaw, 0.5f) << seconds;
  }
}

TEST_F(Doors, TurnBackFromWhereTheyStandAndKeepTheirRestAngles) {
  SceneObject& door = SceneObject::Create("Door");
  DoorAnimComponent& leaf = Leaf(door, 1);
  DoorAnimController controller;
  controller.Init(&door);
  controller.PlayDoorAnimation(OpenDoorInside, false);
  Step(25);
  controller.PlayDoorAnimation(CloseDoorInside, false);
  // Half of the opening is done, so the closing takes over at its own halfway point and does not
  // jump to 90 first.
  EXPECT_NEAR(leaf.CurrentProgress, 0.5f, 1e-4f);
  Step(50);
  EXPECT_NEAR(Yaw(leaf), 0, 0.01f);
  EXPECT_FALSE(leaf.IsAnimating());
  EXPECT_NEAR(leaf.Object().LocalEulerAngles().x, 10, 0.01f);
  EXPECT_NEAR(leaf.Object().LocalEulerAngles().z, 20, 0.01f);

  controller.PlayDoorAnimation(CloseDoorInside, false);
  Step(25);
  // One step of a 1 s turn is 90 / 50 = 1.8 degrees, which the tolerance of 2 takes in.
  EXPECT_NEAR(Yaw(leaf), 45, 2) << "the same operation again plays from its start, a step late";
}

TEST_F(Doors, SkipToTheEndAtOnceWhenAskedTo) {
  SceneObject& door = SceneObject::Create("Door");
  DoorAnimComponent& leaf = Leaf(door, 1);
  DoorAnimComponent& wing = Leaf(door, 3);
  DoorAnimController controller;
  controller.Init(&door);
  // The leaves take 1 s and 3 s, but a skip puts both at the end without a step.
  controller.PlayDoorAnimation(OpenDoorExternal, true);
  EXPECT_NEAR(Yaw(leaf), -90, 0.01f);
  EXPECT_NEAR(Yaw(wing), -90, 0.01f);
  EXPECT_FALSE(wing.IsAnimating());

  // None stands for no operation, and skipping to it brings the leaf back to its rest angle.
  controller.PlayDoorAnimation(None, true);
  EXPECT_NEAR(Yaw(leaf), 0, 0.01f);
  controller.Reset();
  controller.PlayDoorAnimation(OpenDoorExternal, true);
  EXPECT_NEAR(Yaw(leaf), 0, 0.01f) << "a reset controller has no parts";
}

TEST_F(Doors, APartWithoutTimeOrCurveStaysAtAFiniteAngle) {
  SceneObject& door = SceneObject::Create("Door");
  // With a length of 0 a plain division of time by length would not be finite. The leaf has to
  // land on the full angle instead.
  DoorAnimComponent& leaf = Leaf(door, 0);
  leaf.CurrentRotateAxis = DoorAnimComponent::DoorRotateAxis::AxisZ;
  leaf.SetTargetRotate(OpenDoorInside, false);
  Step();
  // The result is 90 and not 110: on the turning axis the curve's angle replaces the rest angle of
  // 20.
  EXPECT_NEAR(leaf.Object().LocalEulerAngles().z, 90, 0.01f);

  DoorAnimComponent& wing = Leaf(door, 1);
  // Turned away from rest first, so that the 0 below cannot come from a leaf that never moved.
  wing.SetTargetRotate(45.0f);
  wing.SetTargetRotate(CloseDoorExternal, false);  // It has no curve.
  Step();
  EXPECT_NEAR(Yaw(wing), 0, 0.01f);

  DoorAnimController controller;
  controller.Init(nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("DoorAnimController Init this.RootObj is Null")));
}

TEST_F(Doors, TheHutsDoorSwingsOutwardsAndIsOfferedByItsHandle) {
  SceneObject& door = Catalogue::Require<Template>("Scenes/Outpost/Door.template.json")->Instantiate();
  const auto& points = BuildPieceInteractiveMonitorManager::GetInteractiveInterfaceList();
  ASSERT_EQ(points.Count(), 1);
  auto* handle = dynamic_cast<BuildPieceInteractiveMonitor*>(points.First()->Value.Get());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->InteractiveGetMonitorType(), 3);
  EXPECT_EQ(handle->OwnerRoleID, "hut");

  DoorAnimController controller;
  controller.Init(&door);
  controller.PlayDoorAnimation(OpenDoorExternal, false);
  Step(50);
  // The point lies 1.3 m from the hinge along the leaf's own x, so a quarter turn carries nearly
  // all of that length onto z.
  const Vector3 edge = door.Find("Hinge")->TransformPoint({1.3f, 1, 0});
  EXPECT_LT(edge.z, -1) << "the leaf's free edge stands out in front of the doorway";
}

}  // namespace
}  // namespace qx
