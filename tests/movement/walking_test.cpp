#include <set>

#include "core/game_util.h"
#include "engine/lua/state.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "movement/ground/sloper.h"
#include "render/view/camera_helper.h"
#include "script/lua_loader.h"
#include "tests/movement/course_test.h"
#include "tests/support/allocations.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using enum MoveStateType;
using ::testing::Contains;
using ::testing::Not;

class Walking : public CourseTest {
 protected:
  // Metres covered in one frame, on the level.
  float Pace(int frames) {
    const Vector3 start = Feet();
    Run(frames);
    return Length(Flattened(Feet() - start)) / frames;
  }
  int Speed() const { return PropertyI(*player_, ActPropDef::CurMoveSpeed); }

  // With the sample's rule that whoever walks up to a ladder takes it. The script runs alone, and not in a
  // kernel, whose start would take the sample's road to whatever server answers.
  void WalkOntoLadder() {
    if (!ladders_watched_) {
      const std::optional<std::string> rule = LuaFileLoader::Current().ReadFile("Unit/Ladders");
      ASSERT_TRUE(rule);
      Scripts().Run(*rule).Get("Watch").Call(player_);
      ladders_watched_ = true;
    }
    Hold(kAhead);
    RunUntil([&] { return Is(Climb); });
  }

  void WanderForTenMinutes(int frame_rate);
  void FollowOverStepsAndLedges(const Vector3& camera);

  bool ladders_watched_ = false;
};

TEST_F(Walking, CoversTheSpeedOfALogicFrameAndStopsWhenLetGo) {
  Put({0, 0, -9});
  Hold(kAhead);
  Run(20);
  EXPECT_NEAR(Pace(30), 0.198f, 0.002f);
  EXPECT_TRUE(Is(Foward) && Is(OnGround) && Is(MoveUnif));
  Hold({});
  Run(10);
  EXPECT_EQ(Pace(10), 0);
  EXPECT_TRUE(Is(Idel) && !Is(Foward));
  EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
}

TEST_F(Walking, SlowsUphillHurriesDownhillAndCannotTakeTheSteepSlope) {
  Put({-13.5f, 0, -11});
  Hold(kAhead);
  RunUntil([&] { return Feet().y > 1.2f; });
  EXPECT_NEAR(Speed(), 0.6f * 6000, 5);
  EXPECT_NEAR(Pace(3), 0.6f * 0.198f, 0.015f);

  Put({-13.5f, 2, -4}, 180);
  Hold(kAhead);
  RunUntil([&] { return Feet().y < 0.8f; });
  EXPECT_NEAR(Speed(), 1.25f * 6000, 5);
  RunUntil([&] { return Feet().y < 0.05f; });
  EXPECT_THAT(sent_, Not(Contains(kJumpBegin)));

  Put({-10.5f, 0, -9});
  Hold(kAhead);
  Run(90);
  EXPECT_LT(Feet().y, 0.3f);
}

TEST_F(Walking, StepsAndStairsStartNoFallButALedgeDoes) {
  Put({-1, 0, -17});
  Hold(kAhead);
  RunUntil([&] { return Feet().y > 0.1f; });
  RunUntil([&] { return Feet().z > -9; });
  EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
  EXPECT_THAT(sent_, Not(Contains(kJumpBegin)));

  Put({-7.5f, 2, -4}, 180);
  Hold(kAhead);
  EXPECT_LT(RunUntil([&] { return Feet().z < -11; }), 50);
  Turn(0);
  EXPECT_LT(RunUntil([&] { return Feet().z > -4; }), 60);
  EXPECT_NEAR(Feet().y, 2.02f, 0.005f);
  EXPECT_THAT(sent_, Not(Contains(kJumpBegin)));

  RunUntil([&] { return Is(MoveStateType::Jump); });
  EXPECT_GT(Feet().y, 1);
  RunUntil([&] { return !Is(MoveStateType::Jump); });
  EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
}

TEST_F(Walking, AJumpIsAnnouncedAndItsLandingLocksMovementBriefly) {
  Put({0, 0, -9});
  Hold(kAhead);
  Run(10);
  float highest = 0;
  each_frame_ = [&] { highest = std::max(highest, Feet().y); };
  Jump();
  RunUntil([&] { return Is(LandOnGroundLock); });
  EXPECT_NEAR(highest, 0.82f, 0.08f);
  std::erase(sent_, kUnitSync);
  EXPECT_THAT(sent_, ElementsAre(kJumpBegin, kJumpEnd));

  Run(4);
  EXPECT_EQ(Speed(), 0);
  EXPECT_NEAR(4 + RunUntil([&] { return !Is(LandOnGroundLock); }), 9, 1);
  Run(4);
  EXPECT_EQ(Speed(), 6000);
}

