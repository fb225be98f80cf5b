/*
 * Drives the cameras that show off roles, items and interface models, and checks where they end up
 * after a number of frames. Tests either load a sample scene or build a few objects by hand, then
 * act through touches, direct calls or Lua. Most movements are eased, so a check soon after the
 * input proves that nothing jumps, and one after a long `Step` proves where the movement ends.
 * Object and scene names used here, such as `CameraPoints/Half`, must match the loaded scenes.
 */
#include "camera_input/camera/camera_animation.h"
#include "camera_input/camera/camera_controller.h"
#include "camera_input/showcase/depot_camera_controller.h"
#include "camera_input/showcase/item_show_arena_camera.h"
#include "camera_input/showcase/role_create_camera_controller.h"
#include "camera_input/showcase/role_pre_view_camera.h"
#include "camera_input/showcase/ui3d_camera_manager.h"
#include "engine/assets/scene_loading.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/physics/collider.h"
#include "render/view/camera_helper.h"
#include "script/lua_kernel.h"
#include "tests/camera_input/touch_test.h"

namespace qx {
namespace {

class ShowcaseTest : public TouchTest {
 protected:
  static void Load(const char* scene) {
    SceneLoading::Load(scene, LoadSceneMode::Single);
    Step();
  }
  // The tag is set before the lookup, and the camera returned is the one `CameraMisc` holds, so
  // the test and code that asks `CameraMisc` work on the same object.
  static Camera& MakeMainCamera() {
    SceneObject::Create("Main Camera").AddComponent<Camera>().Object().SetTag("MainCamera");
    return *CameraMisc::GetCachedCamera();
  }
};

TEST_F(ShowcaseTest, TheHallGlidesBetweenViewsAndADragTurnsTheRole) {
  Load("scenes/dating");
  const SceneObject& camera = Camera::Main()->Object();
  const Vector3 start = camera.Position();
  DepotCameraSwitcher::CameraLookAtHalf();
  Step();
  // One frame after the call the camera is still within 0.3 of its start, which a jump to the new
  // view would break.
  EXPECT_THAT(camera.Position(), IsNear(start, 0.3f));
  Step(300);
  EXPECT_THAT(camera.Position(), IsNear(Scenes::Find("CameraPoints/Half")->Position()));

  Drag({900, 500}, {100, 40});
  EXPECT_NEAR(Scenes::Find("Role")->EulerAngles().y, 130, 0.01f);

  // Nothing of the hall is called once it is gone.
  Scenes::Open("Empty", LoadSceneMode::Single);
  DepotCameraSwitcher::CameraLookAtAll();
  Drag({900, 500}, {100, 0});
}

TEST_F(ShowcaseTest, ScriptsTakeTheHallsLimitsFromARowAndAimItThemselves) {
  Load("scenes/dating");
  LuaKernel::InitKernel();
  const auto lua = [](std::string_view code) { return LuaKernel::GetMainState()->Run(code).ToText(); };
  // The row needs its other keys too, so the loop fills them with 0. The call with nil comes after
  // the real row and must leave its values in place, which the next check reads back.
  lua(R"(
    local row = {_Id = 1, _CameraId = "Half", _MinDistance = 1.5, _MaxDistance = 6, _PitcAngleUp = -10,
                 _PitcAngleDown = 20, _CameraRotaSpeed = 4}
    for _, key in ipairs({"_CameraMoveSpeed", "_CameraScaleSpeed", "_HeightOffset", "_LowerLimitHeightOffset",
                          "_UpperLimitHeightOffset", "_MinShadowDistance", "_MaxShadowDistance",
                          "_DefaultShadowDistance", "_ShadowCascades", "_CharacterLookatYOffset"}) do
      row[key] = 0
    end
    hall = DepotCameraController.Instance
    hall:SetCameraInfo(row)
    hall:SetCameraInfo(nil)
    hall:CameraLookAt("Half"))");
  EXPECT_EQ(lua("return hall.MinDistance .. ' ' .. hall.PitchAngleDown .. ' ' .. hall.CameraSpeed"),
            "1.5 20 4");
  Step(300);
  EXPECT_THAT(Camera::Main()->Object().Position(), IsNear(Scenes::Find("CameraPoints/Half")->Position()));
  EXPECT_EQ(lua("return string.format('%.3f', hall:GetDistanceProportion())"), "1.000");

  // A row that lacks the other keys raises an error that names the method, so a bad table can be
  // traced from the message.
  EXPECT_THAT(ErrorOf([&] { lua("hall:SetCameraInfo({_Id = 2})"); }), HasSubstr("SetCameraInfo"));
  Scenes::Open("Empty", LoadSceneMode::Single);
  // Lua must see the instance as nil once its scene has been replaced and a frame has passed, not
  // as a stale object.
  Step();
  EXPECT_EQ(lua("return DepotCameraController.Instance == nil"), "true");
}

TEST_F(ShowcaseTest, RoleCreationTurnsZoomsAndReportsTaps) {
  Load("scenecore/createrolescene");
  RoleCreateCameraController& view = *Scenes::FindComponent<RoleCreateCameraController>();
  // Zoom is measured as the distance from the eye to a fixed point one unit above the origin.
  const auto distance = [&] { return Distance(view.Object().Position(), Vector3(0, 1, 0)); };
  view.HeightOffset = 0;
  view.CameraLookAtByName("Body");
  Drag({900, 500}, {192, 0});
  Step(300);
  EXPECT_NEAR(view.SelectedRoleTransform->EulerAngles().y, 158, 0.01f);

  const float before = distance();
  Pinch(200, 600);
  Step(300);
  // Spreading the fingers by 400 brings the camera nearer by 400 / 1920 of 4.2, halved, which is
  // 0.4375.
  EXPECT_NEAR(before - distance(), 400 * (5 - 0.8f) / 1920 / 2, 0.01f);
  // At the same rate each of these pinches asks for about 1.5, so the four together ask for more
  // than the whole range and the distance must stop at `MinDistance`.
  for (int i = 0; i < 4; ++i) Pinch(10, 1400);
  Step(300);
  EXPECT_NEAR(distance(), view.MinDistance, 0.01f);

  int taps = 0;
  view.OnClickClosePalette = [&] { ++taps; };
  // Travel of 40 down with 3 across still counts as a tap, while 6 across, tried at the end, does
  // not.
  Drag({100, 900}, {3, -40});
  EXPECT_EQ(taps, 1);
  // Two fingers that come down together where the tap ended: the one left is no tap when it is lifted.
  Input::InjectTouch(0, {103, 860}, true);
  // The first finger was injected without a frame, so this call's frame delivers both together.
  // That injection also bypasses `fingers_`, and `Lift(0)` below releases at the position the drag
  // stored, {100 + 3, 900 - 40}, which is the same {103, 860}.
  Hold(1, {900, 900});
  Lift(1);
  Step();
  Lift(0);
  Drag({100, 900}, {6, 0});
  EXPECT_EQ(taps, 1);
}

TEST_F(ShowcaseTest, APinchedItemStopsAtItsLimitAndSpringsBack) {
  ItemShowArenaCamera& show = SceneObject::Create("Show").AddComponent<ItemShowArenaCamera>();
  // Passes by not failing: a pinch has to be harmless while `DepotViewItem` is empty.
  Pinch(100, 1400);  // Without a model.

  show.DepotViewItem = SceneObject::Create("Axe");
  Pinch(100, 1400);
  // The scale is still exactly 2 after 45 frames and exactly 1 after 35 more, so the item holds
  // its limit for a while before it springs back.
  Step(45);
  EXPECT_EQ(show.DepotViewItem->LocalScale(), Vector3(2));
  Step(35);
  EXPECT_EQ(show.DepotViewItem->LocalScale(), kOne);

  show.mRotateMode = ItemShowArenaCamera::E_RotateMode::XAxisRotate;
  Drag({900, 1000}, {500, -900});
  // The long run with large time steps lets the easing finish. The pitch ends at 89 degrees, and
  // the 500 units sideways leave no turn in this mode.
  Step(1500, 0.1);
  EXPECT_LT(Angle(show.DepotViewItem->LocalRotation(), Euler(89, 0, 0)), 0.2f);
}

TEST_F(ShowcaseTest, TheInterfaceCameraRunsOnlyForWhatTheGameCameraSees) {
  Camera& main = MakeMainCamera();
  Camera& own = SceneObject::Create("UI3D", main.Object()).AddComponent<Camera>();
  SceneObject& sign = SceneObject::Create("Sign");
  own.Object().AddComponent<UI3DCameraManager>().AddUI3DTransform(sign);
  // Beside it, above it, behind it, ahead, and beyond its far plane, which does not count.
  const std::pair<Vector3, bool> cases[] = {{{50, 0, 5}, false},
                                            {{0, 60, 5}, false},
                                            {{0, 0, -5}, false},
                                            {{0, 0, 500}, true},
                                            {{0, 0, 9000}, true}};
  for (const auto& [position, seen] : cases) {
    sign.SetPosition(position);
    // The frustum is collected again after the sign has moved, since the manager judges by the
    // collected one; the frames that follow let it switch its own camera.
    CameraHelper::CollectCameraFrustum(&main);
    Step(3);
    EXPECT_EQ(own.IsEnabled(), seen) << fmt::format("{}", position);
  }
  EXPECT_EQ(own.field_of_view, CameraMisc::CAM_FOV);
}

TEST_F(ShowcaseTest, APreviewDrawsIntoOneTexture) {
  Load("scenes/dating");
  RolePreViewCamera& preview = SceneObject::Create("Preview").AddComponent<RolePreViewCamera>();
  const Ref<RenderTexture> first = preview.GetMainTexture(40, 80);
  // Asking again for the same size gives the same texture. Another size replaces it, and the old
  // reference then tests false although the test still holds it, so callers must fetch the texture
  // again after a change of size.
  EXPECT_EQ(preview.GetMainTexture(40, 80), first);
  const Ref<RenderTexture> second = preview.GetMainTexture(64, 64);
  EXPECT_FALSE(first);

  preview.Object().SetPosition({0, 1, -3});
  Graphics::RenderNow(*preview.Object().GetComponent<Camera>());
  const Image picture = second->Read();
  // In the middle column, row 4 is covered by the role and row 60 keeps a transparent background,
  // so the picture can be laid over the interface.
  EXPECT_EQ(picture.At(32, 4).a, 255);
  EXPECT_EQ(picture.At(32, 60).a, 0);
}

TEST_F(ShowcaseTest, ACameraMoveArrivesOnTimeAndChainsOn) {
  LuaKernel::InitKernel();
  // `_NextStepID` is the place of the next row in the list, counted from 1, and 0 ends the chain.
  // Times are in milliseconds. The names are looked up under the selected role, here the bench at
  // the origin.
  LuaKernel::GetMainState()->Run(R"(
    local function Move(target, speed, time, delay, next)
      return {_ID = 0, _Edition = "", _TargetName = target, _LookAtName = "Look", _StartSpeed = speed, _AccelerateSpeed = 0,
              _ElapsedTime = time, _DelayTime = delay, _CameraRotateMaxSpeed = 0, _NextStepID = next}
    end
    TableData.CarmeraAnimition = {Move("Far", 2, 3000, 0, 2), Move("High", 0, 2500, 1500, 0)})");
  SceneObject& bench = SceneObject::Create("Bench");
  for (const auto& [name, at] :
       {std::pair("Far", Vector3(0, 0, 12)), {"High", {0, 4, 12}}, {"Look", {5, 0, 20}}})
    SceneObject::Create(name, bench).SetPosition(at);
  const SceneObject& camera = MakeMainCamera().Object();
  CameraAnimation& moves = CameraController::Instance().InitCameraProcessor<CameraAnimation>();
  // The processor is created first and then made the current one; the role is set and frames are
  // run before the move starts.
  CameraController::Instance().SwitchCameraProcessor<CameraAnimation>();
  moves.SetSelectedRole(bench, "1");
  Step(100);

  moves.StarMove(1);
  // The move of 3000 ms takes about 150 frames of 0.02 seconds: it is short of its target after
  // 148 and there after 152. The next row's delay then begins, which shows as `Waiting`.
  Step(148);
  EXPECT_LT(camera.Position().z, 11.9f);
  Step(4);
  EXPECT_THAT(camera.Position(), IsNear(Vector3(0, 0, 12)));
  EXPECT_EQ(moves.MoveStage, CameraAnimation::E_MoveStage::Waiting);

  // Only the whole seconds of the delay and of the duration count.
  Step(152);
  // The delay of 1500 ms counts as 1 second and the duration of 2500 ms as 2, so this row also
  // takes about 150 frames. Counted in full they would need 200, and the stage would not be `Stop`
  // yet.
  EXPECT_EQ(moves.MoveStage, CameraAnimation::E_MoveStage::Stop);
  EXPECT_THAT(camera.Position(), IsNear(Vector3(0, 4, 12)));
  // From {0, 4, 12} to `Look` at {5, 0, 20} is {5, -4, 8}.
  EXPECT_THAT(camera.Forward(), IsNear(Normalized(Vector3(5, -4, 8))));
}

}  // namespace
}  // namespace qx
