#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/scene/component.h"

namespace qx {

// Lets the player turn and pinch an item's model. Left alone, it springs back to its size and may spin.
class ItemShowArenaCamera : public Component,
                            public IInputMoveEventReceiver,
                            public IInputScaleEventReceiver {
 public:
  enum class E_RotateMode { CannotRotate, FreeRotate, XAxisRotate, YAxisRotate, Max };

  // Takes the mode and the limits of a row of the display table.
  void Init(int metadata_id);
  void Reset();
  void IsAutoRotate(bool auto_rotate);

  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::BackPackArenaCamera;
  }
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                        Vector3 offset) override;
  float GetTouchZoomFactor() override;
  void OnInputScaleEvent(float scale_offset, Vector3 default_center_pos, Vector3 cur_center_pos) override;

  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

  Handle<SceneObject> DepotViewItem;
  E_RotateMode mRotateMode = E_RotateMode::CannotRotate;
  float RootSpeedScale = 2.5f;  // Degrees a pixel.
  float RootSpeedMul = 0.5f, RootInertiaSpeedMul = 0.02f;
  float GeneralRatio = 0.05f;  // Multiplies those three.
  float TouchZoom = 8, ScaleOffset = 1, MinScale = 1, MaxScale = 2;
  float ResetTime = 1;  // Seconds from a pinch to the spring back.
  bool AutoRotate = false;
  float AutoRotateSpeedMul = 10, AutoRotatePauseTime = 2;

 private:
  void SpringBack();
  bool IsSpinDue();
  void Spin();
  void FollowDrag();

  Vector2 CurrentRotate, TargetRotate;  // Pitch and yaw.
  Vector3 PreviousPosition;
  bool IsTouchScale = false, IsTweenScale = false;
  float ScaleTime = 0;
  bool AutoRotateCache = false;  // Off during a drag.
  float mAotuRotateCountDown = 0, mAotuRotateTempSpeed = 0, mRotateDir = 0;
};

}  // namespace qx