// Turning back, he has passed the record that his logic makes, which will come back to him. Jumping then, he
// rises with his record from the first frame: his jump does not wait on the ground for the logic and then
// leap to catch it up, which took him higher than the jump goes.
TEST_F(Walking, AJumpAsHeTurnsBackRisesAtOnceAndNoHigherThanItsRecord) {
  Put({0, 0, -9});
  Hold(kAhead);
  Run(20);
  Turn(180);
  Jump();
  Run(1);
  EXPECT_GT(Feet().y, 0.15f);
  float highest = 0, highest_record = 0;
  each_frame_ = [&] {
    highest = std::max(highest, Feet().y);
    highest_record = std::max(highest_record, ToClient(Mover().GetCurrentDataRecord()->Pos).y);
  };
  RunUntil([&] { return !Is(MoveStateType::Jump); }, 30);
  EXPECT_NEAR(highest_record, 0.82f, 0.02f);
  EXPECT_LT(highest, highest_record + 0.1f);
  EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
}

TEST_F(Walking, SlidesAlongAWallAndRestsInItsCorner) {
  Put({6, 0, -13}, 60);
  Hold(kAhead);
  RunUntil([&] { return Feet().z > -12.35f; });
  Run(5);
  EXPECT_NEAR(Pace(20), 0.198f * std::sin(60 * kDegreesToRadians), 0.02f);
  Run(60);
  EXPECT_THAT(Feet(), IsNear(Vector3(16.08f, 0.02f, -12.32f), 0.08f));
  EXPECT_LT(Pace(1) + Pace(1), 0.002f);

  // Blocked, he shows the way that he is told to go, and not both.
  Turn(0);
  Hold({1, 0});
  Run(20);
  EXPECT_TRUE(Is(ShiftRight) && !Is(ShiftLeft));
}

TEST_F(Walking, WadesInShallowWaterAndSwimsInDeep) {
  Put({-12, 0, 0});
  Hold(kAhead);
  RunUntil([&] { return Feet().z > 8; });
  EXPECT_TRUE(Is(InWater) && !Is(Swiming));
  EXPECT_NEAR(PropertyI(*player_, ActPropDef::WaterDepth), 700, 30);

  Put({5, 0, -10});
  Hold(kAhead);
  RunUntil([&] { return Feet().z > 2; });
  EXPECT_TRUE(Is(Swiming));
  EXPECT_NEAR(Feet().y, 1.52f - 1.2f, 0.01f);
  EXPECT_NEAR(Pace(30), 1.8f * 0.033f, 0.002f);

  Turn(180);
  RunUntil([&] { return Feet().z < -5; });
  EXPECT_FALSE(Is(Swiming) || Is(InWater));
}

TEST_F(Walking, AWaterfallCarriesHimDown) {
  Put({3, 4.6f, 14}, 90);
  Hold(kAhead);
  RunUntil([&] { return Is(Swiming) && Feet().x > 8; });
  Turn(180);
  RunUntil([&] { return PropertyI(*player_, ActPropDef::WaterFallSpeed) > 0; });
  Hold({});
  Run(90);
  EXPECT_LT(Feet().z, 7);
  EXPECT_NEAR(Feet().y, 1.52f - 1.2f, 0.02f);
  EXPECT_TRUE(Is(Swiming));
}

// The falling water holds him 1.1 times the swimming depth under its face all the way down, and what lies on
// the chute's floor under him does not lift him.
TEST_F(Walking, AWaterfallHoldsHimAtOneDepthUnderItsFace) {
  AddBox({8, 1.5f, 9.4f}, {3, 0.6f, 1}, {-30, 0, 0});  // A stone halfway down, 0.3 high.
  Put({8, 3.3f, 13}, 180);
  Hold(kAhead);
  RunUntil([&] { return PropertyI(*player_, ActPropDef::WaterFallSpeed) > 0; });
  Hold({});
  int frames = 0;
  while (PropertyI(*player_, ActPropDef::WaterFallSpeed) > 0 && frames++ < 60) {
    const auto face =
        Physics::Raycast({Feet() + kUp * 5.0f, kDown}, 10, MaskOf(GameLayer::LAYER_WATER), Triggers::Ignore);
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->point.y - Feet().y, 1.32f, 0.01f) << fmt::format("at {}", Feet());
    Run(1);
  }
  EXPECT_LT(Feet().z, 7);
  EXPECT_TRUE(Is(Swiming));
}

