#include "tests/units/units_test.h"
#include "units/state/actor_property.h"
#include "units/visual/unit_maps.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using States = UnitsTest;
using enum MoveStateType;

TEST(ActorStates, AnnounceOnlyRealChangesOfValidFlags) {
  ActorState record;
  std::string log;
  record.AddStateStateOnChangedCallback(
      [&](ActorState&, int flag, bool on) { log += fmt::format("{}{}", on ? '+' : '-', flag); });
  for (const int flag : {11, 11, 63, 64, -1, 0}) record.SetActorState(flag, true);
  record.SetActorState(5, false);
  record.Init(25);
  EXPECT_EQ(log, "+11+63+0+0+11");
}

TEST(StateCounters, HoldWhileAnyKeyAsks) {
  const struct {
    bool state;
    int key;
    bool counting, expected;
  } steps[] = {{true, 1, true, true},   {true, 1, true, true},   {false, 1, true, true},
               {false, 1, true, false}, {false, 1, true, false}, {true, 1, true, true},
               {true, 2, false, true},  {true, 2, false, true},  {false, 1, false, true},
               {false, 2, true, false}};
  StateCounter counter;
  for (const auto& step : steps)
    EXPECT_EQ(counter.UpdateStateCounterMap(step.state, step.key, step.counting), step.expected)
        << &step - steps;
}

TEST(ActorProperties, ReadAsIntegersWithSomeSlack) {
  ActorProperty properties;
  for (const auto& [value, expected] :
       {std::pair(2.8f, 3), {2.79f, 2}, {-2.9f, -3}, {0.8f, 1}, {-0.79f, 0}}) {
    properties.SetActorProperty(ActPropDef::FallSpeed, value);
    EXPECT_EQ(properties.GetActorPropertyI(ActPropDef::FallSpeed), expected) << value;
  }
  properties.SetActorProperty(ActPropDef::Count, 1);
  EXPECT_EQ(properties.GetActorPropertyF(ActPropDef::Count), 0);
}

TEST_F(States, StepsAndOrdersSetTheDirectionFlags) {
  Charactor& unit = Create<Charactor>(1, {});
  const struct {
    Vector3 step;
    uint32_t order;
    std::vector<MoveStateType> flags;
  } cases[] = {{{0, 5, 1}, 0, {Foward}},
               {{1, 0, 1}, 0, {Foward, ShiftRight}},
               {{1, 0, 0.1f}, 0, {ShiftRight}},
               {{-1, 0, -1}, 0, {Back, ShiftLeft}},
               {{0, 0, 1}, 0x10, {Foward, ShiftLeft}},
               {{0.0005f, 0, 0}, 1, {}}};
  for (const auto& [step, order, flags] : cases) {
    unit.UpdateMoveState(step, order);
    for (const MoveStateType flag : {Foward, Back, ShiftLeft, ShiftRight})
      EXPECT_EQ(unit.HasState(flag), std::ranges::count(flags, flag) > 0) << fmt::format("{}", step);
  }
}

TEST_F(States, BehaviourFollowsTheMoveFlags) {
  using B = MoveBehaviorType;
  Charactor& unit = Create<Charactor>(1, {});
  EXPECT_EQ(unit.GetMoveBehaviorType(), B::StandIdle);
  Listen("behaviorChanged", 2);
  const std::pair<MoveStateType, B> steps[] = {{Foward, B::StandWalk},
                                               {MoveStateType::Run, B::StandQuickRun},
                                               {Swiming, B::Swimming},
                                               {PreJump, B::FastJump},
                                               {Climb, B::Climb}};
  for (const auto& [flag, behavior] : steps) {
    unit.SetState(flag, true);
    EXPECT_EQ(unit.GetMoveBehaviorType(), behavior);
  }
  EXPECT_EQ(Heard(), "1 4 4 6 6 13 13 15 15 12");
  EXPECT_EQ(Create<WorldUnit>(2, {}).GetUnitState(StateType::MoveBehaviorState), nullptr);
}

// The visual reads its model's own flag only when the model's mapping tells it that the flag may have
// changed: whoever turns the model off, it is on again at the next step, however the mapping has been handed
// on.
TEST_F(States, AModelTurnedOffByOthersIsTurnedOnAgainAtTheNextStep) {
  WorldUnit& logs = Thing(1, kLogs);
  SceneObject& model = *logs.MainObj();
  UnitVisualBase& other = *Thing(2, kLogs).GetUnitVisual();
  const std::function<void()> meddlers[] = {
      [] {},
      [&] { model.GetComponent<UnitVisualMapping>()->WatchPoseFor(other); },
      [&] { model.GetComponent<UnitVisualMapping>()->WatchPoseFor(*logs.GetUnitVisual()); },
      [&] {
        model.SetPosition({0, 0, 3});
      },
      // Gone at once, though it lasts until the end of the frame.
      [&] { model.GetComponent<UnitVisualMapping>()->DestroyNow(); },
      [] {},
  };
  for (const auto& meddle : meddlers) {
    Step(), Step();
    meddle();
    model.SetActive(false);
    Step();
    EXPECT_TRUE(model.IsActiveSelf()) << &meddle - meddlers;
  }
  logs.SetVisible(false);
  Step();
  EXPECT_FALSE(model.IsActiveSelf());
}

