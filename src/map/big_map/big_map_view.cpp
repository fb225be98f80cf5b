/*
 * Presents several map layers as one continuous zoom that is measured by the slider. The whole
 * part of the slider's value picks the layer and the fraction sets the scale between that layer's
 * MinSize and MaxSize. A slider change runs from value to scale, a pinch from scale back to value,
 * and OnMapMoveOrScale then refreshes the fog and lines up the neighbouring layers. Init has to
 * run first, because it picks the current layer; without one, most methods do nothing. CurrentMap
 * and CurrentMapIndex, which counts from 1, must be changed together.
 */
#include "map/big_map/big_map_view.h"

#include <cmath>

#include "core/services/timer_task.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/property_block.h"
#include "engine/math/geometry.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "map/big_map/big_map_operation_controller.h"
#include "map/big_map/map_icon_controller.h"
#include "map/big_map/map_line_controller.h"
#include "map/big_map/map_text_controller.h"
#include "map/fog_proto_manager.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "render/view/fow_manager.h"
#include "ui/extend/slider_extend.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(BigMapView, Component) {
  type.Field("FirstLineMinSize", &BigMapView::FirstLineMinSize);
  type.Field("FirstLineMaxSize", &BigMapView::FirstLineMaxSize);
  type.Field("RulerTextMinSize", &BigMapView::RulerTextMinSize);
  type.Field("RulerTextMaxSize", &BigMapView::RulerTextMaxSize);
  type.Field("BoxTextMinSize", &BigMapView::BoxTextMinSize);
  type.Field("BoxTextMaxSize", &BigMapView::BoxTextMaxSize);
  type.Field("InertiaVlaue", &BigMapView::InertiaVlaue);
  type.Field("TouchZoomFactor", &BigMapView::TouchZoomFactor);
  // The order is the order of zoom: passing one layer's MaxSize leads to the next element, falling
  // below its MinSize to the one before.
  type.Field("MapsObj", &BigMapView::MapsObj);
  type.Field("MapSizeSlider", &BigMapView::MapSizeSlider);
  type.Field("MapUnitItems", &BigMapView::MapUnitItems);
  type.Field("FOWRawImage", &BigMapView::FOWRawImage);
  type.Field("TweenScaleSpeed", &BigMapView::TweenScaleSpeed);
}

namespace {

const PropertyId kFogAlpha("_FOWAlpha");

void SetScale(SceneObject& object, float scale) { object.SetLocalScale(Vector3(scale)); }
void SetLocal2D(SceneObject& object, const Vector2& position) {
  object.SetLocalPosition({position, object.LocalPosition().z});
}

}  // namespace

// Set-up