TEST_F(Walking, ClimbsALadderBothWaysAndDropsOffItByJumping) {
  Put({1.1f, 0, 10.6f});
  each_frame_ = [&] {
    ASSERT_LT(Distance(XZ(Feet()), Vector2(1, 12)), 1.6f) << "he must not visit older places";
  };
  WalkOntoLadder();
  RunUntil([&] { return !Is(Climb); });
  Hold({});
  Run(10);
  EXPECT_NEAR(Feet().y, 4.62f, 0.01f);

  Put({1, 4.6f, 13.2f}, 180);
  WalkOntoLadder();
  Hold(-kAhead);
  RunUntil([&] { return Feet().y < 2.5f; });
  Hold({});
  Run(20);
  EXPECT_THAT(player_->Direction(), IsNear(kForward, 0.01f));
  EXPECT_LT(Pace(5), 0.001f);

  Jump();
  RunUntil([&] { return Is(MoveStateType::Jump); });
  EXPECT_FALSE(Is(Climb));
  RunUntil([&] { return !Is(MoveStateType::Jump); });
  EXPECT_THAT(Feet(), IsNear(Vector3(1, 0.02f, 11.2f), 0.1f));
  EXPECT_FALSE(Is(ClimbTakingOff));
}

TEST_F(Walking, IsTakenOffTheLadderWhenTheServerPutsHimElsewhere) {
  Put({1.1f, 0, 10.6f});
  WalkOntoLadder();
  RunUntil([&] { return Feet().y > 2.5f; });
  Hold({});
  player_->UpdatePosition(ToServer({0, 0, -9}));
  Run(30);
  EXPECT_FALSE(Is(Climb));
  EXPECT_THAT(Feet(), IsNear(Vector3(0, 0.02f, -9), 0.01f));
  EXPECT_TRUE(Mover().GetCurrentDataRecord()->IsOrderMotionless());
  Hold(kAhead);
  Run(10);
  EXPECT_NEAR(Pace(30), 0.198f, 0.002f);
}

TEST_F(Walking, PutOnTheGroundInMidFallHeLandsThereAndWalksOn) {
  Put({0, 60, -9});
  Run(30);
  ASSERT_LT(Feet().y, 55);
  ASSERT_GT(Mover().GetCurrentDataRecord()->FallSpeed, 15000) << "falling fast";
  // As the world does once the ground under a new place has loaded: he keeps his fall, and meets the ground.
  player_->UpdatePosition(ToServer({0, 0.1f, -18}));
  Run(30);
  EXPECT_THAT(Feet(), IsNear(Vector3(0, 0.02f, -18), 0.01f));
  EXPECT_FALSE(Is(MoveStateType::Jump));
  Hold(kAhead);
  Run(20);
  EXPECT_NEAR(Pace(30), 0.198f, 0.002f);
  EXPECT_NEAR(Feet().y, 0.02f, 0.005f);
}

TEST_F(Walking, TakesASecondToGetOnALadderFromEitherEndWhenNotSetDirectly) {
  Scenes::Find("_GameManager_")->GetComponent<GameManager>()->ClimbDirectly = false;
  // At 33 milliseconds a logic frame, 30 frames reach 990 and the 31st ends it. Passing the end where he got
  // on does not take him off again.
  Put({1.1f, 0, 10.6f});
  WalkOntoLadder();
  EXPECT_NEAR(RunUntil([&] { return !Is(ClimbTakingOn); }, 60), 31, 1);
  RunUntil([&] { return !Is(Climb); });
  EXPECT_NEAR(Feet().y, 4.62f, 0.01f);

  Put({1, 4.6f, 13.2f}, 180);
  WalkOntoLadder();
  EXPECT_NEAR(RunUntil([&] { return !Is(ClimbTakingOn); }, 60), 31, 1);
  Hold(-kAhead);
  RunUntil([&] { return Feet().y < 2.5f; });
  EXPECT_TRUE(Is(Climb));
}