// A model that loads while its unit is hidden has a mapping that never started, and that hears nothing of its
// own end when it is taken off at once.
TEST_F(States, AHiddenUnitsModelTurnedOnByOthersIsTurnedOffAgainOnceItsMappingIsGone) {
  WorldUnit& logs = Create<WorldUnit>(1, Model(kLogs), kZero);
  logs.SetVisible(false);
  Load(logs);
  SceneObject& model = *logs.MainObj();
  Step(), Step();
  ASSERT_FALSE(model.IsActiveSelf());
  model.GetComponent<UnitVisualMapping>()->DestroyNow();
  model.SetActive(true);
  Step();
  EXPECT_FALSE(model.IsActiveSelf());
}

// The unit keeps a copy of its body flags for the visual's step, which must follow every change of the
// record.
TEST_F(States, TheModelFollowsTheBodyRecordHoweverItIsWritten) {
  WorldUnit& logs = Thing(1, kLogs);
  SceneObject& model = *logs.MainObj();
  ActorState& body = *logs.GetUnitState(StateType::BodyState);
  body.SetActorState(BodyStateType::Visible, false);
  Step();
  EXPECT_FALSE(model.IsActiveSelf());
  body.SetActorState(BodyStateType::Visible, true);
  body.SetActorState(BodyStateType::Death, true);
  Step();
  EXPECT_TRUE(model.IsActiveSelf());
  EXPECT_TRUE(logs.IsDead());
  body.ClearActorState();
  EXPECT_FALSE(logs.IsDead());
  Step();
  EXPECT_FALSE(model.IsActiveSelf());

  // A record that somebody keeps after the unit has let go of it speaks no more for the unit.
  body.SetActorState(BodyStateType::Visible, true);
  const std::shared_ptr<ActorState> kept = body.shared_from_this();
  Units().RecycleUnit(&logs);
  kept->SetActorState(BodyStateType::Death, true);
  EXPECT_FALSE(logs.IsDead());
  EXPECT_FALSE(logs.IsVisible());
}

// The unit keeps a copy of its move flags too: standing still clears what was set on the record itself, and a
// record that the unit has let go of speaks no more for it.
TEST_F(States, TheMoveFlagsFollowTheMoveRecordHoweverItIsWritten) {
  Charactor& unit = Create<Charactor>(1, {});
  ActorState& move = *unit.GetUnitState(StateType::MoveState);
  for (const MoveStateType flag : {Foward, Back, ShiftLeft, ShiftRight}) {
    move.SetActorState(flag, true);
    EXPECT_TRUE(unit.HasState(flag));
    unit.ClearUnitMoveState();
    EXPECT_FALSE(move.IsActorHaveState(flag));
    EXPECT_FALSE(unit.HasState(flag));
  }
  move.SetActorState(MoveStateType::Run, true);
  unit.ClearUnitMoveState();
  EXPECT_TRUE(unit.HasState(MoveStateType::Run));

  const std::shared_ptr<ActorState> kept = move.shared_from_this();
  Units().RecycleUnit(&unit);
  kept->SetActorState(Foward, true);
  EXPECT_FALSE(unit.HasState(Foward));
  EXPECT_FALSE(unit.HasState(MoveStateType::Run));
}

