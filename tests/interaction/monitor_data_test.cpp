/*
 * Checks the records that describe an interactive target, the targets they are made from, and
 * their way into the scripts. A record takes its identity from the effect, the kind of target and
 * the target's ids, and it can be compared with a live target or with another record. The tests
 * also cover the list in which building points register themselves, the cached collider of a scene
 * object, and the passing of records to Lua by reference.
 */
#include "interaction/interactive_monitor_data.h"
#include "interaction/monitor/interactive_monitor_data_manager.h"
#include "interaction/monitor/interactive_targets.h"
#include "render/instances/asset_instance_info.h"
#include "script/proxies/interactive_monitor_proxy.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

using InteractionTargets = UnitsTest;

BuildPieceInteractiveMonitor& Point(const char* role, int piece, int point) {
  auto& target = SceneObject::Create("Handle").AddComponent<BuildPieceInteractiveMonitor>();
  // Role, piece and point number together name the point, and they reappear in this order in its
  // identity, as in "3-4-r1-12-2".
  target.InitPieceInteractiveMonitor(role, piece, point, 3);
  return target;
}

AssetInstanceInfo& Instance(int64_t id) {
  auto& instance = SceneObject::Create("Log").AddComponent<AssetInstanceInfo>();
  instance.Id = id;
  instance.Hash = 7;
  instance.StdWorldUnitID = 2001;
  return instance;
}

TEST_F(InteractionTargets, RecordsNameTheirTargetByEffectKindAndIds) {
  WorldUnit& boar = Create<WorldUnit>(1, Model(kBoar));
  Instance(123456).Object().SetPosition({1, 2, 3});
  InteractiveInterface* unit = &boar;
  InteractiveInterface* point = &Point("r1", 12, 2);
  InteractiveInterface* log = &Instance(123456);
  const struct {
    InteractiveInterface* target;
    int effect;
    // The effect comes first, then the kind of target (0 for a unit, 1 for an instance, 4 for a
    // building point), then its ids. Effect 5 on instance 123456 thus gives "5-1-123456".
    const char* identity;
    const char* text;
  } cases[] = {
      {unit, 7, "7-0-1", "InteractiveType:Unit UnitGuid:1 InteractiveMonitorDataGuid:7-0-1"},
      {point, 3, "3-4-r1-12-2",
       "InteractiveType:BuildSceneObjectPoint OwnerRoleID:r1 OwnerPieceID:12 PointID:2 "},
      {log, 5, "5-1-123456",
       "InteractiveType:InstanceInfo ClientObjectID:123456 InteractiveMonitorDataGuid:5-1-123456"},
  };
  for (const auto& [target, effect, identity, text] : cases) {
    const auto record = InteractiveMonitorDataManager::Instance().GetInteractiveMonitorData(target, effect);
    EXPECT_EQ(record->InteractiveMonitorDataGuid, identity);
    EXPECT_EQ(record->ToString(), text);
    EXPECT_TRUE(record->EqualsByInteractiveInterface(target)) << identity;
    // The record must also reject the targets of the other two rows, so a comparison that always
    // agreed would fail here.
    for (const auto& other : cases) {
      if (other.target == target) continue;
      EXPECT_FALSE(record->EqualsByInteractiveInterface(other.target)) << identity;
    }
  }
}

TEST_F(InteractionTargets, RecordsMatchTheSameTargetUnderAnotherEffectOrAfterAReset) {
  BuildPieceInteractiveMonitor& point = Point("r1", 12, 2);
  InteractiveMonitorData first, second;
  first.Init(&point, 3);
  second.Init(&point, 4);
  EXPECT_TRUE(second.EqualsByInteractiveInterface(&point));
  // The identities differ in the effect, "3-4-r1-12-2" against "4-4-r1-12-2", and for points that
  // is enough to make two records unequal, although both were made from the same target.
  EXPECT_FALSE(first.Equals(&second)) << "a building point has no id of its own beyond its identity";
  EXPECT_EQ(second.BuildPieceData->PiecePointTransform, &point.Object());

  AssetInstanceInfo& log = Instance(99);
  log.Object().SetPosition({4, 5, 6});
  InteractiveMonitorData a, b;
  a.Init(&log, 1);
  b.Init(&log, 2);
  // The identities "1-1-99" and "2-1-99" differ here too, but instances are compared by their
  // client id, which is 99 in both.
  EXPECT_TRUE(a.Equals(&b)) << "the client ids decide";
  EXPECT_THAT(a.ClientObjectData->ClientObjectPos, IsNear(Vector3(4, 5, 6)));
  EXPECT_EQ(a.ClientObjectData->StdWorldUnitID, 2001);

  // A second owner of the details shows that Reset clears the object in place. Whoever still holds
  // the details of a record sees them emptied, here with a client id of 0.
  const auto details = a.ClientObjectData;
  a.Reset();
  EXPECT_EQ(a.ClientObjectData, details) << "details are kept for reuse";
  EXPECT_EQ(details->ClientObjectID, 0u);
  EXPECT_EQ(a.InteractiveMonitorDataGuid, "");
  EXPECT_FALSE(a.EqualsByInteractiveInterface(&log));
}

