/*
 * Runs the monitors that look for interactive targets around the local player, and checks what the
 * scripts hear when a target comes or goes. The fixture sets up a camera, a player and two script
 * listeners; a test then adds monitors and targets, and Pass() runs one frame and returns the new
 * reports. Sector monitors search by distance, angle and height, and may hold on to a choice,
 * while group monitors choose among what their children offer. Further tests cover the target
 * under the aim point, the data tables and the teardown, including one started from within a
 * report.
 */
#include "interaction/monitor/interactive_monitor_manager.h"

#include "camera_input/camera/tpp_camera.h"
#include "engine/graphics/camera.h"
#include "interaction/monitor/interactive_targets.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/batching/server_instance_info.h"
#include "script/proxies/interactive_monitor_proxy.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

// A sector monitor of creatures (the boar's detection type) unless it says otherwise.
struct MonitorSpec {
  // Scope 1 is a sector and scope 4 a group. Monitors with a lower priority number run earlier.
  int id = 1, scope = 1, type = 1, shield = 0, priority = 1;
  std::vector<int> groups;
  // The angle is measured to each side of the view, so 90 covers a half circle.
  float radius = 10, angle = 90, preMiss = 0, miss = 0;
  float up = 5, down = 5;
  // With miniDis 1 the nearest target is chosen anew in each pass, with 3 the choice is also held,
  // and with 2 nothing is chosen.
  int miniDis = 1, miniAngle = 0, crossHairs = 0;
  // These are lists of effects, apart from `block`, which holds layers: `select` goes to the
  // chosen target, `range` to all in reach, and `preMissEffects` to a held target that is about to
  // be lost.
  std::vector<int> block, select{1}, preMissEffects, range;
};

// The local player stands at the origin and looks along +z; the camera stands behind him. Every frame runs a
// pass, and the scripts note what they hear: "+effect identity" for a beginning and "-effect identity" for an
// end.
class InteractionMonitoring : public UnitsTest {
 protected:
  InteractionMonitoring() {
    SceneObject& eye = SceneObject::Create("Main Camera");
    // The tag is what lets Camera::Main() find this camera.
    eye.SetTag("MainCamera");
    eye.SetPosition({0, 1.5f, -4});
    eye.AddComponent<Camera>();
    Script(R"(
      reports = {}
      local proxy = require('Arena.InteractiveMonitorProxy')
      local function Note(sign)
        return function(effect, records)
          for i = 0, records.Count - 1 do
            table.insert(reports, sign .. effect .. ' ' .. records[i].InteractiveMonitorDataGuid)
          end
        end
      end
      proxy.selected:Connect(Note('+'))
      proxy.unselected:Connect(Note('-'))
    )");
    Player();
    // The manager starts with no detection layers of its own; the tests add their monitors
    // afterwards.
    Manager().Init({}, 0, 0, 0);
  }

  // The point at that distance ahead (in z) along the line through the screen's centre, once the camera,
  // which follows the player, has settled.
  static Vector3 Aimed(float z) {
    Step(50);
    const Ray ray = Camera::Main()->ScreenPointToRay(Vector2(TPPCamera::GetScreenAimPointPosition()));
    // The ray is followed until its z equals the wanted one. From an origin at z = -6 with a
    // direction z of 0.8, reaching z = 4 takes (4 + 6) / 0.8 = 12.5 along the ray. This needs a
    // camera that does not look sideways, or the divisor would be 0.
    return ray.PointAt((z - ray.origin.z) / ray.direction.z);
  }
  static InteractiveMonitorManager& Manager() { return InteractiveMonitorManager::Instance(); }
  static LocalCharactor& Player() {
    // The player is made on the first call, from the constructor, and later calls return the same
    // one.
    if (LocalCharactor* player = Units().GetLocalPlayer()) return *player;
    LocalCharactor& player = Create<LocalCharactor>(1000, CharacterModels());
    player.SetDirection(kForward);
    return player;
  }
  // Kind 1001 is found by monitors of type 1 and kind 2001 by those of type 2.
  static WorldUnit& Thing(uint64_t id, const Vector3& position, int kind = 1001) {
    const CreateUnitModelInfoCollection models = Model(kBoar);
    UnitBase* unit =
        Units().CreateUnit(std::to_string(id), id, UnitTypeDefine::WorldUnit, position, kZero, kind, &models);
    unit->InitStateMap();
    // The unit is announced after its state map has been set up, so those who hear of it meet a
    // unit that is ready.
    Units().NotifyMonitorNewUnitMessage(unit);
    return static_cast<WorldUnit&>(*unit);
  }
  static void Add(const MonitorSpec& m) {
    // The one `up` value serves for three parameters in a row, and `down` follows once.
    Manager().AddInteractiveMonitor(m.id, m.scope, m.type, m.shield, m.priority, m.groups, m.radius, m.angle,
                                    m.preMiss, m.miss, m.up, m.up, m.up, m.down, m.miniDis, m.miniAngle,
                                    m.crossHairs, m.block, m.select, m.preMissEffects, m.range);
  }
  // What the scripts heard in the next pass.
  static std::string Pass() {
    Step();
    // The list is emptied as it is read, so a pass returns no report twice.
    return Script("local text = table.concat(reports, ', ') reports = {} return text").ToText();
  }
};