TEST_F(Walking, AnotherClientReplaysTheRouteFromHisSamples) {
  Put({-7.5f, 0, -13});
  twin_ = &AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, Feet());
  Run(100);
  float furthest = 0, longest_step = 0;
  each_frame_ = [&, last = FeetOf(*twin_)]() mutable {
    furthest = std::max(furthest, Distance(FeetOf(*twin_), Feet()));
    longest_step = std::max(longest_step, Distance(FeetOf(*twin_), std::exchange(last, FeetOf(*twin_))));
  };
  const auto go = [&](float heading, const std::function<bool()>& until) {
    Turn(heading);
    Hold(kAhead);
    RunUntil(until);
  };
  const auto expect_together = [&] {
    Hold({});
    Run(60);
    EXPECT_THAT(FeetOf(*twin_), IsNear(Feet(), 0.3f));
  };

  go(0, [&] { return Feet().z > 0.5f; });  // Up the stairs and off the ledge.
  go(90, [&] { return Feet().x > -4; });
  Jump();
  RunUntil([&] { return twin_->HasState(MoveStateType::Jump); }, 10);
  go(90, [&] { return Feet().x > 0.7f; });
  go(0, [&] { return Feet().z > 10; });
  expect_together();
  EXPECT_LT(longest_step, 0.7f);

  WalkOntoLadder();
  RunUntil([&] { return twin_->HasState(Climb) && FeetOf(*twin_).y > 2; });
  RunUntil([&] { return !Is(Climb); });
  expect_together();
  go(80, [&] { return Feet().x > 8; });
  expect_together();
  EXPECT_TRUE(twin_->HasState(Swiming));
  go(180, [&] { return Feet().z < 3; });
  expect_together();
  EXPECT_LT(furthest, 6);
}

// Another client followed over stairs and a ledge from where the camera stands. Near or far, seen or not, he
// feels the ground wherever he goes, and scripts see what he stands on in every frame.
void Walking::FollowOverStepsAndLedges(const Vector3& camera) {
  Put({-7.5f, 0, -13});
  twin_ = &AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, Feet());
  each_frame_ = [&] { CameraHelper::CameraPosition = camera; };
  Run(100);
  const SceneObject& model = *twin_->MainObj();
  const Sloper& sampler = *model.GetComponent<Sloper>();
  int frames_on_other_ground = 0;
  std::set<const SceneObject*> grounds;
  each_frame_ = [&] {
    CameraHelper::CameraPosition = camera;
    RaycastHit hit;
    const bool found = GameUtil::GetPlayerSampleStandHitResult(model.Position(), MaskOf(model.Layer()), 0,
                                                               sampler.DetectUpOffset, 100, hit, false);
    const SceneObject* below = found && hit.collider ? &hit.collider->Object() : nullptr;
    grounds.insert(below);
    if (twin_->GetCurrentStayObject().Get() != below) ++frames_on_other_ground;
  };
  const auto go = [&](float heading, const std::function<bool()>& until) {
    Turn(heading);
    Hold(kAhead);
    RunUntil(until);
  };
  go(0, [&] { return Feet().z > 0.5f; });  // Up the stairs and off the ledge.
  go(90, [&] { return Feet().x > 0.7f; });
  go(0, [&] { return Feet().z > 10; });
  Hold({});
  Run(60);
  EXPECT_THAT(FeetOf(*twin_), IsNear(Feet(), 0.3f));
  EXPECT_GT(grounds.size(), 1u);
  EXPECT_EQ(frames_on_other_ground, 0);
}

TEST_F(Walking, AnotherClientOutOfSightKeepsToTheRouteOverStepsAndLedges) {
  FollowOverStepsAndLedges({0, 0, 500});
  EXPECT_TRUE(twin_->IsOutOfSight());
}

TEST_F(Walking, AnotherClientFarOffFeelsTheGroundInEveryFrame) {
  FollowOverStepsAndLedges({0, 75, 0});
  EXPECT_EQ(twin_->GetUnitVisual()->ViewLOD(), EViewLOD::LOD2);
}

TEST_F(Walking, ARecordThatIsFarOffIsCaughtUpWithoutASnap) {
  Put({0, 0, -9});
  twin_ = &AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, Feet());
  Run(100);
  float longest_step = 0;
  each_frame_ = [&, last = FeetOf(*twin_)]() mutable {
    longest_step = std::max(longest_step, Distance(FeetOf(*twin_), std::exchange(last, FeetOf(*twin_))));
  };
  Put({2, 0, -9});
  Run(60);
  EXPECT_THAT(FeetOf(*twin_), IsNear(Feet(), 0.3f));
  EXPECT_LT(longest_step, 1);
}