TEST_F(InteractionTargets, BuildingPointsAreRegisteredWhileEnabled) {
  // This refers to the live list, so the counts below follow each change without fetching it
  // again.
  const auto& points = BuildPieceInteractiveMonitorManager::GetInteractiveInterfaceList();
  BuildPieceInteractiveMonitor& first = Point("r1", 1, 1);
  BuildPieceInteractiveMonitor& second = Point("r1", 1, 2);
  ASSERT_EQ(points.Count(), 2);
  EXPECT_EQ(points.First()->Value, &second) << "the latest first";

  // Disabling takes the point out and enabling puts it in at the front, so it overtakes the second
  // one and is not listed twice.
  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ(points.Count(), 2);
  EXPECT_EQ(points.First()->Value, &first);
  EXPECT_THAT(TakeErrors(), IsEmpty());

  // Adding a registered point again logs an error and leaves the list as it was.
  BuildPieceInteractiveMonitorManager::AddSceneObjInteravtiveInterface(&first);
  EXPECT_EQ(points.Count(), 2);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Override Add InteractiveInterface")));

  second.Object().DestroyNow();
  EXPECT_EQ(points.Count(), 1);
}

// The search covers the object and its children. A search without result is not remembered, since
// the collider added later is found, while a found collider is kept until it is destroyed.
TEST_F(InteractionTargets, ASceneObjectFindsItsColliderAgainOnceItIsGone) {
  SceneObject& door = SceneObject::Create("Door");
  auto& target = door.AddComponent<SceneObjInteractiveMonitor>();
  EXPECT_FALSE(target.InteractiveGetCollider());
  SceneObject& leaf = SceneObject::Create("Leaf", &door);
  auto& first = leaf.AddComponent<BoxCollider>();
  EXPECT_EQ(target.InteractiveGetCollider(), &first);
  // This collider sits on the door itself, yet the cached one of the leaf is still returned.
  auto& second = door.AddComponent<SphereCollider>();
  EXPECT_EQ(target.InteractiveGetCollider(), &first) << "it is cached";
  first.DestroyNow();
  EXPECT_EQ(target.InteractiveGetCollider(), &second);
  EXPECT_EQ(target.InteractiveGetObjectType(), 3);
}

TEST_F(InteractionTargets, ReachTheScriptsByReferenceWithTheirDetails) {
  // The listener has to be connected before the effect is sent. It notes the fields of each target
  // first and overwrites UnitGuid afterwards, so the noted text still shows the old value.
  Script(
      "seen = {} require('Arena.InteractiveMonitorProxy').selected:Connect(function(effect, targets) "
      "  for i = 0, targets.Count - 1 do local t = targets[i] "
      "    local object = t.ClientObjectData "
      "    table.insert(seen, string.format('%d %d %s %s %s %s %s %s', effect, t.InteractiveType, "
      "      t.InteractiveMonitorDataGuid, t.MonitorDataObj and t.MonitorDataObj.name or 'none', t.UnitGuid, "
      "      tostring(t.UnitDigGuid), object and tostring(object.ClientObjectID) or 'none', "
      "      object and tostring(object.ClientObjectPos.y) or 'none')) "
      "    t.UnitGuid = 'seen' "
      "  end "
      "end)");
  auto unit = std::make_shared<InteractiveMonitorData>();
  unit->InteractiveMonitorDataGuid = "7-0-u1";
  unit->MonitorDataObj = &SceneObject::Create("Boar");
  unit->UnitGuid = "u1";
  unit->UnitDigGuid = 12;
  auto log = std::make_shared<InteractiveMonitorData>();
  log->InteractiveType = 1;
  log->InteractiveMonitorDataGuid = "7-1-99";
  // The details are filled by position: the fourth value, 99, is the client id and the vector is
  // the position, whose y of 2 ends the expected text.
  log->ClientObjectData =
      std::make_shared<InteractiveClientObjectData>(1, 0, 0, 99, 0, Vector3(1, 2, 3), nullptr);
  FLinkedList<LuaInteractiveMonitorProxy::Target> targets;
  targets.AddLast(unit);
  targets.AddLast(log);

  LuaKernel::GetProxy<LuaInteractiveMonitorProxy>()->OnInteractiveEffect(7, targets);
  // The log has no unit id, which leaves two spaces in a row after "none", and its UnitDigGuid is
  // 0. The unit has no client details, so its last two fields read "none".
  EXPECT_EQ(Script("return table.concat(seen, ', ')").ToText(),
            "7 0 7-0-u1 Boar u1 12 none none, 7 1 7-1-99 none  0 99 2");
  EXPECT_EQ(unit->UnitGuid, "seen") << "the scripts wrote into the target itself";
  // Records made by scripts start out as units. The two match by their UnitGuid "a" although one
  // has the identity "x" and the other has none.
  EXPECT_EQ(
      Script("local r = InteractiveMonitorData.New() r.UnitGuid = 'a' "
             "local s = InteractiveMonitorData.New() s.UnitGuid = 'a' s.InteractiveMonitorDataGuid = 'x' "
             "return tostring(r:Equals(s)) .. ' ' .. r:ToString()")
          .ToText(),
      "true InteractiveType:Unit UnitGuid:a InteractiveMonitorDataGuid:");
}

}  // namespace
}  // namespace qx
