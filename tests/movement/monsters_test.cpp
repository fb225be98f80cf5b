/*
 * Sends monsters the server's target-move orders on the course and checks their place, facing and
 * reported speed as frames go by. A test adds a boar, builds an order as a protocol message and
 * hands it to the message processor, and Run then steps 30 frames a second. Orders give speeds and
 * headings in thousandths, so 2000 is 2 metres a second, or about 0.067 a frame; the frame counts
 * and tolerances follow from that. The last tests leave orders aside and check aiming, a player
 * landing on a boar, and lying down.
 */
#include "movement/target/target_move_controller.h"
#include "net/message_processor.h"
#include "tests/movement/course_test.h"
#include "tests/support/allocations.h"
#include "units/sync/aim_sync.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

class Monsters : public CourseTest {
 protected:
  static constexpr uint64_t kBoar = 9;

  // The heading is in degrees here, unlike in orders. The body may take some frames to load, so
  // this steps until it is there and then calls InitCharacter.
  UnitBase& AddBoar(const Vector3& place, float heading = 0, uint64_t id = kBoar) {
    CreateUnitModelInfoCollection models;
    models.Add("Figures/Boar/Boar", "", true);
    UnitBase& boar =
        *UnitManager::Instance().CreateUnit(fmt::format("boar{}", id), id, UnitTypeDefine::WorldUnit,
                                            ToServer(place), {0, heading, 0}, 0, &models);
    boar.InitStateMap();
    boar.StartLoadVisual();
    SetProperty(boar, ActPropDef::MaxMoveSpeed, 2000);
    EXPECT_TRUE(StepUntil([&] { return boar.MainObj() != nullptr; }, 0));
    boar.GetUnitVisual()->InitCharacter();
    return boar;
  }

  // A heading of -1 leaves that heading open. The start of the walk goes into terminal_pos and its
  // end into target_pos, both in server coordinates.
  static ProtoMapLogic::TsmTargetmove OrderMessage(uint64_t id, const Vector3& from, const Vector3& to,
                                                   int final_heading = -1, int first_heading = -1,
                                                   int heading = -1) {
    ProtoMapLogic::TsmTargetmove message;
    message.set_object_id(id);
    ProtoMapLogic::TargetMoveData& move = *message.mutable_object_movedata();
    for (const auto& [field, place] : {std::pair(move.mutable_terminal_pos(), ToServer(from)),
                                       {move.mutable_target_pos(), ToServer(to)}}) {
      field->set_x(place.x);
      field->set_y(place.y);
      field->set_z(place.z);
    }
    move.set_m_istartangle(heading);
    move.set_m_istartfitangle(first_heading);
    move.set_m_itargetfitangle(final_heading);
    move.set_m_irotspeed(180000);
    move.set_m_imultygear(100);
    move.set_m_imovespeed(2000);
    return message;
  }
  // Goes straight to the processor and not through the gateway, so no network traffic lies between
  // an order and its handling.
  static void Send(const ProtoMapLogic::TsmTargetmove& message) {
    MessageProcessor::Instance().ProcessorMsg(kMapLogic, 3, {}, &message);
  }
  static void Order(uint64_t id, const Vector3& from, const Vector3& to, int final_heading = -1,
                    int first_heading = -1, int heading = -1) {
    Send(OrderMessage(id, from, to, final_heading, first_heading, heading));
  }
};

TEST_F(Monsters, FollowTheGroundToTheirTargetOnTimeAndTurnThere) {
  UnitBase& boar = AddBoar({-16.5f, 0, -15});
  Order(kBoar, {-16.5f, 0, -15}, {-16.5f, 2, -5}, 90000);
  each_frame_ = [&] {
    const Vector3 feet = FeetOf(boar);
    // The ramp climbs at 14 degrees from about z = -14 to its top of 2 at z = -6. At z = -10 this
    // gives 2 - 4 * 0.249, or about 1.
    ASSERT_NEAR(feet.y, Clamp(2 + (feet.z + 6) * std::tan(14 * kDegreesToRadians), 0, 2), 0.01f);
  };
  EXPECT_NEAR(RunUntil([&] { return FeetOf(boar).z > -5.1f; }), 150, 5);
  EXPECT_EQ(PropertyI(boar, ActPropDef::CurMoveSpeed), 2000);
  // One second is enough for the last 0.1 m and for a quarter turn, which takes half a second at
  // 180 degrees a second.
  Run(30);
  EXPECT_THAT(boar.Direction(), IsNear(kRight, 0.01f));
  EXPECT_EQ(PropertyI(boar, ActPropDef::CurMoveSpeed), 0);
}

