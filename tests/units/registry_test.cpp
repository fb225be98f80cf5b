/*
 * Tests the unit registry: how units are created, looked up, watched, pooled and recycled. Units
 * come from the manager behind Units() and return to its pool, so a test compares addresses to see
 * whether an object was used again, and may then check that nothing of its last life shows. Some
 * changes take effect in the call and others wait for the pass that Step runs. The later tests
 * also go through scripts and count the objects and allocations left over.
 */
#include "movement/common/common_move_controller.h"
#include "tests/support/allocations.h"
#include "tests/units/units_test.h"
#include "units/sync/aim_sync.h"
#include "units/visual/unit_maps.h"

namespace qx {
namespace {

using Registry = UnitsTest;

// Logs each notice as a sign and a guid, "+1-1" for a unit that came and went. The filter lets
// only world units through, so characters leave no trace.
struct Recorder : IUnitOnChangeMonitor {
  void Notify(UnitBase& unit, UnitMonitorNotifyType type) override {
    log += (type == UnitMonitorNotifyType::NewUnit ? "+" : "-") + unit.Guid();
  }
  bool UnitTypeFilter(UnitTypeDefine type) override { return type == UnitTypeDefine::WorldUnit; }
  std::string log;
};

// Counts the objects that are active in the hierarchy, so those switched off do not count. The
// comma in the callback adds first and then returns true on each visit.
int ActiveObjectCount() {
  int count = 0;
  Scenes::Walk(Inactive::Skip,
               [&](SceneObject& object) { return count += object.IsActiveInHierarchy(), true; });
  return count;
}

TEST_F(Registry, RefusesTakenIdsAndUnknownTypes) {
  const auto models = Model(kLogs);
  UnitBase& first = Create<WorldUnit>(1, models);
  const auto create = [&](const char* guid, uint64_t dig_guid, UnitTypeDefine type) {
    return Units().CreateUnit(guid, dig_guid, type, kZero, kZero, 0, &models);
  };
  // A taken guid gives back the unit that holds it, while a taken dig guid gives null. Both log an
  // error, and neither adds a unit.
  EXPECT_EQ(create("1", 2, UnitTypeDefine::WorldUnit), &first);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("guid 1 has already existed")));
  EXPECT_EQ(create("other", 1, UnitTypeDefine::WorldUnit), nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("dig guid 1")));
  EXPECT_EQ(create("none", 3, UnitTypeDefine::None), nullptr);
  EXPECT_EQ(TakeErrors().size(), 2u);
  EXPECT_EQ(Units().GetUnitCount(), 1);
  EXPECT_EQ(Units().GetUnitByDig(1), &first);
}

TEST_F(Registry, AUnitThatWasResetIsNotHandedOutUntilThePassUnregistersIt) {
  UnitBase& first = Create<WorldUnit>(1, Model(kLogs));
  Create<Charactor>(2, {});
  const auto recorder = std::make_shared<Recorder>();
  Units().AddUnitOnChangedMonitor(recorder);
  Units().AddUnitOnChangedMonitor(recorder);

  first.Reset();
  // Between the reset and the pass the first unit is still registered, so the pool must not offer
  // it; unit 3 gets another object.
  EXPECT_NE(&Create<WorldUnit>(3, Model(kLogs)), &first);
  Step();
  // The +1 is told although the unit is older than the monitor, and only once although the monitor
  // was added twice.
  EXPECT_EQ(recorder->log, "+1-1");
  EXPECT_EQ(Units().GetUnit("1"), nullptr);
  Units().RecycleUnit(&first);
  EXPECT_EQ(recorder->log, "+1-1");
  EXPECT_EQ(&Create<WorldUnit>(4, Model(kLogs)), &first);
}