// A flag set through the unit reaches its record, and the record's listeners, only when it changes, however
// the record was written before.
TEST_F(States, FlagsSetThroughTheUnitTellOfRealChangesOnly) {
  Charactor& unit = Create<Charactor>(1, {});
  // The records tell of their flags going off as the unit is reset after the test, so the log outlives it.
  const auto log = std::make_shared<std::string>();
  const auto listen = [&](StateType type, char kind) {
    ActorState& record = *unit.GetUnitState(type);
    record.AddStateStateOnChangedCallback([log, kind](ActorState&, int flag, bool on) {
      *log += fmt::format("{}{}{} ", kind, on ? '+' : '-', flag);
    });
    return &record;
  };
  ActorState& move = *listen(StateType::MoveState, 'm');
  ActorState& body = *listen(StateType::BodyState, 'b');
  const int forward = static_cast<int>(Foward), back = static_cast<int>(Back),
            dead = static_cast<int>(BodyStateType::Death);
  unit.SetState(Foward, true), unit.SetState(Foward, true);
  move.SetActorState(Back, true);
  unit.SetState(Back, true), unit.SetState(Back, false), unit.SetState(Back, false);
  move.SetActorState(Foward, false);
  unit.SetState(Foward, false), unit.SetState(Foward, true);
  body.SetActorState(BodyStateType::Death, true);
  unit.SetState(BodyStateType::Death, true), unit.SetState(BodyStateType::Death, false);
  unit.SetState(BodyStateType::Death, false);
  EXPECT_EQ(*log, fmt::format("m+{0} m+{1} m-{1} m-{0} m+{0} b+{2} b-{2} ", forward, back, dead));
  EXPECT_TRUE(move.IsActorHaveState(Foward) && unit.HasState(Foward));
  EXPECT_FALSE(move.IsActorHaveState(Back) || unit.HasState(Back) || body.IsActorHaveState(dead));
}

// The unit looks at its queue only while it knows that the queue has something.
TEST_F(States, AQueuedColliderCalculationIsTakenOnceThePosesHaveReachedPhysics) {
  UnitBase& unit = Create<Charactor>(1, {});
  for (int round = 0; round < 2; ++round) {
    auto held = std::make_shared<int>();
    const std::weak_ptr<int> watch = held;
    unit.CalculateHitSceneColliderByPosition(7, kZero, kForward, 0, 0, [held](Handle<Collider>) {});
    held.reset();
    EXPECT_FALSE(watch.expired());
    Step(3);
    EXPECT_TRUE(watch.expired()) << "round " << round;
  }
}

TEST_F(States, EachGroundMaterialIsReportedOnce) {
  Slab({0, -0.5f, 0}, {4, 1, 4}, GameLayer::LAYER_ROAD).SetTag("Road_Concrete");
  Slab({10, -0.5f, 0}, {4, 1, 4});
  Listen("groundChanged", 3);
  Charactor& unit = Character(1, {0, 0.5f, 0});
  const auto walk_to = [&](float x) {
    unit.SetPosition({x, 0, 0});
    EXPECT_TRUE(unit.LandOnGround(true, 1));
    Step(5);
  };
  walk_to(0);
  walk_to(1);
  unit.AddCustomTerrainMaterial(42);
  Step(5);
  unit.RemoveCustomTerrainMaterial(42);
  Step(5);
  unit.SetState(InWater, true);
  walk_to(10);
  EXPECT_EQ(Heard(), "508 42 508 502");
}

TEST_F(States, FittingRetriesFromHigherUpInServerCoordinates) {
  SubSceneManager::DynamicWorldCenter = {1000, 0, 2000};
  Slab({0, 0.5f, 0}, {4, 1, 4});
  UnitBase& unit = Create<WorldUnit>(1, {});
  bool found = false;
  EXPECT_THAT(unit.FitPosHeight({1000, 0, 2000}, 0, found), IsNear(Vector3(1000, 1, 2000)));
  EXPECT_TRUE(found);
  EXPECT_FALSE(unit.GetCurrentStayObject()) << "only the first cast notes what it hits";
  EXPECT_THAT(unit.FitPosHeight({1000, -0.5f, 2000}, 0, found), IsNear(Vector3(1000, -0.5f, 2000)));
  EXPECT_FALSE(found);
}

TEST_F(States, ATargetIsHitOncePerCastAndAttacker) {
  UnitBase &first = Create<Charactor>(1, {}), &second = Create<Charactor>(2, {}),
           &target = Create<WorldUnit>(3, {});
  Listen("hit", 1);
  for (const auto& [attacker, cast] : {std::pair(&first, 7), {&first, 7}, {&second, 7}, {&first, 8}})
    target.OnHit(*attacker, 0, {.cast_index = cast});
  EXPECT_EQ(Heard(), "1 2 1");
}

TEST_F(States, TheLocalPlayerReportsLandingsAndWater) {
  LocalCharactor& player = Create<LocalCharactor>(1, {}, {0, 10, 0});
  Listen("landed", 1);
  player.SetState(Jump, true);
  player.SetPosition({0, 7, 0});
  player.SetState(Jump, false);
  EXPECT_EQ(Heard(), "3");

  std::vector<bool> watering;
  player.SetInWaterChangeCallBack([&](bool now) { watering.push_back(now); }, 200, 800);
  player.SetState(InWater, true);
  for (const float depth : {100.0f, 200.0f, 500.0f, 900.0f})
    player.GetActorProperty()->SetActorProperty(ActPropDef::WaterDepth, depth);
  EXPECT_THAT(watering, ElementsAre(false, true, false));
}

}  // namespace
}  // namespace qx