// A client that runs far ahead of this one, or a network that holds his samples back, can bring another
// player's whole walk in two frames, and his samples at rest after it. His character, far behind them all,
// catches up with where he stopped within a second, moving in every frame until it is there, and stays there.
TEST_F(Walking, AnotherClientWhoseWholeWalkComesAtOnceCatchesUpWithItsEnd) {
  constexpr int kSampleFrames = 9;  // 0.3 s, as a client sends them while he walks.
  constexpr float kStride = 0.2f;   // Metres a frame, his top speed.
  const Vector3 start(12, 0, 20), end = start + kForward * (kStride * 54);
  UnitBase& other = AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, start);
  const auto send = [&](const Vector3& feet, ControlEvent order) {
    MoveData sample;
    sample.Init(ToServer(feet), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    sample.AddOrder(order, 100);
    UnitSyncData data;
    sample.FillUnitSyncData(sample, data, false);
    other.GetController<UnitSyncController>()->OnReceiveUnitData(data);
  };
  send(start, ControlEvent::ForwardEnd);
  Run(60);

  for (int frame = 0; frame < 2 * kSampleFrames; frame += kSampleFrames)
    send(start + kForward * (kStride * static_cast<float>(frame)), ControlEvent::ForwardBegin);
  Run(1);
  for (int frame = 2 * kSampleFrames; frame < 54; frame += kSampleFrames)
    send(start + kForward * (kStride * static_cast<float>(frame)), ControlEvent::ForwardBegin);
  send(end, ControlEvent::ForwardEnd);
  int frames = 1, still_frames = 0;
  for (Vector3 last = FeetOf(other); Distance(FeetOf(other), end) > 0.3f && frames < 90; ++frames) {
    if (frames <= 3) send(end, ControlEvent::ForwardEnd);  // At rest, in full, as a client sends it then.
    Run(1);
    still_frames += Distance(FeetOf(other), std::exchange(last, FeetOf(other))) < 0.01f;
  }
  EXPECT_LE(frames, 30);
  EXPECT_EQ(still_frames, 0);
  Run(30);
  EXPECT_THAT(FeetOf(other), IsNear(end, 0.3f));
}

// A monster that walks into another player's character shoves him back and aside, so that he falls behind the
// records of his walk. Whichever way it shoved him, he catches up with them once it has gone.
TEST_F(Walking, AnotherClientShovedByAMonsterCatchesUpWithHisRecords) {
  constexpr int kSampleFrames = 9;  // 0.3 s, as a client sends them while he walks.
  constexpr float kStride = 0.2f;   // Metres a frame, his top speed.
  constexpr int kShoveFrame = 35;   // Just before his next record comes.
  constexpr float kOverlap = 0.1f;  // Metres of the monster's capsule inside his.
  uint64_t id = 10;
  for (int bearing = 20; bearing <= 60; bearing += 2) {  // Degrees to the left of his way.
    const Vector3 start(12 + 2.5f * static_cast<float>(id - 10), 0, 20);
    UnitBase& other = AddCharacter(fmt::format("other{}", id), id, UnitTypeDefine::RemoteCharacter, start);
    ++id;
    const auto send = [&](const Vector3& feet, ControlEvent order) {
      MoveData sample;
      sample.Init(ToServer(feet), 0, 0, 0, 0, 0, 0, 0, 0, 0);
      sample.AddOrder(order, 100);
      UnitSyncData data;
      sample.FillUnitSyncData(sample, data, false);
      other.GetController<UnitSyncController>()->OnReceiveUnitData(data);
    };
    send(start, ControlEvent::ForwardEnd);
    Run(60);

    Handle<CapsuleCollider> monster;
    Vector3 sender;
    for (int frame = 0; frame < 50; ++frame) {
      sender = start + kForward * (kStride * static_cast<float>(frame));
      if (frame % kSampleFrames == 0) send(sender, ControlEvent::ForwardBegin);
      if (frame == kShoveFrame) {
        const float reach = CapsuleOf(other)->Radius() + 0.4f - kOverlap;
        const Vector3 towards = GameUtil::GetAngleVector(-static_cast<float>(bearing));
        monster = &AddAt<CapsuleCollider>(FeetOf(other) + towards * reach, GameLayer::LAYER_ACTOR);
        monster->SetRadius(0.4f);
        monster->SetHeight(1.6f);
        monster->SetCenter({0, 0.8f, 0});
      } else if (monster) {
        monster->Object().Destroy();
      }
      Run(1);
    }
    send(sender, ControlEvent::ForwardEnd);
    Run(90);
    EXPECT_THAT(FeetOf(other), IsNear(sender, 0.3f)) << "shoved from " << bearing << " degrees to the left";
  }
}