TEST_F(Registry, AClientObjectStaysWithItsFirstUnitOnlyWhileThatLives) {
  const auto create = [](const char* guid, uint64_t dig_guid) {
    return Units().CreateUnitByClientObject(guid, dig_guid, UnitTypeDefine::WorldUnit, kZero, kZero, 0, 77);
  };
  UnitBase* first = create("a", 1);
  create("b", 2);
  EXPECT_EQ(Units().GetUnitGuidByClientObjectId(77), "a");
  Units().RecycleUnit(first);
  // Unit b still lives but does not take over; the next unit created for the object does.
  create("c", 3);
  EXPECT_EQ(Units().GetUnitDigGuidByClientObjectId(77), 3u);
  Units().RecycleUnitByGuid("c");
  EXPECT_EQ(Units().GetUnitGuidByClientObjectId(77), "");
}

TEST_F(Registry, APooledUnitInheritsNothingFromTheLast) {
  Listen("groundChanged", 3);
  Charactor& first = Character(1);
  first.AddCustomTerrainMaterial(7);
  first.SetCurrentStayObject(Slab(kZero, kOne));
  first.SetHideState(3, true);
  first.GetController<SyncAimController>(true)->GetCurrentDataRecord()->SetAimDir(5000);
  Step();
  first.ResetController(ControllerType::CT_SyncAimPos);
  EXPECT_EQ(first.GetController<SyncAimController>()->GetCurrentDataRecord()->GetAimDir(), 5000);
  EXPECT_EQ(first.GetCurrentTerrainType(), 7);
  first.GetFrameExcutor()->OnFrameCounterRecover(EventSyncFrameCounter::Instance().GameFrame() + 50);
  Units().RecycleUnit(&first);
  EXPECT_EQ(first.GetFrameExcutor(), nullptr);

  Charactor& second = Create<Charactor>(2, {});
  // Everything below rests on the pool handing back the same object.
  ASSERT_EQ(&second, &first);
  EXPECT_EQ(second.GetFrameExcutor()->ExcuteFrame(), EventSyncFrameCounter::Instance().GameFrame());
  EXPECT_EQ(second.GetCurrentTerrainType(), -1);
  EXPECT_FALSE(second.GetCurrentStayObject());
  EXPECT_TRUE(second.IsVisible());
  EXPECT_EQ(second.GetController<SyncAimController>(true)->GetCurrentDataRecord()->GetAimDir(), 0);
}

// Units remember whether they are the local player, and must notice when either guid changes.
TEST_F(Registry, AUnitKnowsWhetherItIsTheLocalPlayer) {
  Units().SetLocalPlayerGuid("2", 2);
  UnitBase& first = Create<Charactor>(1, {});
  EXPECT_FALSE(first.IsLocalPlayer());
  Units().RecycleUnit(&first);
  UnitBase& second = Create<Charactor>(2, {});
  ASSERT_EQ(&second, &first);
  EXPECT_TRUE(second.IsLocalPlayer());
  // No unit is touched here: the answer must change with the registry's guid alone.
  Units().SetLocalPlayerGuid("1", 1);
  EXPECT_FALSE(second.IsLocalPlayer());
  UnitBase& third = Create<Charactor>(1, {});
  EXPECT_TRUE(third.IsLocalPlayer());

  // A new registry knows no local player.
  const std::shared_ptr<UnitBase> kept = third.shared_from_this();
  UnitManager::DestroyUnitManager();
  EXPECT_FALSE(kept->IsLocalPlayer());
}

TEST_F(Registry, TheLocalPlayerIsTheCharacterOfTheLatestGuid) {
  LocalCharactor& first = Create<LocalCharactor>(5, {});
  EXPECT_EQ(Units().GetLocalPlayer(), &first);
  LocalCharactor& second = Create<LocalCharactor>(6, {});
  EXPECT_EQ(Units().GetLocalPlayer(), &second);
  EXPECT_FALSE(first.IsLocalPlayer());
}

// A world unit steps its components only if some kind among them has a frame step: whichever way a class
// declares its own, it must be seen.
struct Resting : UnitComponentBase {};
struct Busy : UnitComponentBase {
 protected:
  void OnUpdate() override {}
};
struct BusyInPublic : UnitComponentBase {
  void OnUpdate() override {}
};
// Declares no step of its own but inherits one from Busy, which has to count.
struct BusyBelow : Busy {};
struct RestingVisual : UnitComponentVisualBase {};
struct BusyVisual : UnitComponentVisualBase {
 protected:
  void OnUpdate() override {}
};

