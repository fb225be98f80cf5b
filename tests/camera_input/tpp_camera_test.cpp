/*
 * Checks the camera that follows the local player: its place, its reaction to walls, its
 * parameters, aiming, shakes and its return to the player. The fixture makes a tagged main camera
 * and a player with a loaded figure, then lets both settle for 100 frames. Tests change the
 * player, the surroundings or the controller's parameters, step, and read the result from the
 * camera's own transform. At rest the eye is 4 units behind a point 1.8 above the player's feet.
 */
#include "camera_input/camera/tpp_camera.h"

#include "camera_input/camera/camera_controller.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "tests/camera_input/touch_test.h"
#include "tests/support/allocations.h"
#include "ui/ui_root_manager.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

namespace qx {
namespace {

using enum TPPCameraParameterType;

class ThirdPersonTest : public TouchTest {
 protected:
  ThirdPersonTest() {
    camera_.Object().SetTag("MainCamera");
    const Ref<Template> skeleton = Catalogue::Require<Template>("Figures/Character/Skeleton.template.json");
    UnitManager::Instance().SetLocalPlayerGuid("me", 1);
    player_ = UnitManager::Instance().CreateUnit("me", 1, UnitTypeDefine::LocalCharacter, kZero, kZero, 0,
                                                 skeleton->Root(), {});
    player_->InitStateMap();
    player_->StartLoadVisual();
    Step(100);
  }
  // The unit manager is reached through a static instance, so the player has to be destroyed here
  // or it would live on into the next test.
  ~ThirdPersonTest() override { UnitManager::DestroyUnitManager(); }

  static TPPCamera& View() { return *CameraController::Instance().GetCameraProcessor<TPPCamera>(); }
  // The box is 1 thick, so its faces lie half a unit before and behind the given centre.
  static BoxCollider& Wall(Vector3 center) {
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(27);
    wall.SetLocalPose(center, kIdentity, {20, 20, 1});
    return wall.AddComponent<BoxCollider>();
  }
  Vector3 Eye() const { return camera_.Object().Position(); }
  // Euler angles may come as 359 instead of -1; the signed form lets two yaws on either side of 0
  // be subtracted.
  float Yaw() const { return DeltaAngle(0, camera_.Object().EulerAngles().y); }

  Camera& camera_ = SceneObject::Create("Main Camera").AddComponent<Camera>();
  Handle<UnitBase> player_;
};

TEST_F(ThirdPersonTest, StandsBehindThePlayerWithinThePitchLimits) {
  EXPECT_THAT(Eye(), IsNear(Vector3(0, 1.8f, -4)));
  EXPECT_NEAR(camera_.field_of_view, 44.83f, 0.01f);
  // Both updates run in each frame, so they must not allocate once the camera has settled.
  EXPECT_EQ(
      AllocationsIn([] { CameraController::Instance().Update(), CameraController::Instance().LateUpdate(); }),
      0u);

  // Facing is given in thousandths of a degree. The pitch of 80 degrees is held at 75, and it
  // enters the camera's rotation with its sign reversed.
  player_->SetFaceYaw(90'000);
  player_->SetFacePitch(80'000);
  Step();
  EXPECT_THAT(Eye(), IsNear(Vector3(0, 1.8f, 0) + Euler(-75, 90, 0) * kBack * 4.0f));
}

TEST_F(ThirdPersonTest, AWallPullsItInUntilItIsGone) {
  BoxCollider& wall = Wall({0, 0, -2.5f});
  Step(300);
  // The near face of the wall is at -2, and the eye stops 0.3 in front of it.
  EXPECT_NEAR(Eye().z, -1.7f, 0.03f);
  // A trigger no longer blocks the view. The eye is still nearer than -2.5 five frames later, so
  // it moves back out gradually instead of jumping.
  wall.SetTrigger(true);
  Step(5);
  EXPECT_GT(Eye().z, -2.5f);
  Step(300);
  EXPECT_NEAR(Eye().z, -4, 0.01f);
}

TEST_F(ThirdPersonTest, ParametersJumpOrBlend) {
  CameraController::SetArenaCameraParameter(CameraOffsetZ, 6);
  // Setting `Max` makes the new offset hold in the very next frame, while `ApplyCameraParameter`
  // below starts a blend that has barely left -6 after one frame and ends at exactly -2.
  CameraController::SetArenaCameraParameter(Max, 1);
  Step();
  EXPECT_FLOAT_EQ(Eye().z, -6);
  CameraController::SetArenaCameraParameter(CameraOffsetZ, 2);
  CameraController::ApplyCameraParameter();
  Step();
  EXPECT_LT(Eye().z, -5.8f);
  Step(50);
  EXPECT_FLOAT_EQ(Eye().z, -2);
}

TEST_F(ThirdPersonTest, TheViewpointStickSwingsTheViewButNotTheAim) {
  UIRootManager::InitUIRoot();
  Catalogue::Require<Template>("GUI/Template/Hud.template.json")
      ->Instantiate(UIRootManager::GetUIRoot()->Find("Camera/Canvas"));
  const BoxCollider& target = Wall({0, 0, 10.5f});
  Step();
  const float yaw = Yaw();
  const Vector3 aim = CameraController::GetAimPos(0, false);
  // The wall's near face is at 10.5 - 0.5, and the aim lands on it.
  EXPECT_NEAR(aim.z, 10, 0.01f);
  EXPECT_EQ(CameraController::GetAimPointTarget().Get(), &target);

  Hold(0, {1570, 410});
  Hold(0, {1670, 410});
  Step(100);
  // The stick's pull turns the view by 15 degrees while the aim position stays put; lifting the
  // finger brings the old yaw back.
  EXPECT_NEAR(Yaw() - yaw, 15, 0.01f);
  EXPECT_THAT(CameraController::GetAimPos(0, false), IsNear(aim));
  Lift(0);
  Step(100);
  EXPECT_NEAR(Yaw(), yaw, 0.01f);
}

TEST_F(ThirdPersonTest, ShakesLeaveNoOffsetAndYieldToLookingAround) {
  // The sign of the angle decides: at 5 the shake is suppressed, at -5 it moves the camera.
  for (const auto& [view_offset, shakes] : {std::pair(5.0f, false), {-5.0f, true}}) {
    CameraController::SetArenaCameraParameter(HorizontalOffsetAngle, view_offset);
    Step(50);
    CameraController::Shake(1, 1, 1, 1, 1, 1, 1, 10, 0, 0.3f, 0, false, 3);
    Step(2);
    EXPECT_EQ(camera_.Object().LocalPosition() != kZero, shakes);
  }
  Step(20);
  // The shake offset is the camera's local position. Once the shake is over, even a position set
  // from outside is brought back to zero in the next frame.
  camera_.Object().SetPosition({100, 0, 0});
  Step();
  EXPECT_EQ(camera_.Object().LocalPosition(), kZero);
}

TEST_F(ThirdPersonTest, GlidesBackInAndReportsOnce) {
  int arrivals = 0;
  // The follow transform is moved away first, so there is a distance to glide over and the
  // callback cannot come at once.
  CameraMisc::GetCameraFollowTransform()->SetPosition({5, 3, 5});
  View().EnterTPPCamera(kZero, [&] { ++arrivals; });
  Step(5);
  EXPECT_EQ(arrivals, 0);
  Step(100);
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
}  // namespace qx
