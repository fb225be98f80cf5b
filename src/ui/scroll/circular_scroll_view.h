#pragma once

#include "engine/canvas/ui_events.h"
#include "engine/scene/scene_object.h"

namespace qx {

class UiRect;
class UiScrollArea;

enum class e_Direction { Horizontal, Vertical };

using ScrollCellCallback = Callback<void(Handle<SceneObject>, int)>;
using ScrollRangeCallback = Callback<void(int, int)>;
using ScrollButtonCallback = Callback<void(int, bool, Handle<SceneObject>)>;

// One item of a list: where its cell goes, from the content's top-left corner, and the object that shows it
// while it is in view.
struct CellInfo {
  Vector3 pos;
  Handle<SceneObject> obj;
};

struct UIUtils {
  static void SetActive(Handle<SceneObject> object, bool active) {
    if (object) object->SetActive(active);
  }
};

// A list or grid of any length beside a scroll area, which holds cell objects only for the items in view.
// Cells come from a pool, are named by their item's index from 0, and are filled by the item callback, which
// gets the cell and the item's index from 1.
class UICircularScrollView : public Component, public DragHandler {
 public:
  void Init(ScrollCellCallback callBack, Handle<SceneObject> cellObj);
  void Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
            ScrollButtonCallback onButtonClickCallBack, Handle<SceneObject> cellObj);
  virtual void Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
                    Handle<SceneObject> cellObj);
  virtual void UpdateList();
  virtual void RecountSize(Handle<SceneObject>) {}
  virtual void ShowList(const std::string&) {}
  virtual void ShowList(int num);
  virtual void RefreshList(int num);
  virtual void ScrollRectListener(Vector2 value);
  virtual Handle<SceneObject> GetPoolsObj();
  virtual void SetPoolsObj(Handle<SceneObject> cell);
  virtual void OnClickCell(Handle<SceneObject>) {}
  virtual void OnClickExpand(int) {}
  virtual void SetToPageIndex(int) {}
  void OnBeginDrag(PointerEvent&) override {}
  void OnEndDrag(PointerEvent&) override {}
  virtual void SetDurationSlideSpeed(float durationSpeed);
  virtual void SetScrollDragState();
  void OnDrag(PointerEvent&) final {}

  void UpdateCell(int index);
  void UpdateSize();
  void SetOnItemHideCallBack(ScrollCellCallback callBack) { OnItemHideCallBackFunc = std::move(callBack); }
  void SetOnShowIndexChangeCallBack(ScrollRangeCallback callBack) {
    OnShowIndexChangeCallBackFunc = std::move(callBack);
  }
  void SlideToLocation(int index);
  void SlideToLocationNoTop(int index);
  void ResetSlideToLocation() { CurrentIsSlideIng = false; }
  void ForbidDrag();
  void RecoverDragAuto() { SetScrollDragState(); }
  void RecoverDragForce();
  void SetRowCount(int count);
  void DisposeAll();

  void Update() override;
  void OnDestroy() override { DisposeAll(); }

  int MaxCount() const { return m_MaxCount; }
  const std::vector<CellInfo>& CellInfos() const { return m_CellInfos; }

  Handle<SceneObject> m_PointingFirstArrow, m_PointingEndArrow;
  e_Direction m_Direction = e_Direction::Horizontal;
  bool m_IsShowArrow = true;
  int m_Row = 1;
  float m_Spacing = 0;
  Handle<SceneObject> m_CellSceneObject;
  float SlideSpeed = 3;
  float CurrentDurationSlideSpeed = 0;

 protected:
  bool IsVertical() const { return m_Direction == e_Direction::Vertical; }
  // Along the main axis.
  float CellSize() const { return IsVertical() ? m_CellObjectHeight : m_CellObjectWidth; }
  float OwnLength() const { return IsVertical() ? m_PlaneHeight : m_PlaneWidth; }
  int Row() const { return std::max(m_Row, 1); }
  // The content's anchored coordinate on the main axis, taken positive as the list moves on.
  float ContentCoordinate() const;
  void SetContentCoordinate(float coordinate);
  void SetContentLength(float length);

  void CheckAnchor(UiRect& rect) const;
  void SetContentSize(int num, bool isRefreshPos);
  Vector3 CellPosition(int index) const;
  bool IsOutRange(const Vector3& pos) const;
  virtual void UpdateCheck();
  // Names the cell by its index, places it, and hands it to the item callback.
  void Bind(CellInfo& info, int index, Handle<SceneObject> cell, bool local);
  void StartSlide(float target);
  void SlideStep();
  void AutoScrollStep();
  void OnDragListener(Vector2 value);
  static int IndexOf(const SceneObject& cell);

  ScrollCellCallback m_FuncCallBackFunc, m_FuncOnClickCallBack;
  ScrollButtonCallback m_FuncOnButtonClickCallBack;

  Handle<UiScrollArea> m_ScrollRect;
  Handle<UiRect> rectTrans;
  Handle<SceneObject> m_Content;
  Handle<UiRect> m_ContentRectTrans, m_ContentRect, m_ViewPortRectTrans, m_CellRect;
  float m_CellObjectWidth = 0, m_CellObjectHeight = 0;
  float m_ContentWidth = 0, m_ContentHeight = 0;
  float m_PlaneWidth = 0, m_PlaneHeight = 0;
  bool m_IsInited = false;
  std::vector<CellInfo> m_CellInfos;
  int m_MaxCount = -1;
  bool m_IsClearList = false;
  std::vector<Handle<SceneObject>> poolsObj;
  float TargetAnchoredPosition = -1;
  bool CurrentIsSlideIng = false;
  float CurrentMinDurationAnchored = 0, CurrentMaxDurationAnchored = 0;
  int CurrentMinIndex = -1, CurrentMaxIndex = -1;

 private:
  void Fill(int num, bool fromStart);

  ScrollCellCallback OnItemHideCallBackFunc;
  ScrollRangeCallback OnShowIndexChangeCallBackFunc;
  bool m_isInited = false;
  int MaxShowCount = 0;
};

}  // namespace qx