void BigMapView::Init(OnDoubleClick onDoubleClickCallBack, OnClick onClickCallBack,
                      Callback<void()> onSignViewHide, float hideSignViewSize, float onLongClickTime,
                      float defaultScale, float fogDisplayPercent) {
  const int layers = GetMapLength();
  if (layers == 0) throw Error("the big map has no layers");
  // Without a starting share the last layer is used, at whatever scale it already has.
  if (defaultScale <= 0) {
    CurrentMapIndex = layers;
  } else {
    // The slider value that the share picks decides the layer, by the slider's own rule.
    const float value = GetSliderMax() * defaultScale / 100;
    // With a slider maximum of 3, a share of 50 gives 1.5, which is layer 2 at half its range. A
    // share of 100 gives 3, whose whole part would point to layer 4; the clamp keeps it at 3, and
    // ScaleAt then yields that layer's MaxSize.
    CurrentMapIndex = std::clamp(FloorToInt(value) + 1, 1, layers);
    if (const Handle<MapInfo> layer = MapsObj[CurrentMapIndex - 1])
      SetScale(layer->Object(), ScaleAt(*layer, value, CurrentMapIndex));
  }
  CurrentMap = MapsObj[CurrentMapIndex - 1];
  if (!CurrentMap) throw Error("layer {} of the big map is missing", CurrentMapIndex);
  // Only the starting layer shows, whichever the interface had switched on.
  for (int i = 0; i < layers; ++i) {
    if (MapsObj[i]) ShowLayer(*MapsObj[i], i + 1 == CurrentMapIndex);
  }

  MainActor = UnitManager::Instance().GetLocalPlayer();
  OnSignViewHideFunc = std::move(onSignViewHide);
  HideSignViewSize = hideSignViewSize;

  CurrentMapIconController = CurrentMap->Object().GetComponent<MapIconController>();
  if (CurrentMap->IsLoadMap && CurrentMapIconController) CurrentMapIconController->SetMapShow(true);

  MapLineControllerCompent = Object().GetComponent<MapLineController>();
  MapTextControllerCompent = Object().GetComponent<MapTextController>();
  MapSecondTextControllerCompent = Object().GetComponent<MapSecondTextController>();
  BigMapOperationControllerCompent =
      Object().GetComponentInChildren<BigMapOperationController>(Inactive::Include);
  if (BigMapOperationControllerCompent) {
    // The controller gets the layer chosen above, so this has to come after CurrentMap is set.
    BigMapOperationControllerCompent->Init(&CurrentMap->Object(), this, std::move(onDoubleClickCallBack),
                                           std::move(onClickCallBack), onLongClickTime);
  }
  FogDisplayPercent = fogDisplayPercent;
  // The slider is brought into line with the layer's scale first, since SetMapItemsParent decides
  // by the slider's value which lines and texts to show.
  OnMapScaleValueToSliderValue();
  SetMapItemsParent();
}

void BigMapView::OnStart() {
  IsSliderDrag = false;
  if (!MapSizeSlider) return;
  MapSizeSlider->on_value_changed.Add({Handle<BigMapView>(this), &BigMapView::OnSliderNotified});
  MapSizeSliderCanvas = MapSizeSlider->Object().GetComponent<UiGroup>();
  // While the slider's handle is dragged, gestures leave the map alone.
  if (const Handle<SliderCommonExtend> slider = MapSizeSlider.As<SliderCommonExtend>()) {
    // The slider's callbacks can run later than this view exists, so they hold a handle and test
    // it.
    const Handle<BigMapView> self = this;
    slider->Init(
        [self](float) {
          if (!self) return;
          self->IsSliderDrag = true;
          if (self->MapSizeSliderCanvas) self->MapSizeSliderCanvas->alpha = 1;
        },
        [self](float) {
          if (!self) return;
          self->IsSliderDrag = false;
          // The slider is faint while it is left alone and opaque while it is dragged.
          if (self->MapSizeSliderCanvas) self->MapSizeSliderCanvas->alpha = 0.4f;
        });
  }
}

void BigMapView::OnDestroy() {
  // Pending zoom steps and a pending move would otherwise still be waiting for a view that is
  // going away.
  TimerTask::RemoveTimer(tween_timer_);
  TimerTask::RemoveTimer(move_timer_);
  OnSignViewHideFunc = nullptr;
}

// Queries

SceneObject* BigMapView::Layer() const { return CurrentMap ? &CurrentMap->Object() : nullptr; }

float BigMapView::GetMapWidth() const {
  return CurrentMap ? CurrentMap->MapUIWidth * CurrentMap->Object().LocalScale().x : 0;
}
float BigMapView::GetMapHeight() const {
  return CurrentMap ? CurrentMap->MapUIHeight * CurrentMap->Object().LocalScale().y : 0;
}
// Without a layer the scale is 1 and not 0, which keeps it usable as a factor or divisor.
float BigMapView::GetCurrentMapScale() const { return CurrentMap ? CurrentMap->Object().LocalScale().x : 1; }
Vector3 BigMapView::GetCurrentMapPos() const {
  return CurrentMap ? CurrentMap->Object().LocalPosition() : kZero;
}
float BigMapView::GetSliderValue() const { return MapSizeSlider ? MapSizeSlider->Value() : 0; }
float BigMapView::GetSliderMax() const { return MapSizeSlider ? MapSizeSlider->max_value : 0; }

