/*
 * Switches CameraController between the workbench view and the third-person view, and keeps the
 * bench's visual informed of whether its drawing book may be tapped. Entering sets that flag and
 * leaving clears it, with the bench found by its guid each time. The class holds no state of its
 * own: what must last from entry to exit lives in the WorkbenchControl processor. The other
 * functions are small services that quietly do nothing when their target does not exist.
 */
#include "interaction/workbench/workbench_manger.h"

#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "camera_input/camera/workbench_control.h"
#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "interaction/workbench/workbench_unit_component.h"
#include "units/kinds/world_unit.h"
#include "units/unit_manager.h"

namespace qx {
void WorkbenchManger::EnterWorkbench(Handle<SceneObject> trans, const std::string& guid, int mateDataID,
                                     VoidFunctionCallback callback) {
  CameraController& cameras = CameraController::Instance();
  cameras.InitCameraProcessor<WorkbenchControl>();
  cameras.SwitchCameraProcessor<WorkbenchControl>(
      WorkbenchTransData(trans, guid, mateDataID, std::move(callback)));
  // A bench without a visual still gets the camera view; only the tap on the book is not enabled.
  if (WorkBenchUnitComponentVisual* visual = WorkBenchUnitComponentVisual::OfUnit(guid))
    visual->Ray_IsTriggerFormulaUIOnClick(true);
}

bool WorkbenchManger::ExitWorkbench(VoidFunctionCallback callback) {
  CameraController& cameras = CameraController::Instance();
  auto* bench = dynamic_cast<WorkbenchControl*>(cameras.CurCameraProcessor.Get());
  // On this path the callback is not called, so a caller waiting for it has to look at the result.
  if (!bench) return false;
  // Read before Exit(), so that nothing this call changes can affect the point handed to the
  // third-person camera.
  const Vector3 look = bench->GetCurLookPos();
  bench->Exit();
  if (TPPCamera* third_person = cameras.GetCameraProcessor<TPPCamera>()) {
    // The callback is captured by value because the flight may end long after this function has
    // returned.
    third_person->EnterTPPCamera(look, [callback] {
      if (callback) callback();
    });
    cameras.SwitchCameraProcessor<TPPCamera>();
  } else {
    // Without a third-person view there is nothing to return to: the camera stays, and the mode ends.
    LogSubsystem::LogError("WorkbenchManger ExitWorkbench has no third-person camera to return to");
    // With no current processor, a second call fails the cast above and returns false.
    cameras.CurCameraProcessor = nullptr;
    if (callback) callback();
  }
  // Comes after both branches, so the book stops reacting even when there was no third-person
  // camera.
  if (WorkBenchUnitComponentVisual* visual = WorkBenchUnitComponentVisual::OfUnit(bench->mWorkbenchID))
    visual->Ray_IsTriggerFormulaUIOnClick(false);
  return true;
}

void WorkbenchManger::ReloadTipsUIData(const std::vector<int>& cameraIDs,
                                       const std::vector<Handle<SceneObject>>& Items,
                                       const Vector2& canvasSize, const std::string& tipContentName,
                                       const std::string& tipLineName,
                                       const std::string& tipContentSizeName) {
  // Looks the processor up by type rather than taking the current one, so the view need not be
  // active.
  if (auto* bench = CameraController::Instance().GetCameraProcessor<WorkbenchControl>())
    bench->ReloadTipsUIData(cameraIDs, Items, canvasSize, tipContentName, tipLineName, tipContentSizeName);
}

void WorkbenchManger::OrderFinishedGetBoxState(const std::string& workbenchID) {
  if (WorkBenchUnitComponentVisual* visual = WorkBenchUnitComponentVisual::OfUnit(workbenchID))
    visual->UpdateBoxCollider();
}

// Changes only the listed layers. Layers 3 and 5 give the bits 40: culling turns a mask of 255
// into 215, and restoring turns 215 back into 255. An empty list changes nothing.
void WorkbenchManger::CameraCullingMask(const std::vector<int>& layers, bool isCulling) {
  const Handle<Camera> camera = CameraMisc::GetCachedCamera();
  if (!camera) return;
  uint32_t bits = 0;
  // Negative layers wrap as they would in a shift by the low five bits.
  for (const int layer : layers) bits |= 1u << (static_cast<unsigned>(layer) & 31u);
  // The work is done unsigned because layer 31 falls on the sign bit of the camera's signed mask.
  const auto mask = static_cast<uint32_t>(camera->culling_mask);
  camera->culling_mask = static_cast<int32_t>(isCulling ? mask & ~bits : mask | bits);
}

void WorkbenchManger::SetTextAlignment(Handle<UiText> text, int textAnchor) {
  if (!text) return;
  // The cast below relies on TextAlignment counting from 0 in the same order as the script's
  // anchors. A number outside that range is logged and the text keeps its alignment.
  if (textAnchor < 0 || textAnchor > static_cast<int>(TextAlignment::BottomRight))
    return LogSubsystem::LogError("WorkbenchManger SetTextAlignment: no text anchor {}", textAnchor);
  text->alignment = static_cast<TextAlignment>(textAnchor);
}

}  // namespace qx
