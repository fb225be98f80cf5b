/*
 * Drives the crosshair through the static state that AimPointManager shares between its callers.
 * One test feeds scatter and charge through UpdateAimPointScatterParameter and compares the result
 * with what the third-person camera computes. Another places a wall under the crosshair and swaps
 * the enabled and disabled marks by who owns its collider. The last writes the statics directly
 * and lets AimPointScatterStyle1 turn them into line positions, opacity and a dot. Frames must be
 * stepped between a change and its check wherever a component does the work.
 */
#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "core/global_config.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "tests/interaction/combat_test.h"
#include "units/visual/unit_maps.h"

namespace qx {
namespace {

class AimPoint : public CombatTest {
 protected:
  // These are statics and outlive a test, so they are cleared before each one; the first test
  // relies on a scatter position that starts at zero.
  AimPoint() {
    AimPointManager::CurrentScatterScreenPos = Vector4(0);
    AimPointManager::PreviousScatterAngle = 0;
  }
  static TPPCamera& View() { return *CameraController::Instance().GetCameraProcessor<TPPCamera>(); }
};

TEST_F(AimPoint, TheScatterTurnsIntoScreenPositionsThroughTheThirdPersonCamera) {
  // Scale, charge and the charging flag are stored at once even without a player. Only the screen
  // position needs one.
  AimPointManager::UpdateAimPointScatterParameter(5, 0.5f, 0.25f, true);
  EXPECT_EQ(AimPointManager::GetScatterScreenPos(), Vector4(0)) << "without a local player nothing changes";
  EXPECT_EQ(AimPointManager::GetScatterScaleFactor(), 0.5f);
  EXPECT_EQ(AimPointManager::GetChargePercentage(), 0.25f);
  EXPECT_TRUE(AimPointManager::IsCharing());

  SceneObject::Create("Main Camera").AddComponent<Camera>().Object().SetTag("MainCamera");
  Character<LocalCharactor>(1);
  Step(50);
  GlobalConfig::StandWalkScatterCoefficient = 3;  // Not for standing still.
  AimPointManager::UpdateAimPointScatterParameter(5, 1, 0, false);
  // Asked of the same camera with no frame in between, so both results come from the same view and
  // can be compared exactly.
  const Vector4 expected = View().UpdateScatterScreenPosition(5, 1);
  EXPECT_NE(expected, Vector4(0));
  EXPECT_EQ(AimPointManager::GetScatterScreenPos(), expected);
  const Vector4 wider = View().UpdateScatterScreenPosition(10, 1);
  // Nobody calls the update with 10. The component has to pick the angle up from this static in
  // its own frame, hence the wider expected position.
  AimPointManager::PreviousScatterAngle = 10;
  SceneObject::Create("Crosshair").AddComponent<AimPointManager>();
  Step();
  EXPECT_THAT(Vector2(AimPointManager::GetScatterScreenPos().z, AimPointManager::GetScatterScreenPos().w),
              IsNear(Vector2(wider.z, wider.w), 0.5f))
      << "refreshed every frame with the last angle";
}

TEST_F(AimPoint, TheCrosshairShowsWhetherWhatLiesUnderItMayBeAttacked) {
  SceneObject::Create("Main Camera").AddComponent<Camera>().Object().SetTag("MainCamera");
  LocalCharactor& player = Character<LocalCharactor>(1);
  // Kept at z = -40, far from the wall at z = 15, so that the other player's own body is not what
  // the crosshair meets.
  Charactor& other = Character(2, {0, 0, -40});
  SceneObject& wall = Slab({0, 1, 15}, {40, 40, 1}, GameLayer::LAYER_BUILDING);
  auto& manager = SceneObject::Create("Crosshair").AddComponent<AimPointManager>();
  manager.EnabledAimPointParentObj = &SceneObject::Create("Enabled");
  manager.DisabledAimPointParentObj = &SceneObject::Create("Disabled");
  Step(50);
  // Each case below depends on the wall being the target, so the test stops here if it is not.
  ASSERT_EQ(CameraController::GetAimPointTarget(), wall.GetComponent<Collider>());

  // The order matters: the wall's collider is registered to the other player in the second case
  // and stays so, which is why the unowned case comes first.
  const struct {
    bool others, pvp, allowed;
  } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const auto& [others, pvp, allowed] : cases) {
    SCOPED_TRACE(fmt::format("another player's {}, pvp {}", others, pvp));
    if (others) UnitColliderMap::Instance().RegistCollider(&other, wall.GetComponent<Collider>());
    player.UpdatePVPFlag(pvp);
    Step();
    EXPECT_EQ(manager.EnabledAimPointParentObj->IsActiveSelf(), allowed);
    EXPECT_EQ(manager.DisabledAimPointParentObj->IsActiveSelf(), !allowed);
  }
}

TEST_F(AimPoint, TheLinesOfTheCrosshairSpreadWithTheScatterAndItFadesAsTheBowCharges) {
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UiRect>();
  SceneObject& cross = SceneObject::Create("Cross", &canvas);
  cross.AddComponent<UiRect>();
  auto& group = cross.AddComponent<UiGroup>();
  SceneObject& dot = SceneObject::Create("Dot", &cross);
  std::vector<Handle<SceneObject>> lines;
  for (const Vector3& at : {Vector3(0, 10, 0), Vector3(-10, 0, 0), kZero}) {
    SceneObject& line = SceneObject::Create("Line", &cross);
    line.AddComponent<UiRect>();
    line.SetLocalPosition(at);
    lines.emplace_back(&line);
  }
  // Inactive while the style is added, so that its lines, dot and group are filled in before it
  // becomes active.
  cross.SetActive(false);
  auto& style = cross.AddComponent<AimPointScatterStyle1>();
  style.AimPointLines = lines;
  style.AimPointDotObject = &dot;
  style.AimPointCanvasGroup = &group;
  cross.SetActive(true);

  // The spread is 50 pixels times the scale. The opacities fit 1 - 3 * charge, held at 0: a charge
  // of 0.2 gives 0.4, and 0.5 gives 0.
  const struct {
    float scale, charge;
    bool charging;
    float spread, alpha;
  } cases[] = {{1, 0, false, 50, 1}, {0, 0.2f, true, 0, 0.4f}, {2, 0.5f, true, 100, 0}};
  for (const auto& [scale, charge, charging, spread, alpha] : cases) {
    SCOPED_TRACE(fmt::format("scale {}, charge {}", scale, charge));
    AimPointManager::CurrentScatterScreenPos = {300, 300, 330, 340};  // 50 pixels apart.
    AimPointManager::ScatterScaleFactor = scale;
    AimPointManager::ChargePercentage = charge;
    AimPointManager::Charging = charging;
    // Long enough for the lines to settle. Each case starts from the spread of the one before, yet
    // the result is measured from the original place: 10 + 50, then 10, then 110.
    Step(150);
    EXPECT_THAT(lines[0]->LocalPosition(), IsNear(Vector3(0, 10 + spread, 0), 0.1f));
    EXPECT_THAT(lines[1]->LocalPosition(), IsNear(Vector3(-10 - spread, 0, 0), 0.1f));
    EXPECT_EQ(lines[2]->LocalPosition(), kZero) << "a line at the centre has nowhere to go";
    EXPECT_NEAR(group.alpha, alpha, 1e-5f);
    EXPECT_EQ(dot.IsActiveSelf(), charging);
  }
}

}  // namespace
}  // namespace qx