Vector3Int BigMapView::CalculateMaskMapGridSize() const {
  if (!CurrentMap || GetMapWidth() == 0 || GetMapHeight() == 0) return {};
  // Works out how much of the world shows through the mask. For a world 1000 wide, a mask of 500
  // over a layer displayed 2000 wide shows 250. Fractions are cut off.
  return {TruncateToInt(MapController::MapWidth * CurrentMap->MaskFullWidth / GetMapWidth()), 0,
          TruncateToInt(MapController::MapHeight * CurrentMap->MaskFullHeight / GetMapHeight())};
}

float BigMapView::ScaleAt(const MapInfo& layer, float value, int index) {
  // The fraction is the value less the layers before this one. For layer 2 with sizes 1 to 2, a
  // value of 1.25 gives 1 + (1.25 - 2 + 1) * 1 = 1.25. OnMapScaleValueToSliderValue is the
  // inverse, and the two have to be changed together.
  return layer.MinSize + (value - static_cast<float>(index) + 1) * (layer.MaxSize - layer.MinSize);
}

Vector2 BigMapView::ScreenCentre() const {
  return {static_cast<float>(Screen::Width() / 2), static_cast<float>(Screen::Height() / 2)};
}

// Conversions

Vector2 BigMapView::ScreenToAnchorPosition(const Vector2& pos, const SceneObject& rT) {
  const Handle<UiRect> rect = rT.GetComponent<UiRect>();
  return rect ? rect->ScreenToLocal(pos) : Vector2();
}

Vector2 BigMapView::CalculatePosToCurrentMapPos(const Vector2& pos, float scale) const {
  if (!CurrentMap) return {};
  // Takes a point as shares of the map, 0 to 1, and returns where the layer must be for that point
  // to lie in the centre; hence the reversed sign. A share of 0.75 on a layer 1000 wide at scale 2
  // gives -500.
  return {(0.5f - pos.x) * CurrentMap->MapUIWidth * scale, (0.5f - pos.y) * CurrentMap->MapUIHeight * scale};
}

Vector2 BigMapView::CalculateUnitPosToCurrentMapPos(const Vector3& pos, float scale) const {
  return CalculatePosToCurrentMapPos({pos.x / MapController::MapWidth, pos.z / MapController::MapHeight},
                                     scale);
}

Vector2 BigMapView::CalculateMapPosToCurrentUIPos(const Vector3& pos) const {
  // The result is how far the layer still has to travel to centre the point. It is zero once the
  // point is there.
  return CalculateUnitPosToCurrentMapPos(pos, GetCurrentMapScale()) - Vector2(GetCurrentMapPos());
}

Vector3 BigMapView::CalculateUITouchPosToMapPos(const Vector2& pos) const {
  const SceneObject* layer = Layer();
  if (!layer || GetMapWidth() == 0 || GetMapHeight() == 0) return {};
  // The rectangle's coordinates are unscaled, so they are multiplied up to match the displayed
  // width. On a layer shown 2000 wide at scale 2, local 250 becomes 500 and lies at (1000 + 500) /
  // 2000, three quarters across the world. Points beyond the edge aren't clamped, which is what
  // lets CheckTouPosOutMap recognise them.
  const Vector2 local = ScreenToAnchorPosition(pos, *layer) * GetCurrentMapScale();
  return {(GetMapWidth() / 2 + local.x) / GetMapWidth() * MapController::MapWidth, 0,
          (GetMapHeight() / 2 + local.y) / GetMapHeight() * MapController::MapHeight};
}

Vector3 BigMapView::CalculateTouchToMapPos() const { return CalculateUITouchPosToMapPos(ScreenCentre()); }