// The unit keeps a note of which controllers to step: it must follow every switch, and a controller that
// comes from the pool.
TEST_F(Monsters, StandWhileTheirWalkIsSwitchedOffAndWalkOnOnceItIsOn) {
  UnitBase& boar = AddBoar({0, 0, -8});
  Order(kBoar, {0, 0, -8}, {0, 0, 2});
  Run(10);
  auto& walk = *boar.GetController<TargetMoveController>();
  walk.SetActive(false);
  const Vector3 stopped = FeetOf(boar);
  Run(10);
  EXPECT_THAT(FeetOf(boar), IsNear(stopped));
  // No new order is sent: the walk resumes the one it was given.
  walk.SetActive(true);
  Run(10);
  EXPECT_GT(FeetOf(boar).z, stopped.z + 0.2f);

  boar.RemoveController(ControllerType::CT_SyncTargetMove);
  ASSERT_TRUE(boar.AddController(ControllerType::CT_SyncTargetMove));
  const Vector3 anew = FeetOf(boar);
  // The old target lay straight ahead, so a gain in x can come from this order alone.
  Order(kBoar, ToClient(boar.Position()), {5, 0, anew.z});
  Run(20);
  EXPECT_GT(FeetOf(boar).x, anew.x + 0.2f);
}

TEST_F(Monsters, TurnBeforeTheyWalkAndRestOnceThere) {
  UnitBase& boar = AddBoar({0, 0, -8});
  Order(kBoar, {0, 0, -8}, {4, 0, -8}, -1, 90000, 0);
  // 0.4 seconds, still within the half second of turning, so the boar must not have moved.
  Run(12);
  EXPECT_THAT(FeetOf(boar), IsNear(Vector3(0, 0, -8)));
  // The speed is set while the boar is still turning, so a speed of 0 below means that it has
  // arrived, not that it has yet to start.
  EXPECT_EQ(PropertyI(boar, ActPropDef::CurMoveSpeed), 2000);
  // Half a second to turn at 180 degrees a second, and two to walk.
  RunUntil([&] { return PropertyI(boar, ActPropDef::CurMoveSpeed) == 0; }, 90);
  EXPECT_THAT(FeetOf(boar), IsNear(Vector3(4, 0, -8), 0.1f));
  EXPECT_THAT(boar.Direction(), IsNear(kRight, 0.01f));
}

TEST_F(Monsters, WalkToTheStartOfAnOrderThatBeginsElsewhere) {
  UnitBase& boar = AddBoar({0, 0, -8});
  Order(kBoar, {1, 0, -8}, {1, 0, -6});
  // Rules out a jump to the order's start, which is 1 m away: a walking boar covers about 0.067 m
  // a frame.
  each_frame_ = [&, last = FeetOf(boar)]() mutable {
    ASSERT_LT(Distance(FeetOf(boar), std::exchange(last, FeetOf(boar))), 0.25f);
  };
  RunUntil([&] { return FeetOf(boar).x > 0.8f; });
  // It is still on its first line here, so it goes to the start before heading for the target.
  EXPECT_NEAR(FeetOf(boar).z, -8, 0.01f);
  Run(45);
  EXPECT_THAT(FeetOf(boar), IsNear(Vector3(1, 0, -6), 0.11f));
}

