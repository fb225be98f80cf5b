/*
 * Registers the showcase cameras with Lua, so that scripts can aim them, feed them table rows and
 * set their callbacks. Plain methods are bound by address, and lambdas step in where an overload
 * must be picked or an argument converted.
 */
#include "camera_input/showcase/depot_camera_controller.h"
#include "camera_input/showcase/item_show_arena_camera.h"
#include "camera_input/showcase/role_create_camera_controller.h"
#include "camera_input/showcase/role_pre_view_camera.h"
#include "camera_input/showcase/role_turners.h"
#include "camera_input/showcase/ui3d_camera_manager.h"
#include "engine/graphics/texture.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "script/tables/role_records.h"

namespace qx {

void BindShowcaseCameras() {
  // Static calls that look up the hall's controller each time, so scripts need no reference to it.
  lua::Module("DepotCameraSwitcher")
      .Static("CameraLookAtAll", &DepotCameraSwitcher::CameraLookAtAll)
      .Static("CameraLookAtHalf", &DepotCameraSwitcher::CameraLookAtHalf);
  using Hall = DepotCameraController;
  // Bound on the base class, since both the hall's and the role-creation camera inherit it.
  lua::Class<OrbitCamera>("OrbitCamera").Method("GetDistanceProportion", &OrbitCamera::GetDistanceProportion);
  // CameraLookAt is overloaded, and the bare address of an overloaded method is ambiguous, so each
  // form gets its own lambda. One takes a point's name, the other a camera and a look position.
  lua::Class<Hall>("DepotCameraController")
      .Singleton()
      .Method("CameraLookAt", [](Hall& self, const std::string& name) { self.CameraLookAt(name); })
      .Method("CameraLookAt", [](Hall& self, Vector3 camera_pos,
                                 Vector3 lookat_pos) { self.CameraLookAt(camera_pos, lookat_pos); })
      .Method("UpdateCamera", &Hall::UpdateCamera)
      .Method("RefreshDefaultLookatParameter", &Hall::RefreshDefaultLookatParameter)
      .Method("SetToDefaultLookat", &Hall::SetToDefaultLookat)
      // Takes a row of TableData.RoleCamera; nil changes nothing.
      .Method("SetCameraInfo", [](Hall& self, const lua::Value& row) {
        if (!row) return self.SetCameraInfo(nullptr);
        // The row lives on the stack for this call only. That suffices because SetCameraInfo
        // copies the fields it needs and keeps no pointer.
        const auto info = Data::Read<Data::RoleCamera>(row);
        self.SetCameraInfo(&info);
      });
  lua::Enum<DepotCameraOriginType>("DepotCameraOriginType");
  lua::Class<DepotCamera>("DepotCamera").Property("IsValid", &DepotCamera::IsValid);
  lua::Class<BackPackArenaCamera>("BackPackArenaCamera");

  // IsAutoRotate is a setter here: it takes a bool and restarts the pause before the spin.
  lua::Class<ItemShowArenaCamera>("ItemShowArenaCamera")
      .Method("Init", &ItemShowArenaCamera::Init)
      .Method("Reset", &ItemShowArenaCamera::Reset)
      .Method("IsAutoRotate", &ItemShowArenaCamera::IsAutoRotate);
  lua::Class<UI3DCameraManager>("UI3DCameraManager")
      .Method("AddUI3DTransform", &UI3DCameraManager::AddUI3DTransform)
      .Method("RemoveUI3DTrans", &UI3DCameraManager::RemoveUI3DTrans)
      .Method("Update3DUITrans", &UI3DCameraManager::Update3DUITrans)
      .Method("SetCameraFor", &UI3DCameraManager::SetCameraFor);

  // CameraLookAt expects a row id written as text, while CameraLookAtByName takes the name of a
  // point. The two OnClick fields are the callbacks that a tap runs.
  lua::Class<RoleCreateCameraController>("RoleCreateCameraController")
      .Static("GetCharacterLookatYOffset", &RoleCreateCameraController::GetCharacterLookatYOffset)
      .Method("CameraLookAt", &RoleCreateCameraController::CameraLookAt)
      .Method("CameraLookAtByName", &RoleCreateCameraController::CameraLookAtByName)
      .Method("SetSelectedRole", &RoleCreateCameraController::SetSelectedRole)
      .Method("SetOnRecordDelegate", &RoleCreateCameraController::SetOnRecordDelegate)
      .Method("GetTouchMoveZoomFactor", &RoleCreateCameraController::GetTouchMoveZoomFactor)
      .Field("OnClickRole", &RoleCreateCameraController::OnClickRole)
      .Field("OnClickClosePalette", &RoleCreateCameraController::OnClickClosePalette);
  lua::Class<RolePreViewCamera>("RolePreViewCamera")
      .Method("GetMainTexture", &RolePreViewCamera::GetMainTexture)
      .Method("Update", [](RolePreViewCamera& self) { self.Update(); });
}

}  // namespace qx