Vector2 BigMapView::CalculateUITouchPosToViewPos(const Vector2& pos, float size) const {
  const SceneObject* layer = Layer();
  return layer ? ScreenToAnchorPosition(pos, *layer) * size : Vector2();
}

// Zoom

void BigMapView::SetSliderQuietly(float value) {
  if (!MapSizeSlider) return;
  // Setting the slider notifies its listeners. Without this flag, a value that merely records a
  // zoom would come back through OnSliderNotified and zoom again about the screen's centre.
  quiet_ = true;
  MapSizeSlider->SetValue(value);
  quiet_ = false;
}

void BigMapView::OnSliderNotified(float value) {
  if (!quiet_) OnSliderValueChange(value);
}

// Reached when the slider itself moves or is stepped. There is no finger on the map to zoom about,
// so the screen's centre stays in place.
void BigMapView::OnSliderValueChange(float value) {
  OnScrollValueChangeSetMapSize(value, ScreenCentre(), false);
  OnMapMoveOrScale();
}

void BigMapView::OnSliderValueChange(float value, bool isLocation) {
  // The slider is set quietly because the line below does the zoom itself and passes isLocation
  // on, which the slider's own notice couldn't.
  SetSliderQuietly(value);
  OnScrollValueChangeSetMapSize(value, ScreenCentre(), isLocation);
  OnMapMoveOrScale();
}

void BigMapView::OnScrollValueChangeSetMapSize(float value, const Vector2& touchPos, bool isLocation) {
  if (!CurrentMap) return;
  // At the slider's maximum the whole part is already the number of layers, so adding 1 would run
  // past the last one: with three layers, 3 gives 4 and is brought back to 3.
  const int layer = std::min(GetMapLength(), FloorToInt(value) + 1);
  const float scale = ScaleAt(*CurrentMap, value, layer);
  if (layer == CurrentMapIndex) {
    if (BigMapOperationControllerCompent) {
      BigMapOperationControllerCompent->CalculateTouchPosScaleToMapPos(touchPos, Vector3(scale));
    } else {
      SetScale(CurrentMap->Object(), scale);
    }
  } else {
    // Unless a definite place is being shown, the new layer keeps the scale it has. For a direct
    // neighbour that is the one OnMapMoveOrScale prepared, so the picture carries on from the old
    // layer.
    ChangeMap(layer, isLocation ? scale : -1);
  }
  SetMapItemsParent();
}

void BigMapView::AddSliderValue() {
  // A step is a tenth of the slider's maximum. It isn't set quietly, as the zoom depends on the
  // slider's notice reaching OnSliderNotified.
  if (MapSizeSlider)
    MapSizeSlider->SetValue(std::min(GetSliderValue() + GetSliderMax() / 10, GetSliderMax()));
}

void BigMapView::MinusSliderValue() {
  if (!MapSizeSlider) return;
  MapSizeSlider->SetValue(std::max(GetSliderValue() - GetSliderMax() / 10, MapSizeSlider->min_value));
}

void BigMapView::OnMapScaleValueToSliderValue() {
  if (!CurrentMap) return;
  const float span = CurrentMap->MaxSize - CurrentMap->MinSize;
  // Turns the scale back into a slider value: on layer 2 with sizes 1 to 2, a scale of 1.25 gives
  // 0.25 + 2 - 1 = 1.25. A layer whose two sizes are equal has no range to divide by and counts as
  // being at its start.
  const float value = (span != 0 ? (GetCurrentMapScale() - CurrentMap->MinSize) / span : 0) +
                      static_cast<float>(CurrentMapIndex) - 1;
  SetSliderQuietly(value);
  SetMapSize();
}