TEST(UnitComponents, ThoseWithAFrameStepAreKnown) {
  EXPECT_FALSE(UnitComponentBase::HasOwnUpdate<UnitComponentBase>());
  EXPECT_FALSE(UnitComponentBase::HasOwnUpdate<Resting>());
  EXPECT_TRUE(UnitComponentBase::HasOwnUpdate<Busy>());
  EXPECT_TRUE(UnitComponentBase::HasOwnUpdate<BusyInPublic>());
  EXPECT_TRUE(UnitComponentBase::HasOwnUpdate<BusyBelow>());
  EXPECT_FALSE(UnitComponentBase::HasOwnUpdate<RestingVisual>());
  EXPECT_TRUE(UnitComponentBase::HasOwnUpdate<BusyVisual>());
}

TEST_F(Registry, ConversionKeepsThePlaceAndTheAssembledModel) {
  Charactor& before = Character(1, {3, 0, 4});
  before.SetDirection(kRight);
  const Handle<SceneObject> model = before.MainObj();
  UnitBase* after = Units().ConvertUnit(1, 9, UnitTypeDefine::LocalCharacter);
  // The new unit is loaded like any other, yet ends with the model that was already assembled and
  // not with a second one.
  after->InitStateMap();
  after->StartLoadVisual();
  Step();
  EXPECT_EQ(after->MainObj(), model);
  EXPECT_TRUE(model->IsActiveSelf());
  EXPECT_THAT(model->Forward(), IsNear(kRight));
  EXPECT_EQ(after->Position(), Vector3(3, 0, 4));
  // The collider moved over with the model, so its entry in the map has to name the new unit.
  EXPECT_EQ(UnitColliderMap::Instance().GetUnitByCollder(model->GetComponent<Collider>()), after);
}

TEST_F(Registry, ScriptsMayRecycleUnitsFromInsideThePass) {
  for (uint64_t id = 1; id <= 3; ++id) Create<WorldUnit>(id, Model(kLogs)).StartLoadVisual();
  Listen("lodChanged", 1);
  Script(
      "require('Arena.UnitEventProxy').lodChanged:Connect(function(guid) "
      "UnitManager.Instance:RecycleUnitByGuid(guid) end)");
  // The wait ends once one unit is gone, yet all three were told: removing a unit in its own
  // notice does not make the pass skip the next.
  ASSERT_TRUE(StepUntil([] { return Units().GetUnitCount() < 3; }));
  EXPECT_EQ(Heard(), "1 2 3");
}

TEST_F(Registry, AThousandUnitsLeaveNothingBehind) {
  Script("Units = require('Unit.Units') held = {}");
  Units().RecycleUnit(&Thing(1, kLogs));  // Starts the managers, whose objects stay.
  Step();
  const int objects = ActiveObjectCount();

  // Each batch lives for a different number of frames, so recycling meets every stage of loading.
  for (int batch = 0; batch < 20; ++batch) {
    // Kinds go round by id % 3: id 3 takes 1001, id 1 takes 2001 and id 2 takes 404. Every fifth
    // unit is a player, and every seventh is kept in held, 7 in a batch, so script references
    // outlive Remove.
    Script(R"(
      for id = 1, 50 do
        local info = {roleId = 'p' .. id, objectId = id, kind = ({1001, 2001, 404})[id % 3 + 1], position = Vector3.New(id, 0, 0)}
        local unit = id % 5 == 0 and Units.CreatePlayer(info) or Units.CreateMonster(info)
        if id % 7 == 0 then table.insert(held, {unit, unit:GetUnitVisual(), unit:GetActorProperty()}) end
      end)");
    // The remainder is taken first: batches 0 and 10 get no frame here, batch 9 gets 27. Batch 10
    // then waits until nothing is loading, so units that finished loading are recycled too.
    Step(batch % 10 * 3);
    if (batch == 10) {
      ASSERT_TRUE(StepUntil([] { return !ResourceManager::IsAsynLoadingResource(); }));
    }
    Script("for id = 1, 50 do Units.Remove(id) end");
  }
  ASSERT_TRUE(StepUntil([] { return !ResourceManager::IsAsynLoadingResource(); }));
  Step(100);

  EXPECT_EQ(ActiveObjectCount(), objects);
  EXPECT_EQ(UnitColliderMap::Instance().ColliderCount(), 0u);
  EXPECT_TRUE(Script("for _, h in ipairs(held) do h[1]:Die(false) if h[1].IsValid or h[2].MainObj then "
                     "return false end end "
                     "return true")
                  .As<bool>());
}