TEST_F(InteractionMonitoring, ReportsATargetWhenItComesAndWhenItGoes) {
  Add({.select = {7}});
  WorldUnit& boar = Thing(1, {0, 0, 3});
  EXPECT_EQ(Pass(), "+7 7-0-1");
  EXPECT_EQ(Pass(), "") << "a target that stays causes no call";

  // At 30 m the boar is far outside the radius of 10, which ends the effect.
  boar.SetPosition({0, 0, 30});
  EXPECT_EQ(Pass(), "-7 7-0-1");
  boar.SetPosition({0, 0, 3});
  EXPECT_EQ(Pass(), "+7 7-0-1");

  boar.SetInteractiveState(4, true);
  EXPECT_EQ(Pass(), "-7 7-0-1") << "a shielded unit is no candidate";
  boar.SetInteractiveState(4, false);
  EXPECT_EQ(Pass(), "+7 7-0-1");
  // The end is still reported under the old identity although the unit has been recycled.
  Units().RecycleUnit(&boar);
  EXPECT_EQ(Pass(), "-7 7-0-1");
}

TEST_F(InteractionMonitoring, ReportsEveryTargetInRangeAndSelectsTheNearest) {
  Add({.select = {1}, .range = {2}});
  Thing(1, {0, 0, 5});
  WorldUnit& near = Thing(2, {1, 0, 3});
  Thing(3, {0, 0, -3});       // Behind: the sector is a half circle.
  Thing(4, {0, 0, 4}, 2001);  // Another detection type.
  Thing(5, {0, 9, 4});        // Above the height window.
  // The first unit is 5 m away and the second about 3.2 m, the root of 1 + 9, so both are in range
  // and the second is selected. Range effects are reported ahead of the selection.
  EXPECT_EQ(Pass(), "+2 2-0-1, +2 2-0-2, +1 1-0-2");

  // At 8 m it is still inside the radius of 10, so its range effect goes on, but the first unit is
  // now the nearer one.
  near.SetPosition({0, 0, 8});
  EXPECT_EQ(Pass(), "-1 1-0-2, +1 1-0-1") << "all ends come before all beginnings";
}

TEST_F(InteractionMonitoring, KeepsALockUntilItsTargetPassesTheMissRadius) {
  // No target has type 99, so this monitor reports nothing itself. Its radius alone keeps the
  // chosen unit among the candidates after it has left the smaller one.
  Add({.id = 9, .type = 99, .radius = 20, .select = {}});  // Keeps the candidates out to 20 metres.
  Add({.radius = 5, .preMiss = 7, .miss = 9, .miniDis = 3, .select = {1}, .preMissEffects = {9}});
  WorldUnit& chosen = Thing(1, {0, 0, 4});
  Thing(2, {0, 0, 4.5f});
  EXPECT_EQ(Pass(), "+1 1-0-1");

  // 6 m lies between the radius of 5 and the preMiss of 7. The other unit is nearer, at 4.5 m, but
  // the lock keeps the first.
  chosen.SetPosition({0, 0, 6});
  EXPECT_EQ(Pass(), "") << "locked beyond the radius";
  // Past 7 m but short of 9 the warning effect begins beside the selection, and the next pass does
  // not repeat it.
  chosen.SetPosition({0, 0, 8});
  EXPECT_EQ(Pass(), "+9 9-0-1");
  EXPECT_EQ(Pass(), "");
  // 10 m is beyond the miss radius of 9, so both effects of the first unit end and the second one
  // is free to be chosen.
  chosen.SetPosition({0, 0, 10});
  EXPECT_EQ(Pass(), "-1 1-0-1, -9 9-0-1, +1 1-0-2") << "released, and another chosen in the same pass";
}