void BigMapView::ShowLayer(MapInfo& layer, bool show) {
  if (layer.IsLoadMap) {
    // A layer made of loaded tiles is hidden through its tile controller, and its object isn't
    // deactivated. When shown, the object is activated as well, in case it had been switched off.
    if (const Handle<MapIconController> tiles = layer.Object().GetComponent<MapIconController>()) {
      tiles->SetMapShow(show);
      if (show) layer.Object().SetActive(true);
      return;
    }
  }
  layer.Object().SetActive(show);
}

void BigMapView::ChangeMap(bool isAdd) {
  const int next = CurrentMapIndex + (isAdd ? 1 : -1);
  // Tested before anything is altered, so a step beyond the ends or to a missing layer leaves the
  // present one shown.
  if (!CurrentMap || next < 1 || next > GetMapLength() || !MapsObj[next - 1]) return;
  ShowLayer(*CurrentMap, false);
  // The layer left behind is parked at the limit that was crossed, and the new one starts at its
  // opposite limit. Zooming in, the old layer stays at MaxSize and the new one begins at MinSize.
  SetScale(CurrentMap->Object(), isAdd ? CurrentMap->MaxSize : CurrentMap->MinSize);
  CurrentMapIndex = next;
  CurrentMap = MapsObj[next - 1];
  SetScale(CurrentMap->Object(), isAdd ? CurrentMap->MinSize : CurrentMap->MaxSize);
  // The index, layer and scale are already set, so -2 asks just for the placing and showing that
  // both kinds of change share.
  ChangeMap(next, -2);
  // The first layer is displayed without fog, the others with it.
  SetFowActive(CurrentMapIndex == 1 ? 0 : 1);
}

// A scale of -1 keeps the new layer's own; -2 is the one-step change, which has set it already.
void BigMapView::ChangeMap(int currentMapIndex, float scale) {
  if (currentMapIndex < 1 || currentMapIndex > GetMapLength() || !MapsObj[currentMapIndex - 1]) return;
  if (scale != -2) {
    if (CurrentMap) ShowLayer(*CurrentMap, false);
    CurrentMapIndex = currentMapIndex;
    CurrentMap = MapsObj[currentMapIndex - 1];
    if (scale != -1) SetScale(CurrentMap->Object(), scale);
  }
  SceneObject& layer = CurrentMap->Object();
  // The parent found at the first change is kept and used as the frame for the layers that follow.
  if (!mMapParent) mMapParent = layer.Parent();
  // Expresses the layer's present world position in that parent's coordinates. For a layer
  // directly below it, this changes nothing.
  if (mMapParent) layer.SetLocalPosition(mMapParent->InverseTransformPoint(layer.Position()));
  ShowLayer(*CurrentMap, true);
  if (CurrentMap->IsLoadMap) {
    CurrentMapIconController = layer.GetComponent<MapIconController>();
    if (CurrentMapIconController) CurrentMapIconController->SetMapShow(true);
  }
  // Without this, drags and pinches would go on moving the layer that was just hidden.
  if (BigMapOperationControllerCompent) BigMapOperationControllerCompent->SetCurrentMapObj(&layer);
}

void BigMapView::SetMapSize() {
  if (!CurrentMap) return;
  // A scale beyond a limit leads to the neighbouring layer if there is one. The new layer starts
  // at its own limit, so the opposite test below doesn't send it straight back.
  if (GetCurrentMapScale() > CurrentMap->MaxSize && !IsMaxCurrentMap()) ChangeMap(true);
  if (GetCurrentMapScale() < CurrentMap->MinSize && !IsMinCurrentMap()) ChangeMap(false);
  // On the first and last layers there is nowhere to go, so the scale itself is held at the limit.
  if (IsMinCurrentMap() && GetCurrentMapScale() < CurrentMap->MinSize)
    SetScale(*Layer(), CurrentMap->MinSize);
  if (IsMaxCurrentMap() && GetCurrentMapScale() > CurrentMap->MaxSize)
    SetScale(*Layer(), CurrentMap->MaxSize);
  SetMapItemsParent();
}