TEST_F(Walking, AModelWithoutAGroundSamplerStaysOnTheGround) {
  twin_ = &AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, Feet());
  twin_->MainObj()->GetComponent<Sloper>()->Destroy();
  Run(200);
  EXPECT_NEAR(FeetOf(*twin_).y, 0, 0.05f);
  EXPECT_NEAR(twin_->GetController<CommonMoveController>()->GetCurrentDataRecord()->Pos.y, 0, 0.2f);
}

TEST_F(Walking, SendingHisStateAllocatesNothingOnceWarm) {
  Hold(kAhead);
  uint64_t allocations = 0;
  for (int frame = 0; frame < 120; ++frame) {
    UnitSyncController::s_bUseSync = false;
    Run(1);
    if (frame == 60) sent_.clear();
    UnitSyncController::s_bUseSync = true;
    const uint64_t made = AllocationsIn([] { UnitManager::Instance().LateUpdate(33); });
    if (frame >= 60) allocations += made;
  }
  EXPECT_THAT(sent_, Contains(kUnitSync));
  EXPECT_EQ(allocations, 0u);
}

TEST_F(Walking, NonsenseFromTheWireMovesNothing) {
  UnitBase& other = AddCharacter("other", 2, UnitTypeDefine::RemoteCharacter, {3, 0, -18});
  UnitSyncData data;
  MoveData::FillPosToSyncData(*data.mutable_movedata(), ToServer({9, 0, -18}));
  data.mutable_movedata()->set_m_iorder(0x19);
  data.mutable_climbdata()->set_m_idirandorder(0xFFFF0000);
  for (int i = 0; i < 30; ++i) {
    other.GetController<UnitSyncController>()->OnReceiveUnitData(data);
    Run(1);
  }
  EXPECT_THAT(FeetOf(other), IsNear(Vector3(3, 0, -18), 0.05f));
}

void Walking::WanderForTenMinutes(int frame_rate) {
  UseFrameRate(frame_rate);
  each_frame_ = [&] {
    const Vector3 feet = Feet();
    ASSERT_TRUE(IsFinite(Mover().GetCurrentDataRecord()->Pos));
    ASSERT_GT(feet.y, -0.05f) << fmt::format("under the ground at {}", feet);
    std::array<Handle<Collider>, 1> inside;
    ASSERT_EQ(Physics::OverlapCapsule({feet + kUp * 0.5f, feet + kUp * 1.5f, 0.15f}, inside, SceneryLayers(),
                                      Triggers::Ignore),
              0)
        << fmt::format("inside {} at {}", inside[0]->Object().Name(), feet);
  };
  const Vector3 starts[] = {{-12, 0, -10}, {-10, 2, -4},  {14, 0, -14},  {-12, 0.02f, 8},
                            {8, 0.3f, 4},  {2, 4.6f, 14}, {8, 3.3f, 13}, {3, 0, 9}};
  Random random(frame_rate);
  for (int round = 0; round < 40 && !HasFailure(); ++round) {
    Put(starts[round % std::size(starts)]);
    const Vector3 start = Feet();
    for (int frames = 0; frames < 15 * frame_rate && !HasFailure();) {
      if (random.Value() < 0.6f)
        Hold(random.Value() < 0.1f ? Vector2() : random.InsideUnitCircle() + kAhead * 0.5f);
      if (random.Value() < 0.25f) Jump();
      if (random.Value() < 0.4f)
        Turn(Distance(Feet(), start) > 5 ? GameUtil::GetLineAngle(Feet(), start)
                                         : random.Range(0.0f, 360.0f));
      const int span = random.Range(1, frame_rate / 2);
      Run(span);
      frames += span;
    }

    // Wherever he is, he comes to rest, and there is a way out.
    Hold({});
    RunUntil([&] { return !Is(MoveStateType::Jump) && !Is(LandOnGroundLock); }, 3 * frame_rate);
    const Vector3 end = Feet();
    for (int way = 0; way < 4 && Distance(Feet(), end) < 0.5f; ++way) {
      Turn(90 * way);
      Hold(kAhead);
      Run(frame_rate);
    }
    EXPECT_GE(Distance(Feet(), end), 0.5f) << fmt::format("stuck at {}", end);
  }
}

TEST_F(Walking, SurvivesRandomInputAt30FramesASecond) { WanderForTenMinutes(30); }
TEST_F(Walking, SurvivesRandomInputAt60FramesASecond) { WanderForTenMinutes(60); }

}  // namespace
}  // namespace qx