TEST_F(InteractionMonitoring, ALockWithoutASelectionModeNeverSelects) {
  Add({.miniDis = 2});
  Thing(1, {0, 0, 3});
  EXPECT_EQ(Pass(), "");
  EXPECT_FALSE(static_cast<SectorInteractiveMonitor&>(*Manager().Monitors()[0]).CurrentSelectIsLocked);
}

TEST_F(InteractionMonitoring, WallsOnABlockingLayerHideTargetsUnlessTheyAreShields) {
  Add({.block = {GameLayer::LAYER_OBJECT}, .select = {1}});
  Thing(1, {0, 0, 4});
  SceneObject& wall = Slab({0, 1, 1}, {6, 4, 0.2f}, GameLayer::LAYER_OBJECT);
  // The new wall is handed to physics before the pass, whose test for obstacles would otherwise
  // depend on a later update.
  Physics::SyncTransforms();
  EXPECT_EQ(Pass(), "");
  wall.SetTag(GameTag::TAG_ShieldInteractiveBlock);
  EXPECT_EQ(Pass(), "+1 1-0-1");
  wall.SetTag("Untagged");
  // The wall now lacks the shield tag but stands on a layer the monitor does not list. The empty
  // report means that the boar stays selected; a wall that blocked would bring "-1 1-0-1".
  wall.SetLayer(GameLayer::LAYER_TREE);
  Physics::SyncTransforms();
  EXPECT_EQ(Pass(), "") << "blocks only on the monitor's layers";
}

TEST_F(InteractionMonitoring, GroupsChooseAmongWhatTheirChildrenOffer) {
  // Creatures and things to pick up offer their nearest to group 50; the first group takes it, and the
  // second, which does not share, finds it taken.
  Add({.id = 1, .type = 1, .priority = 1, .groups = {50}, .select = {1}, .range = {3}});
  Add({.id = 2, .type = 2, .priority = 1, .groups = {50}, .select = {1}});
  // For a group, the radius carries its number: 50 matches the `groups` of the two children, and
  // both groups become their parents. Priorities 5 and 6 make them run after the children, whose
  // priority is 1.
  Add({.id = 3, .scope = 4, .priority = 5, .radius = 50, .select = {5}});
  Add({.id = 4, .scope = 4, .priority = 6, .radius = 50, .select = {6}});
  Thing(1, {0, 0, 6});
  Thing(2, {0, 0, 2}, 2001);
  // The thing at 2 m beats the boar at 6 m, so the first group takes it and the second reports no
  // "+6". The children's own `select` effects stay silent, while the range effect 3 is still
  // reported.
  EXPECT_EQ(Pass(), "+5 5-0-2, +3 3-0-1");
  EXPECT_EQ(Manager().Monitors()[0]->GetParents().size(), 2u);
}

TEST_F(InteractionMonitoring, MonitorsRunByPriorityAndThenInTheOrderAdded) {
  Add({.id = 1, .priority = 5});
  Add({.id = 2, .priority = 5});
  Add({.id = 3, .priority = 1});
  Add({.id = 4, .scope = 7, .priority = 0});  // No such kind.
  std::vector<int> order;
  for (const auto& monitor : Manager().Monitors()) order.push_back(monitor->GetDectionID());
  // Monitor 3 leads with priority 1, and 1 and 2 keep the order in which they were added. Monitor
  // 4 would come first with priority 0 but was not taken in.
  EXPECT_THAT(order, ElementsAre(3, 1, 2));
}

