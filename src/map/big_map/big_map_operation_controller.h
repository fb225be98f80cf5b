/*
 * Declares the gesture side of the big map, whose input callbacks record what Update then carries
 * out. The layer, its parent and its sizes are held as handles that the view replaces at every
 * change of layer, so nothing here should keep them from one event to the next.
 */
#pragma once

#include <optional>

#include "camera_input/input/input_receivers.h"
#include "engine/base/callback.h"
#include "engine/canvas/ui_events.h"
#include "engine/scene/component.h"

namespace qx {

class BigMapView;
class MapInfo;

// Turns touches on the big map into its movements: a drag with inertia, pinches that switch layers, and
// single and double taps reported with the world position under the finger. While it runs it also drives the
// big map's markers.
class BigMapOperationController : public Component,
                                  public IInputMoveEventReceiver,
                                  public IInputScaleEventReceiver,
                                  public PressHandler,
                                  public DragHandler {
 public:
  using OnClick = Callback<void(Vector3 world, Vector2 screen)>;
  using OnDoubleClick = Callback<void(Vector3 world)>;

  void Init(SceneObject* obj, BigMapView* view, OnDoubleClick onDoubleClickCallBack, OnClick onClickCallBack,
            float onLongClickTime);
  void SetCurrentMapObj(SceneObject* obj);

  int MouseButton() const override { return 0; }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::Map;
  }
  // Accepts every move event offered; which ones are acted on is decided in OnInputMoveEvent.
  bool ConfirmIsReceiveThisMoveEvent(Vector3, int) override { return true; }
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 beginPos, Vector3 currentPos,
                        Vector3 offset) override;
  float GetTouchZoomFactor() override;
  void OnInputScaleEvent(float scaleOffse, Vector3 defaultCenterPos, Vector3 curCenterPos) override;
  void OnPointerDown(PointerEvent& eventData) override;
  void OnPointerUp(PointerEvent& eventData) override;
  // Left empty because drags arrive through OnInputMoveEvent.
  void OnDrag(PointerEvent&) override {}

  // Scales the layer about a screen point that stays where it is.
  void CalculateTouchPosScaleToMapPos(const Vector2& pos, const Vector3& scale);
  // Returns true if a change of layer was asked for; the caller then leaves the scale alone.
  bool CheckChangeMap(float scale);
  Vector2 VerifyMapAnchoredPos(const Vector2& pos) const;
  void CalculateBorder();
  Vector2 GetCurrentBorder() const;
  Vector2 ScreenToAnchorPosition(const Vector2& pos, const SceneObject& rT) const;
  static Vector2 GetTouchPos();
  // A point exactly on the edge still counts as on the map.
  static bool CheckTouPosOutMap(const Vector3& mapPos);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  Handle<SceneObject> CurrentMapObj, CurrentMapParent;
  Handle<MapInfo> CurrentMapCompent;
  Handle<BigMapView> BigMapViewCompent;
  OnDoubleClick OnDoubleClickCallBack;
  OnClick OnClickCallBack;
  float OnLongClickTime = 0;
  float LongDownTime = 0;
  float ScaleOffset = 0.5f;
  float Padding = 160;
  float YPaddingOffset = 30;
  // Taps released but not yet reported; ReportTaps sets it back to zero.
  int mCurrentClickCount = 0;
  // Seconds for which a single tap waits for a second one.
  float mDoubleClickTime = 0.3f;
  float mCurrentClickTime = 0;
  Vector3 CurrentScaleOffse;
  // Where the layer was when the drag began, with z left at zero.
  Vector3 MoveBeginPos;
  bool IsTouchMove = false;
  // In the layer's local units per second.
  Vector2 Velocity;
  // The layer's place in the previous frame, from which Coast measures the speed.
  Vector2 PrevPosition;
  float m_DecelerationRate = 0.135f;
  bool IsTouchDown = false;
  Vector2 LastTouchPos;
  // Empty until the first press, so test it before use.
  std::optional<PointerEvent> PointerEventDownData;
  bool IsLongClick = false;

 private:
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  void ReportTaps();
  void Coast();
};

}  // namespace qx
