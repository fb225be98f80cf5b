#pragma once

#include "ui/color/ui_drag_base.h"

namespace qx {

class BakeBlendShape;
class ParticleEmitter;
class UiGroup;

// A square pad whose handle sets two face features at once, one for each axis, from 0 at the left or bottom
// edge to 1 at the right or top one. It shapes the face while it is dragged and tells the scripts the values.
class CrossDrag : public UIDragBase, public PressHandler {
 public:
  // The particle effect on the handle's child of that name, played while the pad is dragged.
  void InitPartical(const std::string& particalName);
  // Back to rest: dimmed, without the touch marker and the effect.
  void ResetComponent();
  void OnBeginDragCallBack(Vector2 pos);
  void OnDragEndEventCallBack(Vector2 pos);
  // A drag step, at a point already kept within the pad.
  void SetBondsValueDragEvent(Vector2 pos);
  // `value1` is shaped by the horizontal axis, `value2` by the vertical one.
  void SetBakeBlendShapeAndID(Handle<BakeBlendShape> blend_shape, int value1, int value2);
  // Shapes the face; only the vertical value is kept from going below 0.
  void SetBondsValue(float x_value, float y_value);
  // Shows a stored value: keeps it as it is, shapes the face and moves the handle there.
  void SetNormalValue(float x_value, float y_value);
  void SetOnPointUpDelegateListener(Callback<void()> action) { OnPointUpDelegate = std::move(action); }
  // Such as "0.5|0.25".
  std::string GetCurrentValue() const;

  void OnPointerDown(PointerEvent& event_data) override;
  void OnPointerUp(PointerEvent& event_data) override;
  void OnCreate() override;
  void OnDestroy() override;

  float XValue() const { return xValue; }
  float YValue() const { return yValue; }
  void SetXValue(float value) { xValue = value; }
  void SetYValue(float value) { yValue = value; }

  Handle<UiGroup> mCrossSliderBg;
  Handle<SceneObject> mCrossSliderTouch;
  Handle<ParticleEmitter> mDragParticle;
  Callback<void(bool)> CrossDragPlayRoleActionStopCallBack;
  Callback<void(float, float, bool)> SaveDataDelegate;
  Callback<void(int, float)> CrossDragLocalizedDelegate;
  Callback<void()> OnPointUpDelegate;
  float xValue = 0, yValue = 0;
  int mBoneID1 = 0, mBoneID2 = 0;
  Handle<BakeBlendShape> blendShape;

  // How opaque the pad is while it is held, and at rest.
  static constexpr float kHeldAlpha = 1, kRestAlpha = 0.7f;

 private:
  void ShowTouch(bool shown);
  void ReportValues();
};

}  // namespace qx
