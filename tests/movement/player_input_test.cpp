/*
 * Feeds the game stick moves, touches, keys, console lines and level scripts, and checks what they
 * do to the player, his movement record and the ground found under him. Input tests put him on the
 * course, inject something, run some frames and only then look, because input takes effect as
 * frames pass. The sampler tests instead move the sampled object by hand and force one update, so
 * that no movement comes between. The last test has no course: a controller makes its own player,
 * who must be waited for.
 */
#include "core/debug/console_commands.h"
#include "core/debug/debug_console.h"
#include "core/debug/frame_rate_overlay.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "movement/ground/sloper.h"
#include "tests/movement/course_test.h"
#include "tests/support/allocations.h"

namespace qx {
namespace {

using PlayerInput = CourseTest;
// The player's controller starts the game by itself here.
class OfflineGame : public EngineTest {
 protected:
  // A fixture is constructed before its SetUp and the test body, so the scripts are quiet by the
  // time either runs.
  OfflineGame() { QuietScripts(); }
};
using GroundSampler = CourseTest;

TEST_F(PlayerInput, TheStickGivesGearsUntilMovementIsForbidden) {
  Put({0, 0, -9});
  // The reference is read after every Run below, so the test counts on the mover keeping one
  // record object and updating it in place.
  const MoveData& record = *Mover().GetCurrentDataRecord();
  input_->JoystickOnMove({-0.6f, 0.8f, 0}, -37, 1, true, ActiveFastMoveReason::Joystick);
  Run(5);
  // Each gear is the size of one part of the stick times 150: 0.8 gives 120 ahead and 0.6 gives 90
  // sideways. Gears have no sign, so the left shows only in the order.
  EXPECT_EQ(std::pair(record.MoveGear(), record.ShiftGear()), std::pair(120u, 90u));
  EXPECT_TRUE(record.HasOrder(ControlEvent::ShiftLeftBegin) && Is(MoveStateType::Run));

  UnitCommonInterface::DisableLocalCharacterMove(true, 1, false);
  Run(5);
  EXPECT_TRUE(record.IsOrderMotionless());
  UnitCommonInterface::DisableLocalCharacterMove(false, 1, false);
  Run(5);
  // The stick was not moved again, so its last position must outlive the ban for the gear to come
  // back.
  EXPECT_EQ(record.MoveGear(), 120);
}

TEST_F(PlayerInput, DragsOnTheRightTurnHimAndKeysChangeHisPose) {
  Put({0, 0, -9});
  Screen::Resize(1920, 1080);
  // The screen is 1920 wide. The first drag stays in the left half, from 300 to 800, and must not
  // turn him; the second runs from 1000 to 1500.
  for (const float start : {300.0f, 1000.0f}) {
    for (int step = 0; step <= 5; ++step) {
      Input::InjectTouch(1, {start + 100 * step, 700 - 50 * step}, true);
      Run(1);
    }
    Input::InjectTouch(1, {start + 500, 450}, false);
    Run(3);
  }
  // Only the second drag counts, at a hundredth of a degree a pixel: 500 across give 5 degrees,
  // and 250 up give -2500 thousandths. Had both counted, the angle would be 10.
  EXPECT_NEAR(input_->GetPlayerAngle(), 5, 0.01f);
  EXPECT_EQ(player_->FacePitch(), -2500);

  // The key goes down and up before a frame runs, so the press must be noticed although the key is
  // no longer held.
  Input::InjectKey(Key::C, true);
  Input::InjectKey(Key::C, false);
  Run(3);
  EXPECT_TRUE(player_->HasState(PoseStateType::Crouch));
}

TEST_F(PlayerInput, TheStatisticsOverlayShowsWhereHeIs) {
  DebugLogConsoleRegister::InitCommand();
  auto& overlay = CreatePersistent<FrameRateOverlay>("overlay");
  Put({1.5f, 0, -9});
  Run(1);
  for (const char* line : {"stats 2", "stats 1"}) {
    DebugConsole::Execute(line);
    Step(1, 0.6);
    Step(1, 0.6);
    const std::string text = overlay.custom_counter.Text();
    // The two patterns stop before the height and resume after it, so the height itself is not
    // compared. The server's x is the client's 1.5 plus 700.
    EXPECT_THAT(text, HasSubstr("Client Pos: 1.5, ")) << line;
    EXPECT_THAT(text, HasSubstr(", -9.0 | Server Pos: 701.5, ")) << line;
  }
  // The earlier commands have filled the counter, so an empty text shows that this one clears it.
  DebugConsole::Execute("stats 3");
  Step(1, 0.6);
  Step(1, 0.6);
  EXPECT_EQ(overlay.custom_counter.Text(), "");
}

TEST_F(PlayerInput, ATeleportTurnsHimForGood) {
  Put({0, 0, -9}, 135);
  Run(10);
  // Ten frames pass without input, so an input angle left at its old value would show here.
  EXPECT_NEAR(input_->GetPlayerAngle(), 135, 0.01f);
}

TEST_F(GroundSampler, TellsAStepFromTheGroundBeforeItWithoutAllocating) {
  using enum GroundDesc::StepType;
  Put({-1, 0, -18});
  Sloper& sampler = *Mover().GetSloper();
  const GroundDesc& ground = sampler.OwnerGroundDesc();
  EXPECT_EQ(ground.GetUniqueStepPlanes().size(), 1);

  sampler.Object().SetPosition({-1, 0.02f, -15.1f});
  EXPECT_EQ(AllocationsIn([&] { sampler.ForceUpdate(); }), 0);
  EXPECT_EQ(ground.GetStepPlane(Foward)->StepBasedSceneObject->Name(), "LowStep");
  EXPECT_NEAR(ground.GetStepPlane(Foward)->Position.y, 0.12f, 1e-3f);
  EXPECT_NEAR(ground.GetStepPlane(Back)->Position.y, 0.02f, 1e-3f);
  EXPECT_THAT(ground.GetStepPlane(Center)->Normal, IsNear(kUp));
  // Several surfaces lie under the centre, and their blend is one more surface, on none of them.
  const std::span<const StepPlane> planes = ground.GetUniqueStepPlanes();
  // Comparing addresses shows that the centre refers to the last entry of the list itself, not to
  // an equal copy.
  EXPECT_EQ(ground.GetStepPlane(Center), &planes.back());
  EXPECT_FALSE(planes.back().StepBasedSceneObject);
}

// On a steep even slope the triangles under the centre lie too far apart in height for one group, so the
// centre is a blend of two groups on the same slope, and must keep its steepness.
TEST_F(GroundSampler, BlendsTheCentreOfASteepSlopeToTheSlopeItself) {
  using enum GroundDesc::StepType;
  Put({-1, 0, -18});
  AddBox({30, 5, 30}, {4, 1, 4}, {45, 0, 0}).Object().SetLayer(GameLayer::LAYER_BUILDING);
  // The physics must learn of the box's place and tilt before the sampler casts against it, since
  // no frame runs in between.
  Physics::SyncTransforms();
  Sloper& sampler = *Mover().GetSloper();
  // The box's top lies 0.5 from its middle along a normal tilted by 45 degrees, which is 0.5 / cos
  // 45 = 0.707 straight up, so the sampler stands on the surface at 5.707.
  sampler.Object().SetPosition({30, 5 + 0.5f * std::sqrt(2.0f), 30});
  sampler.Object().SetEulerAngles({});
  sampler.ForceUpdate();
  const GroundDesc& ground = sampler.OwnerGroundDesc();
  // Without a blend at the centre the angle checks below would prove nothing about blending, so
  // the test ends here.
  ASSERT_EQ(ground.GetStepPlane(Center), &ground.GetUniqueStepPlanes().back());
  EXPECT_NEAR(GameUtil::GetNormalAngleToHori(ground.GetStepPlane(Foward)->Normal), 45, 0.1f);
  EXPECT_NEAR(GameUtil::GetNormalAngleToHori(ground.GetStepPlane(Center)->Normal), 45, 0.1f);
}

// Level scripts ask where a ladder can be climbed, and hand the climb to its controller.
TEST_F(PlayerInput, ScriptsSeeTheLaddersAndWaterfallsOfTheLevel) {
  const Vector3 top = RunScript(R"(
    local ladder = SceneObject.FindInScenes("Ladder"):GetComponent(Ladder)
    assert(ladder:IsValid() and ladder:GetLadderUpDir().y > 0.99 and ladder:GetLadderNormalDir().z < -0.99)
    return ladder:GetTopClimbPos())")
                          .As<Vector3>();
  EXPECT_NEAR(
      top.y - RunScript("return SceneObject.FindInScenes('Ladder').position.y").As<float>(),
      RunScript("return SceneObject.FindInScenes('Ladder'):GetComponent(BoxCollider).size.y / 2").As<float>(),
      1e-4f);
  EXPECT_TRUE(RunScript(R"(
    local off = SceneObject.FindInScenes("Ladder/TopOff"):GetComponent(LadderTakeOff)
    local fall = SceneObject.FindInScenes("Waterfall"):GetComponent(WaterFall)
    return off.Owner:IsValid() and off:GetTakeOffPos().y > 4 and fall.FallType == WaterFall.WaterFallType.Middle
  )"));

  Put({1.1f, 0, 10.6f});
  RunScript(R"(
    local player = UnitManager.Instance:GetLocalPlayer()
    local climber = player:GetController(ControllerType.CT_SyncClimb, true)
    climber:StartToClimb(SceneObject.FindInScenes("Ladder/BottomOn"):GetComponent(LadderTakeOn))
    climber:Climb(ControlDefine.ControlEvent.ClimbUp)
  )");
  RunUntil([&] { return Feet().y > 2; }, 90);
  EXPECT_TRUE(Is(MoveStateType::Climb));
}

TEST_F(OfflineGame, StartsByItselfAndPutsThePlayerWhereHeIsAskedFor) {
  AddFloor().Object().SetLayer(GameLayer::LAYER_TREEAIN);
  auto& input = AddAt<LocalPlayerController>({3, 0, 4});
  input.DefaultModels = {"Figures/Character/Character"};
  // Looked up afresh on each call, because there is no player at first and a kept pointer could
  // outlive him.
  const auto player = [] { return UnitManager::GetLocalPlayerByStatic(); };
  ASSERT_TRUE(StepUntil([&] { return player() && CapsuleOf(*player()); }));

  input.AppearPlayer({-7, 0, 2});
  ASSERT_TRUE(StepUntil([&] { return player() && CapsuleOf(*player()); }));
  Step(10);
  EXPECT_THAT(player()->Position(), IsNear(Vector3(-7, 0, 2), 0.05f));
  input.JoystickOnMove(kUp, 0, 1, false, ActiveFastMoveReason::Joystick);
  Step(50);
  EXPECT_NEAR(player()->Position().z, 2 + 2.5f, 0.3f);
  Input::InjectKey(Key::Space, true);
  float highest = 0;
  for (int frame = 0; frame < 50; ++frame) {
    Step();
    highest = std::max(highest, player()->Position().y);
  }
  // The height of a throw is v² / 2g: with 1.5 and 4 that is 2.25 / 8, about 0.28.
  EXPECT_NEAR(highest, 1.5f * 1.5f / (2 * 4), 0.05f);
}

}  // namespace
}  // namespace qx
