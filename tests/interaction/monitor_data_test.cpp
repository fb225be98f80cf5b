#include "interaction/interactive_monitor_data.h"
#include "script/proxies/interactive_monitor_proxy.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

using InteractionTargets = UnitsTest;

TEST_F(InteractionTargets, ReachTheScriptsByReferenceWithTheirDetails) {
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
  log->ClientObjectData = std::make_shared<InteractiveClientObjectData>(Vector3(1, 2, 3), 99);
  FLinkedList<LuaInteractiveMonitorProxy::Target> targets;
  targets.AddLast(unit);
  targets.AddLast(log);

  LuaKernel::GetProxy<LuaInteractiveMonitorProxy>()->OnInteractiveEffect(7, targets);
  EXPECT_EQ(Script("return table.concat(seen, ', ')").ToText(),
            "7 0 7-0-u1 Boar u1 12 none none, 7 1 7-1-99 none  0 99 2");
  EXPECT_EQ(unit->UnitGuid, "seen") << "the scripts wrote into the target itself";
}

}  // namespace
}  // namespace qx
