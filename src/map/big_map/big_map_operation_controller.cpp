/*
 * Moves and scales the current map layer by its local transform, as the input events ask. Drags
 * and pinches act at once, while taps and inertia are left as state that Update works off frame by
 * frame. Positions pass through CalculateBorder, which holds the layer within the limits of its
 * mask. BigMapView is told after each change, and when it switches layers it calls back
 * SetCurrentMapObj, so that the next event acts on the new layer.
 */
#include "map/big_map/big_map_operation_controller.h"

#include <cmath>

#include "camera_input/input/input_event_dispatcher.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "map/big_map/big_map_view.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "map/map_unit_controller.h"

namespace qx {

QX_TYPE(BigMapOperationController, Component) {
  type.Field("ScaleOffset", &BigMapOperationController::ScaleOffset);
  type.Field("Padding", &BigMapOperationController::Padding);
  type.Field("YPaddingOffset", &BigMapOperationController::YPaddingOffset);
}

void BigMapOperationController::Init(SceneObject* obj, BigMapView* view, OnDoubleClick onDoubleClickCallBack,
                                     OnClick onClickCallBack, float onLongClickTime) {
  SetCurrentMapObj(obj);
  BigMapViewCompent = view;
  OnDoubleClickCallBack = std::move(onDoubleClickCallBack);
  OnClickCallBack = std::move(onClickCallBack);
  OnLongClickTime = onLongClickTime;
}

// The three handles describe one layer and change together. A null object empties them all, and
// the methods below then do nothing or return neutral values.
void BigMapOperationController::SetCurrentMapObj(SceneObject* obj) {
  CurrentMapObj = obj;
  CurrentMapParent = obj ? obj->Parent() : Handle<SceneObject>();
  CurrentMapCompent = obj ? obj->GetComponent<MapInfo>() : Handle<MapInfo>();
}

void BigMapOperationController::OnEnable() { InputEventDispatcher::RegisteInputMoveEventHandler(this); }
void BigMapOperationController::OnDisable() { InputEventDispatcher::UnregisteInputMoveEventHandler(this); }
void BigMapOperationController::OnDestroy() {
  // Dropping the callbacks lets go of whatever they captured.
  OnDoubleClickCallBack = nullptr;
  OnClickCallBack = nullptr;
}

Vector2 BigMapOperationController::AnchoredPosition() const {
  return CurrentMapObj ? Vector2(CurrentMapObj->LocalPosition()) : Vector2();
}

// Only x and y change; the layer keeps its own depth z.
void BigMapOperationController::SetAnchoredPosition(const Vector2& position) {
  if (CurrentMapObj) CurrentMapObj->SetLocalPosition({position, CurrentMapObj->LocalPosition().z});
}

void BigMapOperationController::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 beginPos,
                                                 Vector3 currentPos, Vector3) {
  // Gestures are ignored while the slider is dragged, because the slider is then changing the same
  // layer. The view raises the same flag while it places the map itself.
  if ((BigMapViewCompent && BigMapViewCompent->IsSliderDrag) || IsLongClick) return;
  switch (type) {
    case ScreenInputMoveOnEventType::InputMoveBegin:
      MoveBeginPos = {AnchoredPosition(), 0};
      // A new touch stops a map that is still coasting.
      Velocity = {};
      break;
    case ScreenInputMoveOnEventType::InputMoving:
      IsTouchMove = true;
      // The place is worked out from where the drag began, not step by step, so rounding and
      // clamping don't add up. With the layer at (100, 0), a finger going from (300, 300) to (350,
      // 280) puts it at (150, -20).
      SetAnchoredPosition(Vector2(MoveBeginPos) + Vector2(currentPos - beginPos));
      CalculateBorder();
      if (BigMapViewCompent) BigMapViewCompent->OnMapMoveOrScale();
      break;
    case ScreenInputMoveOnEventType::InputMoveEnd:
      IsTouchMove = false;
      break;
    default:
      break;
  }
}

float BigMapOperationController::GetTouchZoomFactor() {
  const float width = static_cast<float>(Screen::Width());
  // Dividing by the screen's width makes a pinch over the same share of the screen count alike on
  // wide and narrow screens. A TouchZoomFactor of 2 on a width of 1000 gives 0.001.
  return BigMapViewCompent && width > 0 ? BigMapViewCompent->TouchZoomFactor / width * 0.5f : 0;
}