TEST_F(Registry, ThePassesAllocateNothingOnceWarm) {
  Listen("landed", 1);
  Slab({0, -0.5f, 0}, {100, 1, 100});
  Script(
      "require('Unit.Units').CreateLocalPlayer{roleId = '1', objectId = 1, position = Vector3.New(0, 0, 0)}");
  LocalCharactor& player = Load(*Units().GetLocalPlayer());
  Charactor& remote = Character(2, {2, 0, 0});
  Thing(3, kBoar, {4, 0, 0}).AddUnitComponent(WorldUnitComponentType::Monster);
  Thing(4, kLogs, {6, 0, 0}).EnabledAutoGround(0, 0, 10);
  remote.SetState(MoveStateType::Swiming, true);  // Hides bones.
  // With UnitFrame off, the tick and the two updates are left to the measured block below.
  Scenes::FindComponent<UnitFrame>()->SetEnabled(false);

  // He walks and stops by turns, for long enough to send several full sync messages.
  uint64_t allocations = 0;
  for (int frame = 0; frame < 400; ++frame) {
    Step();
    // Walking starts at frames 0, 50, 100 and ends at 25, 75, 125. The call stays outside the
    // measured block.
    if (frame % 25 == 0)
      player.GetController<CommonMoveController>()->Move(
          frame % 50 ? ControlEvent::ForwardEnd : ControlEvent::ForwardBegin, 100);
    const uint64_t made = AllocationsIn([] {
      EventSyncFrameCounter::Instance().Tick();
      Units().Update(20);
      Units().LateUpdate(20);
    });
    // The first 200 frames are the warm-up and may allocate.
    if (frame >= 200) allocations += made;
  }
  EXPECT_EQ(allocations, 0u);
  // Shows that he did walk; passes with nothing to do could allocate nothing either.
  EXPECT_GT(player.Position().z, 5);
}

TEST_F(Registry, ScriptsHearWhoIsAroundTheLocalPlayer) {
  Create<LocalCharactor>(1, {});
  // Exactly 10 away, which still counts as inside; unit 4 at 11 does not.
  WorldUnit& at_radius = Create<WorldUnit>(2, {}, {10, 0, 0});
  Create<WorldUnit>(3, {}, {0, 0, 5});
  Create<WorldUnit>(4, {}, {11, 0, 0});
  Script(R"(
    heard = {}
    local function Text(list) local text = '' for i = 0, list.Count - 1 do text = text .. list[i] end return text end
    require('Arena.AroundUnitMonitorProxy').changed:Connect(function(_, inside, left)
      table.insert(heard, Text(inside) .. '/' .. Text(left))
    end)
    LuaAroundUnitMonitor.AddAroundUnitMonitor(UnitTypeDefine.WorldUnit, 10, 0.1))");
  Step(3);
  EXPECT_EQ(Heard(), "");
  Step(20);
  EXPECT_EQ(Heard(), "23/");
  at_radius.SetPosition({20, 0, 0});
  Units().RecycleUnitByGuid("3");
  Step(20);
  // Moving away and being recycled are both told as leaving, in one message, with nobody left
  // inside.
  EXPECT_EQ(Heard(), "/32");

  // As a scene change does.
  const int monitors = Units().GetMonitorCount();
  Scenes::Find("_AroundUnitMonitor_")->DestroyNow();
  EXPECT_EQ(Units().GetMonitorCount(), monitors - 1);
}

}  // namespace
}  // namespace qx