void BigMapView::SetMapItemsParent() {
  SceneObject* layer = Layer();
  if (!layer) return;
  // The limits for lines and texts are in hundredths of the slider's value, so a value of 1.2 is
  // compared as 120.
  const float x = GetSliderValue() * 100;
  // The fog image moves along to the new layer keeping its local values, and these must then be
  // worked out again for that layer's scale and position.
  if (FOWRawImage && FOWRawImage->Object().Parent().Get() != layer) {
    FOWRawImage->Object().SetParent(layer, Keep::Local);
    SetFowRawImageSize();
  }
  if (MapSecondTextControllerCompent) MapSecondTextControllerCompent->OnMapSizeChange(layer, CurrentMapIndex);
  if (MapTextControllerCompent) {
    // The upper limit is excluded here, while the ranges for the second texts and the lines
    // include theirs.
    if (RulerTextMinSize <= x && x < RulerTextMaxSize) {
      MapTextControllerCompent->OnMapSizeChange(layer, CurrentMapIndex);
    } else {
      MapTextControllerCompent->Hide();
    }
  }
  if (MapSecondTextControllerCompent) {
    if (BoxTextMinSize <= x && x <= BoxTextMaxSize) {
      MapSecondTextControllerCompent->Show();
    } else {
      MapSecondTextControllerCompent->Hide();
    }
  }
  if (MapLineControllerCompent) {
    if (FirstLineMinSize <= x && x <= FirstLineMaxSize && CurrentMapIndex - 1 < GetMapLength()) {
      MapLineControllerCompent->OnMapSizeChange(layer, CurrentMapIndex);
    } else {
      MapLineControllerCompent->Hide();
    }
  }
}

void BigMapView::TweenTargetScale(float scale, const Vector2& pos) {
  TweenStartScaleValue = GetSliderValue() * 100;
  // Holds the distance to go, not the target itself. Both scale and this value are in hundredths
  // of the slider's value.
  TweenTargetScaleValue = scale - TweenStartScaleValue;
  TweenTouchPos = pos;
  TweenCount = 0;
  // A zoom that is still running is stopped first, as the two would share one counter and one
  // start value.
  TimerTask::RemoveTimer(tween_timer_);
  tween_timer_ =
      TimerTask::NewTimer(TweenScaleSpeed / 10, 10, {Handle<BigMapView>(this), &BigMapView::OnTweenStep});
}

void BigMapView::OnTweenStep(int) {
  ++TweenCount;
  // Computed from the start at each step, so errors don't build up. Going from 100 to 200, the
  // first step gives 110, or 1.1 on the slider, and the tenth gives 200.
  const float value =
      (TweenStartScaleValue + TweenTargetScaleValue / 10 * static_cast<float>(TweenCount)) / 100;
  SetSliderQuietly(value);
  OnScrollValueChangeSetMapSize(value, TweenTouchPos, false);
  OnMapMoveOrScale();
}

// Placement

Vector2 BigMapView::VerifyMapAnchoredPos(const Vector2& pos) const {
  return BigMapOperationControllerCompent ? BigMapOperationControllerCompent->VerifyMapAnchoredPos(pos) : pos;
}

void BigMapView::ResetMapPos() {
  SceneObject* layer = Layer();
  if (!MainActor || !layer) return;
  // Holds off gestures and inertia until the map has arrived; otherwise Coast or a drag could move
  // it while the tween does.
  IsSliderDrag = true;
  const Vector2 target =
      VerifyMapAnchoredPos(CalculateUnitPosToCurrentMapPos(MainActor->Position(), GetCurrentMapScale()));
  const Handle<BigMapView> self = this;
  const auto arrive = [self] {
    if (!self) return;
    self->IsSliderDrag = false;
    self->OnMapMoveOrScale();
  };
  // The first opening glides to the player for a tenth of a second and ends in arrive when the
  // tween completes. Later openings place the map directly and call arrive at once.
  if (mIsFirstOpen) {
    mIsFirstOpen = false;
    Tween::LocalPosition(*layer, {target, layer->LocalPosition().z}, 0.1f)->OnComplete(arrive);
    return;
  }
  SetLocal2D(*layer, target);
  arrive();
}

