#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class BigMapOperationController;
class MapIconController;
class MapInfo;
class MapLineController;
class MapSecondTextController;
class MapTextController;
class UiGroup;
class UiRawImage;
class UiSlider;
class UnitBase;

// The root of the big map: a stack of layers of growing detail, one of which is shown, with a zoom slider
// whose value runs across them all, the fog of war over the shown layer, and the conversions between world
// (server) positions, layer positions and the screen. Layer k at slider value v has the scale
// MinSize + (v - k + 1) × (MaxSize - MinSize); each layer is twice the size of the one before it.
class BigMapView : public Component {
 public:
  using OnClick = Callback<void(Vector3 world, Vector2 screen)>;
  using OnDoubleClick = Callback<void(Vector3 world)>;

  void Init(OnDoubleClick onDoubleClickCallBack, OnClick onClickCallBack, Callback<void()> onSignViewHide,
            float hideSignViewSize, float onLongClickTime, float defaultScale, float fogDisplayPercent);
  void OnStart() override;
  void OnDestroy() override;

  // Queries
  float GetMapWidth() const;
  float GetMapHeight() const;
  float GetCurrentMapScale() const;
  Vector3 GetCurrentMapPos() const;
  Vector3 GetMapItemScale() const { return Vector3(1 / GetCurrentMapScale()); }
  Handle<MapInfo> GetCurMapInfo() const { return CurrentMap; }
  int GetCurrentMapIndex() const { return CurrentMapIndex; }
  int GetMapLength() const { return static_cast<int>(MapsObj.size()); }
  bool IsMaxCurrentMap() const { return CurrentMapIndex == GetMapLength(); }
  bool IsMinCurrentMap() const { return CurrentMapIndex == 1; }
  bool GetIsFirstMap() const { return CurrentMapIndex == 1; }
  float GetSliderValue() const;
  float GetSliderMax() const;
  bool GetSliderDrag() const { return IsSliderDrag; }
  Vector3Int CalculateMaskMapGridSize() const;

  // Conversions. World positions are in server coordinates; map fractions run from 0 to 1.
  static Vector2 ScreenToAnchorPosition(const Vector2& pos, const SceneObject& rT);
  Vector2 CalculatePosToCurrentMapPos(const Vector2& pos, float scale) const;
  Vector2 CalculateUnitPosToCurrentMapPos(const Vector3& pos, float scale) const;
  Vector2 CalculateMapPosToCurrentUIPos(const Vector3& pos) const;
  Vector3 CalculateUITouchPosToMapPos(const Vector2& pos) const;
  Vector3 CalculateTouchToMapPos() const;
  Vector2 CalculateUITouchPosToViewPos(const Vector2& pos, float size) const;

  // Zoom
  void OnSliderValueChange(float value);
  void OnSliderValueChange(float value, bool isLocation);
  void OnScrollValueChangeSetMapSize(float value, const Vector2& touchPos, bool isLocation);
  void AddSliderValue();
  void MinusSliderValue();
  void OnMapScaleValueToSliderValue();
  void ChangeMap(bool isAdd);
  void ChangeMap(int currentMapIndex, float scale);
  void SetMapSize();
  void SetMapItemsParent();
  void TweenTargetScale(float scale, const Vector2& pos);

  // Placement
  void ResetMapPos();
  void MoveMapPos(std::vector<int> x, std::vector<int> z, int scale, Callback<void()> endCallback);
  Vector2 VerifyMapAnchoredPos(const Vector2& pos) const;
  void OnMapMoveOrScale();
  void OnUpdateMapFog();

  // Fog
  void SetFowActive(float alpha);
  void PlayFogAnimation(float from, float to, float t);
  void CheckUpdateRender();
  void UpdateRender();
  void SetFowRawImageSize();

  float FirstLineMinSize = 0, FirstLineMaxSize = 0;
  float RulerTextMinSize = 0, RulerTextMaxSize = 0;
  float BoxTextMinSize = 0, BoxTextMaxSize = 0;
  float InertiaVlaue = 0.03f;
  float TouchZoomFactor = 8;
  std::vector<Handle<MapInfo>> MapsObj;  // Layer 1 first.
  Handle<MapInfo> CurrentMap;
  int CurrentMapIndex = 1;
  Handle<UiSlider> MapSizeSlider;
  bool IsSliderDrag = false;
  Handle<SceneObject> MapUnitItems;
  Handle<UiRawImage> FOWRawImage;
  Handle<MapIconController> CurrentMapIconController;
  Handle<UnitBase> MainActor;
  Handle<MapLineController> MapLineControllerCompent;
  Handle<MapTextController> MapTextControllerCompent;
  Handle<MapSecondTextController> MapSecondTextControllerCompent;
  Handle<BigMapOperationController> BigMapOperationControllerCompent;
  Callback<void()> OnSignViewHideFunc;
  float HideSignViewSize = 0;
  float TweenScaleSpeed = 0.2f;
  float FogDisplayPercent = 0;
  Handle<SceneObject> mMapParent;
  bool mIsFirstOpen = true;
  Handle<UiGroup> MapSizeSliderCanvas;
  float TweenTargetScaleValue = 0;
  Vector2 TweenTouchPos;
  int TweenCount = 0;
  float TweenStartScaleValue = 0;
  float CurrentMapSize = 0;
  float mLastValue = 0;
  bool mIsDisplayFog = false;

 private:
  SceneObject* Layer() const;
  static void ShowLayer(MapInfo& layer, bool show);
  void SetSliderQuietly(float value);
  static float ScaleAt(const MapInfo& layer, float value, int index);
  Vector2 ScreenCentre() const;
  void OnTweenStep(int timer_id);
  void OnSliderNotified(float value);

  bool quiet_ = false;  // Our own slider writes are not notifications.
  int tween_timer_ = 0, move_timer_ = 0;
};

}  // namespace qx
