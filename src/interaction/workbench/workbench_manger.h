#pragma once

#include "engine/math/vector.h"
#include "interaction/workbench/workbench_trans_data.h"

namespace qx {

class UiText;

// What the scripts use to enter and leave the workbench view, and a few services of the workbench screen.
class WorkbenchManger {
 public:
  // Flies the camera to the bench's default view; `callback` runs once that flight has ended. Within the
  // view, a tap on the bench's drawing book opens the formulas.
  static void EnterWorkbench(Handle<SceneObject> trans, const std::string& guid, int mateDataID,
                             VoidFunctionCallback callback);
  // Hands the camera back to the third-person view, which calls `callback` once it is back. False, and
  // nothing done, outside the workbench view.
  static bool ExitWorkbench(VoidFunctionCallback callback);
  // Nothing before the first entry.
  static void ReloadTipsUIData(const std::vector<int>& cameraIDs,
                               const std::vector<Handle<SceneObject>>& Items, const Vector2& canvasSize,
                               const std::string& tipContentName, const std::string& tipLineName,
                               const std::string& tipContentSizeName);
  // Lets a tap on the bench's finished-order box count again, once an order has finished.
  static void OrderFinishedGetBoxState(const std::string& workbenchID);
  // Takes the layers out of the main camera's view, or puts them back.
  static void CameraCullingMask(const std::vector<int>& layers, bool isCulling);
  // `textAnchor` runs from upper left (0) to lower right (8), row by row.
  static void SetTextAlignment(Handle<UiText> text, int textAnchor);
};

}  // namespace qx