void BigMapOperationController::OnInputScaleEvent(float scaleOffse, Vector3, Vector3 curCenterPos) {
  if (!BigMapViewCompent || BigMapViewCompent->IsSliderDrag || !CurrentMapObj || !CurrentMapCompent) return;
  BigMapView& view = *BigMapViewCompent;
  // The change is relative to the present scale: with ScaleOffset 0.5, an offset of 0.2 turns a
  // scale of 1 into 1.1.
  CurrentScaleOffse = CurrentMapObj->LocalScale() * (ScaleOffset * scaleOffse + 1);
  // The scale is held back here only on the outermost layers. Elsewhere, passing a limit is what
  // makes CheckChangeMap switch to the neighbour.
  if (view.IsMaxCurrentMap() && CurrentScaleOffse.x > CurrentMapCompent->MaxSize)
    CurrentScaleOffse = Vector3(CurrentMapCompent->MaxSize);
  if (view.IsMinCurrentMap() && CurrentScaleOffse.x < CurrentMapCompent->MinSize)
    CurrentScaleOffse = Vector3(CurrentMapCompent->MinSize);
  // After a switch the new layer already has its scale from ChangeMap. Applying the value computed
  // for the old layer would undo that.
  if (!CheckChangeMap(CurrentScaleOffse.x))
    CalculateTouchPosScaleToMapPos(Vector2(curCenterPos), CurrentScaleOffse);
  view.OnMapScaleValueToSliderValue();
  view.OnMapMoveOrScale();
}

void BigMapOperationController::OnPointerDown(PointerEvent& eventData) {
  // The event is copied because the tap is reported later, in Update, when the press itself is
  // over.
  PointerEventDownData = eventData;
  // Starts the movement test in Update from this finger, not from wherever the last touch was,
  // which would count as a jump and cancel the tap.
  LastTouchPos = GetTouchPos();
  IsTouchDown = true;
  LongDownTime = static_cast<float>(Time::Real());
}

void BigMapOperationController::OnPointerUp(PointerEvent&) {
  // A press that Update has already judged to be a movement isn't counted as a tap.
  if (IsTouchDown) ++mCurrentClickCount;
}

void BigMapOperationController::CalculateTouchPosScaleToMapPos(const Vector2& pos, const Vector3& scale) {
  if (!CurrentMapObj) return;
  const Vector2 before = ScreenToAnchorPosition(pos, *CurrentMapObj);
  CurrentMapObj->SetLocalScale(scale);
  // Brings the rectangle up to the new scale before the point is converted a second time.
  if (const Handle<UiRect> rect = CurrentMapObj->GetComponent<UiRect>()) rect->Refresh();
  const Vector2 after = ScreenToAnchorPosition(pos, *CurrentMapObj);
  // Moves the layer by as much as the point has slipped. On one axis, with the layer at 0 and its
  // scale going from 1 to 2, a point at local 100 is afterwards at local 50; the shift is (50 -
  // 100) * 2 = -100, which brings local 100 back under the finger. Near an edge the clamp below
  // can still move it.
  SetAnchoredPosition(AnchoredPosition() + (after - before) * scale.x);
  CalculateBorder();
}

bool BigMapOperationController::CheckChangeMap(float scale) {
  // True tells the caller that the view was asked to switch and that the scale must not be
  // applied. At the first and last layers the answer is false, and the caller scales within the
  // limits.
  if (!BigMapViewCompent || !CurrentMapCompent) return false;
  if (scale > CurrentMapCompent->MaxSize && !BigMapViewCompent->IsMaxCurrentMap()) {
    BigMapViewCompent->ChangeMap(true);
    return true;
  }
  if (scale < CurrentMapCompent->MinSize && !BigMapViewCompent->IsMinCurrentMap()) {
    BigMapViewCompent->ChangeMap(false);
    return true;
  }
  return false;
}

Vector2 BigMapOperationController::GetCurrentBorder() const {
  if (!CurrentMapCompent || !CurrentMapObj) return {};
  const Vector3& scale = CurrentMapObj->LocalScale();
  // The mask's size is included in the sum; VerifyMapAnchoredPos takes it off again to get the
  // scaled map's size.
  return {CurrentMapCompent->MaskFullWidth + CurrentMapCompent->MapUIWidth * scale.x,
          CurrentMapCompent->MaskFullHeight + CurrentMapCompent->MapUIHeight * scale.y};
}

Vector2 BigMapOperationController::VerifyMapAnchoredPos(const Vector2& pos) const {
  const Handle<MapInfo> mask = BigMapViewCompent ? BigMapViewCompent->GetCurMapInfo() : CurrentMapCompent;
  if (!mask) return pos;
  const float mfw = mask->MaskFullWidth, mfh = mask->MaskFullHeight;
  const Vector2 border = GetCurrentBorder();
  // The layer may travel half of what it exceeds the mask by, plus the padding. A map 2000 wide
  // behind a mask of 1000 with Padding 160 gives 1000 - (500 - 160) = 660 to either side. For the
  // height the padding is scaled by the mask's proportions, and YPaddingOffset is added.
  const float bx = std::abs(border.x - mfw) * 0.5f - (mfw * 0.5f - Padding);
  const float by =
      std::abs(border.y - mfh) * 0.5f - (mfh * 0.5f - (mfw != 0 ? mfh / mfw : 0) * Padding - YPaddingOffset);
  Vector2 limited = pos;
  // If the map is so small that a limit is negative, both bounds apply at once and the position is
  // fixed: the last operation wins, giving bx for x and -by for y.
  limited.x = std::min(std::max(limited.x, -bx), bx);
  limited.y = std::max(std::min(limited.y, by), -by);
  return limited;
}

