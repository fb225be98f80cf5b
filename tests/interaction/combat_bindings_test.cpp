/*
 * Runs one script that uses the bound weapon detector, the delayed bind keys, the bow's aim line
 * and the aim point manager. The script asserts what it can check itself and returns one number
 * that carries two further results to C++.
 */
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

using CombatBindings = CombatTest;

TEST_F(CombatBindings, ScriptsDriveWeaponsArrowsTheAimLineAndTheCrosshair) {
  // The detector gets no owner, so its calls only have to run. The box centre has height 0 because
  // the weapon is left where it was created.
  const lua::Value result = RunScript(R"(
    local weapon = SceneObject.New("Weapon")
    local box = weapon:AddComponent(BoxCollider)
    local detector = weapon:AddComponent(MeleeWeaponDetector)
    detector:BindSkillInfo(7, 2, 3, 0.5)
    detector:RegistHitCallback(function(object, point, direction) end)
    detector:ClearHitCalback()
    detector:StartDetect(1)
    detector:UpdateDetect()
    detector:InitDetector(1, 0, 1)
    detector:DetectorUpdate(0.5, 0, 1, 1)
    detector:ResetDetector()
    assert(detector:GetWeaponCenterPosition(box).y == 0)
    assert(detector == weapon:GetComponent(MeleeWeaponDetector))

    local key = DelayBindObjectMapping.GetKey()
    assert(DelayBindObjectMapping.Prebind(key) == "")
    DelayBindObjectMapping.Remove(key)
    DelayBindObjectMapping.Clear()

    local line = SceneObject.New("Line"):AddComponent(BowAimLineRenderer)
    line.StepLength = 1
    line:UpdateLine(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 10, 9.8, 5)
    line:EnableAimLineRenderer(false)

    AimPointManager.UpdateAimPointScatterParameter(3, 2, 0.5, true)
    assert(AimPointManager.IsCharing() and AimPointManager.GetChargePercentage() == 0.5)
    return detector.MaxHitCount * 10 + AimPointManager.GetScatterScaleFactor()
  )");
  // 32 is 3 * 10 + 2: the hit limit of 3 given to BindSkillInfo and the scale of 2 given to
  // UpdateAimPointScatterParameter.
  EXPECT_EQ(result.As<double>(), 32);
}

}  // namespace
}  // namespace qx