void BigMapView::MoveMapPos(std::vector<int> x, std::vector<int> z, int scale, Callback<void()> endCallback) {
  // The two lists give the tiles' coordinates pair by pair. If they don't match in length nothing
  // is moved, but the caller still gets its callback, immediately.
  if (x.size() != z.size()) {
    if (endCallback) endCallback();
    return;
  }
  const Handle<BigMapView> self = this;
  // A newer request takes the place of one that is still waiting out its half second.
  TimerTask::RemoveTimer(move_timer_);
  move_timer_ = TimerTask::NewTimer(
      0.5f, [self, x = std::move(x), z = std::move(z), scale, endCallback = std::move(endCallback)](int) {
        if (!self) return;
        // The scale is a percentage of the slider's range: with a maximum of 3, 50 means 1.5.
        // Zooming comes before placing, because the layer's position and its limits depend on the
        // scale.
        self->OnSliderValueChange(self->GetSliderMax() * static_cast<float>(scale) * 0.01f, true);
        const float tile = static_cast<float>(SubSceneManager::GlobalSubSceneTerrainSize);
        const Vector3 base = SubSceneManager::GlobalSceneBasePosition;
        Bounds tiles;
        for (size_t i = 0; i < x.size(); ++i) {
          // Adding 0.5 gives the tile's middle. With tiles of 100, index 3 has its centre 350 from
          // the base and covers 300 to 400.
          const Bounds one = Bounds::FromSize(base + Vector3((static_cast<float>(x[i]) + 0.5f) * tile, 0,
                                                             (static_cast<float>(z[i]) + 0.5f) * tile),
                                              Vector3(tile));
          // The first tile replaces the default box. Growing that box instead would take in the
          // world's origin and pull the centre towards it.
          if (i == 0) {
            tiles = one;
          } else {
            tiles.Encapsulate(one);
          }
        }
        if (SceneObject* layer = self->Layer()) {
          self->IsSliderDrag = true;
          const Vector3 centre = tiles.center;
          SetLocal2D(*layer, self->VerifyMapAnchoredPos(self->CalculateUnitPosToCurrentMapPos(
                                 {centre.x, 0, centre.z}, self->GetCurrentMapScale())));
          self->IsSliderDrag = false;
        }
        if (endCallback) endCallback();
      });
}

void BigMapView::OnMapMoveOrScale() {
  OnUpdateMapFog();
  const float s = GetSliderValue() * 100;
  // Fires on the way down through the limit and not again below it. With a limit of 150, going
  // from 160 to 140 calls it, and going on to 130 doesn't.
  if (CurrentMapSize >= HideSignViewSize && HideSignViewSize > s && OnSignViewHideFunc) OnSignViewHideFunc();
  CurrentMapSize = s;
  // The neighbours line up with the shown layer, so that a change of layer keeps the view where it is.
  if (CurrentMap) {
    const Vector3 position = GetCurrentMapPos();
    const float scale = GetCurrentMapScale();
    if (CurrentMapIndex >= 2 && MapsObj[CurrentMapIndex - 2]) {
      SceneObject& before = MapsObj[CurrentMapIndex - 2]->Object();
      // Layers are prepared for a handover where this one's scale of 1 meets the previous one's 2.
      // At scale 1 the position is passed on unchanged, so the picture doesn't jump.
      SetScale(before, 2);
      before.SetLocalPosition(position / scale);
    }
    if (CurrentMapIndex < GetMapLength() && MapsObj[CurrentMapIndex]) {
      SceneObject& after = MapsObj[CurrentMapIndex]->Object();
      SetScale(after, 1);
      // The following layer waits at scale 1 and takes over when this one reaches 2. With this
      // layer at 2 and x 300, the next also gets 300; at 1.5 and 300 it gets 400, which is where
      // this layer would be once zoomed to 2 about the centre.
      after.SetLocalPosition(position / scale * 2.0f);
    }
  }
  SetFowRawImageSize();
}

