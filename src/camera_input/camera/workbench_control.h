#pragma once

#include <array>

#include "camera_input/camera/camera_animation.h"
#include "camera_input/input/input_receivers.h"
#include "engine/math/quaternion.h"
#include "interaction/workbench/workbench_trans_data.h"

namespace qx {

class Camera;
class UiRect;

// The camera at a workbench. The bench is seen from a small graph of views, rows of the WorkBenchCarmera
// table: a flight brings the camera to each, and a swipe turns it towards the neighbour in that direction
// and, once far or fast enough, flies on to it. Tips over each view's point follow it on the screen.
class WorkbenchControl : public CameraAnimation, public IInputMoveEventReceiver {
 public:
  enum class E_SlideDir { Up, Down, Left, Right, None };
  enum class E_WorkbenchType { Weapon = 1, Clothing, Cooking, MeltingPot, Electrical, Chemistry, Home };

  WorkbenchControl();

  // Stops taking drags and drops the tips.
  void Exit();

  // The tips, one widget per view; the names are those of each widget's line, content box and the box's
  // measure. Lists of different lengths clear the tips.
  void ReloadTipsUIData(const std::vector<int>& cameraIDs, const std::vector<Handle<SceneObject>>& Items,
                        const Vector2& canvasSize, const std::string& tipContentName,
                        const std::string& tipLineName, const std::string& tipContentSizeName);
  void InitScreenSize(const Vector2& canvasSize);
  void UpdateTipsPos();
  void UpdateTipsStyle(int i, const Vector2& pos);
  // Where the line from pos1 to pos2 leaves the screen, scaled to the canvas; crossPos stays if it does not.
  void OnLinearAlgebra(const Vector3& pos1, const Vector3& pos2, Vector3& crossPos) const;
  bool GetPoint(const Vector3& p1, const Vector3& p2, const Vector2& p3, const Vector2& p4,
                Vector3& crossPos) const;
  static bool GetOnLine(const Vector2& p1, const Vector2& p2, const Vector2& p3);
  // Shows (or hides) the tips that are hidden.
  void SetItemActive(bool active);

  E_SlideDir GetSlideDir(const Vector3& dir) const;
  static float GetTouchMoveZoomFactor();
  static float ClampAngle(float angle, float min, float max);
  static float PointToAngle(const Vector2& p1, const Vector2& p2);

  // The input protocol.
  int MouseButton() const override { return 0; }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::WorkBenchCamera;
  }
  bool ConfirmIsReceiveThisMoveEvent(Vector3, int) override { return true; }
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                        Vector3 offset) override;

  int mCurCameraID = 0, mDefaultCameraID = 0;
  VoidFunctionCallback OnEnterCallback;
  std::string mWorkbenchID;
  int mWorkbenchMetadataID = 0;
  std::array<float, 4> mLimitAngle{};  // Degrees towards each neighbour, by E_SlideDir; 0 for none.
  std::array<float, 2> mCurLimitAngle{};
  std::array<Vector3, 4> mAllRotateAxis{};
  int mCurSelectedID = 0;
  E_SlideDir mMoveDir = E_SlideDir::None;
  Vector3 PreviousMousePos;
  std::array<float, 2> mLastSpeed{};
  int mLastSpeedIndex = 0;
  bool mIsValid = false;
  int mSign = 0;
  float fingerActionSensitivity = 10;  // Pixels that a drag's step must reach before the drag counts.
  bool mIsValidSensitivity = false;
  float sensitivityAmt = 1;
  float smoothSpeed = 5;
  Vector3 mRotateAxis;
  float mRotationX = 0;
  Quaternion mOriginQuaternion{0, 0, 0, 0};

  // The tips.
  std::vector<Vector3> mTipsWorldPos;
  std::vector<Handle<UiRect>> mTipItems, mTipContent, mTipLine;
  bool has_tips_ = false;
  Vector2 CanvasSize, ItemSize;
  Vector2 mTipContentPos;
  float mRealHeight = 0;  // The canvas's height, which bounds the tips' room above.
  Handle<Camera> mCachedCamera;
  std::vector<int> mCurTipDir;
  static inline float margin = 0;
  Vector3 ScreenCenterPoint;
  Vector2 la, lb, ra, rb;

 protected:
  void OnDestroy() override;
  void OnUpdate(float delta, float smooth_delta) override;
  void OnSwitch(const std::any& parameters) override;
  void OnEndMoveCallback() override;
  void OnStepEndMoveCallback() override;

 private:
  void GetAngle(int ID, float& angle, Vector3& axis, E_SlideDir dir);
  void RotationCamera(float RotateSpeed);
  void Release();
  void Register(bool registered);
  void Announce(int id);

  bool receiving_ = false;
};

}  // namespace qx