void BigMapOperationController::CalculateBorder() {
  if (!CurrentMapObj) return;
  if (!CurrentMapParent) CurrentMapParent = CurrentMapObj->Parent();
  // The view may be on an inactive parent, so those are searched too.
  if (!BigMapViewCompent) BigMapViewCompent = Object().GetComponentInParent<BigMapView>(Inactive::Include);
  SetAnchoredPosition(VerifyMapAnchoredPos(AnchoredPosition()));
}

Vector2 BigMapOperationController::ScreenToAnchorPosition(const Vector2& pos, const SceneObject& rT) const {
  return BigMapView::ScreenToAnchorPosition(pos, rT);
}

Vector2 BigMapOperationController::GetTouchPos() {
  const auto touches = Input::Touches();
  // Without a finger on the screen the position reads as zero. The first Update after a lift thus
  // usually sees a jump and ends the press.
  return touches.empty() ? Vector2() : touches[0].position;
}

bool BigMapOperationController::CheckTouPosOutMap(const Vector3& mapPos) {
  return mapPos.x < 0 || mapPos.z < 0 || mapPos.x > MapController::MapWidth ||
         mapPos.z > MapController::MapHeight;
}

void BigMapOperationController::Update() {
  const Vector2 touch = GetTouchPos();
  // The step is measured from the previous frame's position, which is why LastTouchPos is renewed
  // below every time.
  if (Distance(touch, LastTouchPos) > 5) IsTouchDown = false;
  LastTouchPos = touch;
  ReportTaps();
  Coast();
  if (MapUnitController::_MapUnitController) MapUnitController::_MapUnitController->OnBigMapUpdate();
}

void BigMapOperationController::ReportTaps() {
  const auto world_of_press = [this] {
    return BigMapViewCompent && PointerEventDownData
               ? BigMapViewCompent->CalculateUITouchPosToMapPos(PointerEventDownData->position)
               : Vector3();
  };
  // The count starts again at every report, whether or not anyone listens for that kind of tap: otherwise a
  // map without a double-tap receiver would hear no tap after the first two quick ones.
  if (mCurrentClickCount == 1) {
    // A single tap is held back until mDoubleClickTime has passed, since a second one may follow.
    // With 0.3 seconds, taps at 0 and 0.2 are reported as one double tap, and a lone tap is
    // reported about 0.3 seconds late.
    mCurrentClickTime += Time::Delta();
    if (mCurrentClickTime < mDoubleClickTime) return;
    mCurrentClickCount = 0;
    mCurrentClickTime = 0;
    const Vector3 world = world_of_press();
    if (OnClickCallBack && !CheckTouPosOutMap(world))
      OnClickCallBack(world, PointerEventDownData ? PointerEventDownData->position : Vector2());
  } else if (mCurrentClickCount > 1) {
    mCurrentClickCount = 0;
    mCurrentClickTime = 0;
    const Vector3 world = world_of_press();
    if (OnDoubleClickCallBack && !CheckTouPosOutMap(world)) OnDoubleClickCallBack(world);
  }
}

void BigMapOperationController::Coast() {
  if (!BigMapViewCompent || BigMapViewCompent->IsSliderDrag || IsLongClick || !CurrentMapObj) return;
  const float dt = Time::UnscaledDelta();
  // The speed below is divided by this time, so a frame of no length is left out.
  if (dt <= 0) return;
  const Vector2 position = AnchoredPosition();
  if (!IsTouchMove && Velocity != Vector2()) {
    Vector2 moved = position;
    for (int axis = 0; axis < 2; ++axis) {
      // The product is the share of speed that remains after one second, and the power spreads it
      // evenly over frames of differing length. With InertiaVlaue 1 and a rate of 0.135, a speed
      // of 1000 is down to 135 after a second. Speeds under 1 are cut to zero, or the map would
      // creep on for long.
      Velocity[axis] *= std::pow(BigMapViewCompent->InertiaVlaue * m_DecelerationRate, dt);
      if (std::abs(Velocity[axis]) < 1) Velocity[axis] = 0;
      moved[axis] += dt * Velocity[axis];
    }
    if (moved != position) {
      SetAnchoredPosition(moved);
      CalculateBorder();
      BigMapViewCompent->OnMapMoveOrScale();
    }
  } else if (IsTouchMove) {
    // While the finger drags, the speed follows the layer's actual movement, smoothed: a frame of
    // 0.02 seconds takes over a fifth of the newest speed, one of 0.1 or longer takes all of it.
    // This is the speed the map coasts with after release.
    Velocity = Lerp(Velocity, (position - PrevPosition) / dt, std::min(dt * 10, 1.0f));
  }
  // Renewed after the speed has been measured, because the next frame needs this frame's place to
  // compare with.
  if (AnchoredPosition() != PrevPosition) PrevPosition = AnchoredPosition();
}

}  // namespace qx