TEST_F(Monsters, AHerdThatIsOrderedOffAllAtOnceFindsItsRecordsReady) {
  constexpr int kHerd = 6;
  const auto home = [](int n) { return Vector3(3.0f * static_cast<float>(n), 0, -8); };
  for (int n = 0; n < kHerd; ++n) AddBoar(home(n), 0, kBoar + n);
  // Out and back one at a time first, so that nothing but the crowd of orders is new at the end.
  for (const bool out : {true, false}) {
    for (int n = 0; n < kHerd; ++n) {
      Order(kBoar + n, out ? home(n) : home(n) + kRight, out ? home(n) + kRight : home(n));
      Run(60);
    }
  }
  // The messages are built before the count begins, so that what they allocate themselves is left
  // out of it.
  std::vector<ProtoMapLogic::TsmTargetmove> orders;
  for (int n = 0; n < kHerd; ++n) orders.push_back(OrderMessage(kBoar + n, home(n), home(n) + kRight));
  const uint64_t made = AllocationsIn([&] {
    for (const auto& order : orders) Send(order);
  });
  EXPECT_EQ(made, 0u);
  Run(60);
  for (int n = 0; n < kHerd; ++n) {
    const Vector3 feet = FeetOf(*UnitManager::Instance().GetUnitByDig(kBoar + n));
    EXPECT_THAT(Vector3(feet.x, 0, feet.z), IsNear(home(n) + kRight, 0.1f)) << "boar " << n;
  }
}

TEST_F(Monsters, StayPutWithoutASoundOrder) {
  const Vector3 place(0, 0, -8);
  UnitBase& boar = AddBoar(place, 90);
  SetProperty(boar, ActPropDef::CurMoveSpeed, 2000);
  boar.AddController(ControllerType::CT_SyncTargetMove);
  // 1e30 is a finite number, so a check for NAN and infinity alone would let it through.
  for (const float nonsense : {NAN, kInfinity, 1e30f}) {
    Order(kBoar, place, {nonsense, 0, 0});
    Order(kBoar, {0, nonsense, 0}, place);
    Run(10);
  }
  // With the usual gear of 100 the boar would cover about 2 m in these 30 frames, far more than
  // the 0.07 allowed below.
  for (const int gear : {-1, std::numeric_limits<int>::max()}) {
    ProtoMapLogic::TsmTargetmove message = OrderMessage(kBoar, place, place + Vector3(4, 0, 0));
    message.mutable_object_movedata()->set_m_imultygear(gear);
    Send(message);
    Run(30);
  }
  EXPECT_THAT(FeetOf(boar), IsNear(place, 0.07f));
  EXPECT_THAT(boar.Direction(), IsNear(kRight));

  // An order that names the local player must not give him a walk controller; the stick steers
  // him.
  Order(player_->GetDigGuid(), Feet(), place);
  EXPECT_FALSE(player_->GetController<TargetMoveController>());
}

// A monster cannot aim, and an aim that it is sent is nothing to show.
TEST_F(Monsters, HoldNoAimThatTheyAreSent) {
  UnitBase& boar = AddBoar({0, 0, -8});
  boar.AddController(ControllerType::CT_SyncAimPos);
  // The aim is written straight into the controller's record, and the frames after it let the
  // controller act on it.
  boar.GetController<SyncAimController>()->GetCurrentDataRecord()->SetAimDir(5000);
  Run(10);
  EXPECT_THAT(FeetOf(boar), IsNear(Vector3(0, 0, -8), 0.07f));
}

TEST_F(Monsters, ShedAPlayerWhoLandsOnThem) {
  UnitBase& boar = AddBoar({0, 0, -8});
  ASSERT_FALSE(boar.CanStayOnTheAbove());
  // At 0 he lands on the very middle, where no side is nearer than another, and still has to end
  // up on the ground beside the boar.
  for (const float offset : {0.0f, 0.1f, 0.2f, 0.4f, 0.6f}) {
    Put({offset, 4, -8});
    Run(60);
    EXPECT_FALSE(Is(MoveStateType::Jump));
    EXPECT_NEAR(Feet().y, 0.02f, 0.01f);
    EXPECT_GT(Distance(Feet(), FeetOf(boar)), 0.7f);
  }
}

TEST_F(Monsters, LieFlatOnASlopeWhicheverWayTheyFace) {
  UnitBase& boar = AddBoar({-16.5f, 1, -10}, 90);
  SceneObject& body = *boar.MainObj();
  boar.OnLyingDown();
  Run(31);
  // The slope rises ahead, so its normal leans back by 14 degrees. The body takes that tilt and
  // keeps facing right, across the slope.
  EXPECT_THAT(body.Up(), IsNear(Euler(-14, 0, 0) * kUp, 0.01f));
  EXPECT_THAT(body.Forward(), IsNear(kRight, 0.01f));
}

}  // namespace
}  // namespace qx