void BigMapView::OnUpdateMapFog() {
  const Vector3Int grid = CalculateMaskMapGridSize();
  const Vector3 centre = CalculateTouchToMapPos();
  FogProtoManager::CheckMapsInView(centre, grid);
  const float max = GetSliderMax();
  // The zoom is passed as a share of the slider's range from its maximum. The parameters go in
  // before CheckUpdateRender fetches the fog texture.
  FOWManager::UpdateFOWParams(centre, grid, max != 0 ? GetSliderValue() / max : 0);
  CheckUpdateRender();
  SetFowRawImageSize();
}

// Fog

void BigMapView::SetFowActive(float alpha) { ShaderGlobals().SetFloat(kFogAlpha, alpha); }

namespace {

Routine FadeFog(float from, float to, float seconds) {
  // Advances by the share of the duration that each frame took, so the length of the fade doesn't
  // depend on the frame rate.
  for (float u = 0; u < 1; u += Time::Delta() / seconds) {
    ShaderGlobals().SetFloat(kFogAlpha, Lerp(from, to, u));
    co_await NextFrame{};
  }
  // The steps seldom land on the end itself.
  ShaderGlobals().SetFloat(kFogAlpha, to);
}

}  // namespace

void BigMapView::PlayFogAnimation(float from, float to, float t) {
  // A duration of zero or less becomes a tiny one, which avoids dividing by zero and finishes
  // after about a frame. If the fog isn't displayed, nothing is started.
  if (mIsDisplayFog) StartRoutine(FadeFog(from, to, t > 0 ? t : 1e-6f));
}

void BigMapView::CheckUpdateRender() {
  const float value = GetSliderValue(), threshold = GetSliderMax() * FogDisplayPercent * 0.01f;
  // What matters is on which side of the threshold the value lies. With a maximum of 3 and 50
  // percent the threshold is 1.5, so moving from 1.6 to 2 just updates the picture. The last value
  // is stored only at a crossing, which is enough to know the side.
  if (value == mLastValue || (value < threshold) == (mLastValue < threshold)) return UpdateRender();
  mLastValue = value;
  const bool shown = value >= threshold;
  // When the fog appears, the flag is raised before UpdateRender so that the image has its
  // material and texture by the time the alpha is 1. When it disappears, the flag is lowered last.
  if (shown) mIsDisplayFog = true;
  UpdateRender();
  SetFowActive(shown ? 1 : 0);
  mIsDisplayFog = shown;
}

void BigMapView::UpdateRender() {
  // While the fog is hidden, the texture isn't updated at all.
  if (!mIsDisplayFog || !FOWRawImage) return;
  FOWRawImage->material = FOWManager::GetFOWUIMaskMaterial();
  FOWRawImage->texture = FOWManager::UpdateFOWTexture();
}

void BigMapView::SetFowRawImageSize() {
  SceneObject* layer = Layer();
  if (!FOWRawImage || !layer) return;
  SceneObject& image = FOWRawImage->Object();
  if (image.Parent().Get() != layer) image.SetParent(layer, Keep::Local);
  const float scale = GetCurrentMapScale();
  if (scale == 0) return;
  // Cancels the layer's own scale and movement, so the fog image stays fixed over the mask while
  // the map moves beneath it. With the layer at scale 2 and x 300, the image gets scale 0.5 and x
  // -150, and 300 + 2 * -150 is 0.
  image.SetLocalScale(Vector3(1 / scale));
  image.SetLocalPosition(-layer->LocalPosition() / scale);
}

}  // namespace qx