TEST_F(InteractionMonitoring, TheAimedTargetCountsOutsideTheSectorOnlyWellInsideTheRadius) {
  // A building point under the aim point, off to the side of the player, who looks to the left.
  Player().SetDirection(kLeft);
  const Vector3 at = Aimed(4);
  SceneObject& handle = SceneObject::Create("Handle");
  handle.SetPosition(at);
  handle.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  auto& point = handle.AddComponent<BuildPieceInteractiveMonitor>();
  point.InitPieceInteractiveMonitor("r1", 12, 2, 3);
  Physics::SyncTransforms();
  // The distance is taken on the ground, with the player's own height put in for the point's, and
  // then used as the exact radius.
  const float reach = Distance(Player().ClientPosition(), Vector3(at.x, Player().ClientPosition().y, at.z));
  Add({.type = 3, .radius = reach, .angle = 45, .miniDis = 0, .crossHairs = 1, .select = {1}, .range = {2}});
  EXPECT_EQ(Pass(), "") << "at the radius the focus is not taken";
  // The point is the focus even though the monitor turned it down.
  EXPECT_EQ(Manager().GetCurrentFocusInteractiveInterface(), &point);

  // Half a metre nearer, the same kind of target is accepted. It still lies outside the 45 degrees
  // to each side of a player who looks left.
  handle.SetPosition(Aimed(3.5f));
  Physics::SyncTransforms();
  EXPECT_EQ(Pass(), "+2 2-4-r1-12-2, +1 1-4-r1-12-2");
  // Disabling takes the point off the list of building points, which ends both of its effects.
  point.SetEnabled(false);
  EXPECT_EQ(Pass(), "-2 2-4-r1-12-2, -1 1-4-r1-12-2");
}

// The sign has the monitor's type and lies under the aim point, as the building point did, but it
// becomes the focus and causes no report.
TEST_F(InteractionMonitoring, ASceneObjectUnderTheAimPointIsFocusedButNeverReported) {
  SceneObject& sign = SceneObject::Create("Sign");
  sign.SetPosition(Aimed(3));
  sign.AddComponent<BoxCollider>();
  sign.AddComponent<SceneObjInteractiveMonitor>().InteractiveMonitorType = 3;
  Physics::SyncTransforms();
  Add({.type = 3, .crossHairs = 1});
  EXPECT_EQ(Pass(), "");
  EXPECT_EQ(Manager().GetCurrentFocusInteractiveInterface(),
            sign.GetComponent<SceneObjInteractiveMonitor>().Get());
}

TEST_F(InteractionMonitoring, WorldInstancesTakeTheirTypeFromTheTablesOnce) {
  // The chain leads from an instance's ItemId to this row and on to world unit 2001, whose type is
  // 2. The monitor below looks for that type.
  Script(
      "TableData.SceneResources = {[5] = {_Id = 5, _Edition = '', _WorldUnitID = 2001, _ServerUsing = 0}}");
  Add({.type = 2, .select = {4}});
  const auto instance = [](int64_t id, int item, const Vector3& at) -> AssetInstanceInfo& {
    SceneObject& object = SceneObject::Create("Log");
    object.SetPosition(at);
    auto& info = object.AddComponent<AssetInstanceInfo>();
    info.Id = id;
    info.ItemId = item;
    return info;
  };
  AssetInstanceInfo& log = instance(123456, 5, {0, 0, 3});
  AssetInstanceInfo& stone = instance(7, 6, {0, 0, 2});  // No row.
  EXPECT_EQ(Pass(), "+4 4-1-123456");
  EXPECT_EQ(log.InteractiveMonitorType, 2);
  EXPECT_EQ(log.StdWorldUnitID, 2001);
  // The missing row is remembered as read, so the stone is not looked up again.
  EXPECT_TRUE(stone.IsReadedMetaData);

  // Now the row exists. If the stone were read again it would win, as it is at 2 m and the log at
  // 3 m, and the pass would report a change.
  Script("TableData.SceneResources[6] = {_Id = 6, _Edition = '', _WorldUnitID = 2001, _ServerUsing = 0}");
  EXPECT_EQ(Pass(), "") << "a broken chain is not followed again";
}

TEST_F(InteractionMonitoring, ScriptsSetItUpOpenItCloseItAndDestroyIt) {
  Thing(1, {0, 0, 3});
  Script(R"(
    LuaInteractiveMonitor.InitInteractiveMonitor({12}, 0, 0, 0)
    LuaInteractiveMonitor.AddInteractiveMonitor(1, 1, 1, 0, 1, nil, 10, 90, 0, 0, 5, 5, 5, 5, 1, 0, 0,
                                                nil, {7}, nil, {})
    LuaInteractiveMonitor.CloseInteractiveMonitor()
  )");
  EXPECT_EQ(Pass(), "");
  Script("LuaInteractiveMonitor.OpenInteractiveMonitor()");
  EXPECT_EQ(Pass(), "+7 7-0-1");
  // Layer 12 was given by the script, and bit 0 is set in addition.
  EXPECT_EQ(Manager().DetectionLayer, 1 | 1 << 12);
  Script("LuaInteractiveMonitor.Destroy()");
  // No frame is run between: the end is reported within the call to Destroy.
  EXPECT_EQ(Script("return table.concat(reports, ', ')").ToText(), "-7 7-0-1");
  EXPECT_EQ(InteractiveMonitorManager::Existing(), nullptr);
}

// The teardown lets the proxy go first, and the reset's last notices make a new one, with a list of its own.
TEST_F(InteractionMonitoring, TheTeardownTellsOfItsLastTargetsThroughAProxyMadeAfresh) {
  Add({.select = {7}});
  Thing(1, {0, 0, 3});
  Script(R"(
    local proxy = require('Arena.InteractiveMonitorProxy')
    proxy.selected:Connect(function(_, targets) selected = targets end)
    proxy.unselected:Connect(function(_, targets) same_list = rawequal(targets, selected) end))");
  EXPECT_EQ(Pass(), "+7 7-0-1");
  // A weak pointer is used so that the test does not itself keep the old proxy alive.
  const std::weak_ptr<LuaInteractiveMonitorProxy> before = LuaKernel::GetProxy<LuaInteractiveMonitorProxy>();
  Script("LuaInteractiveMonitor.Destroy()");
  EXPECT_EQ(Script("return table.concat(reports, ', ')").ToText(), "-7 7-0-1");
  // The first listener stored its list during the pass. rawequal compares the objects themselves,
  // so "false" shows that the last notice came with another list.
  EXPECT_EQ(Script("return same_list").ToText(), "false");
  EXPECT_TRUE(before.expired());
}

// Of the five ids, 11 alone passes: 12 has a server instance, 13 has been turned into a unit, 14
// is inactive, and 15 was never placed.
TEST_F(InteractionMonitoring, ScriptsAskWhetherAPlacedInstanceIsStillTheClientsAlone) {
  const auto instance = [](int64_t id) -> AssetInstanceInfo& {
    auto& info = SceneObject::Create("Log").AddComponent<AssetInstanceInfo>();
    info.Id = id;
    return info;
  };
  instance(11);
  instance(12).ServerInstance = std::make_shared<ServerInstanceInfo>(12);
  instance(13);
  Units().CreateUnitByClientObject("13", 13, UnitTypeDefine::WorldUnit, kZero, kZero, 0, 13);
  instance(14).Object().SetActive(false);
  const auto exists = [](int id) {
    return Script(fmt::format("return LuaInteractiveMonitor.CheckAssetInstanceInfoIsExit({})", id))
        .As<bool>();
  };
  EXPECT_TRUE(exists(11));
  EXPECT_FALSE(exists(12)) << "the server has made it its own";
  EXPECT_FALSE(exists(13)) << "it has become a unit";
  EXPECT_FALSE(exists(14)) << "it is not shown";
  EXPECT_FALSE(exists(15));
}

TEST_F(InteractionMonitoring, ScriptsMayDestroyItWhileTheyHearOfAPass) {
  Add({.select = {7}});
  Thing(1, {0, 0, 3});
  // The fixture's listener was connected earlier and has noted the beginning by the time this one
  // destroys the manager. Unlike a teardown between passes, this one brings no "-7" report.
  Script(
      "require('Arena.InteractiveMonitorProxy').selected:Connect(function() LuaInteractiveMonitor.Destroy() "
      "end)");
  EXPECT_EQ(Pass(), "+7 7-0-1");
  EXPECT_EQ(InteractiveMonitorManager::Existing(), nullptr);
  EXPECT_EQ(Pass(), "");
  // The unit manager must not keep a monitor registered whose manager is gone.
  EXPECT_EQ(Units().GetMonitorCount(), 0);
}

}  // namespace
}  // namespace qx
