#pragma once

#include "engine/assets/asset.h"
#include "ui/scroll/circular_scroll_view.h"

namespace qx {

class Canvas;
class Sprite;
class UiImage;
class UiMask;
class UiText;

// An item of a wheel, at its angle on the turning content.
struct CircleCellInfo {
  int Index = 0;
  float Angle = 0;
  Handle<SceneObject> obj;
};

// A wheel of items at fixed angle steps on a content that the player turns by dragging around its centre.
// Only the items within the visible arc hold a cell, and the wheel springs back to its ends when let go.
class UICircleCircularScrollView : public Component, public DragHandler {
 public:
  void Init(ScrollCellCallback callBackAction);
  void ShowList(int showCount);
  void RefreshList(int showCount) { Fill(showCount); }
  Vector2 ScreenPointToLocalPoint(const Vector2& scenePos);
  virtual void RecyclePoolsObj(Handle<SceneObject> cell);

  void OnBeginDrag(PointerEvent&) override {}
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent&) override { CurrentIsDraging = false; }
  void Update() override;

  const std::vector<CircleCellInfo>& Cells() const { return CurrentCellInfoList; }

  Handle<SceneObject> CellObj;
  Handle<SceneObject> CurrentContentTransform;
  float StartAngle = 0;
  float IntervalAngle = 45;
  float MinAngle = 0, MaxAngle = 138;
  bool IsCanDrag = true;
  float CurrentOffAngle = 0;

 private:
  void Fill(int num);
  void Check(CircleCellInfo& info);
  bool IsInside(const CircleCellInfo& info) const;
  Handle<SceneObject> TakeCell();
  void TurnTo(float angle);

  float CacheOffAngle = 0;
  bool CurrentIsDraging = false;
  ScrollCellCallback ItemUpdateCallBack;
  std::vector<CircleCellInfo> CurrentCellInfoList;
  std::vector<Handle<SceneObject>> CurrentObjPools;
  Handle<Canvas> CurrentCanvas;
  Handle<UiRect> CurrentRectTransform;
};

// A recycling list that settles on a page after each drag, with a row of icons that marks the page.
class FlipPageCircularScrollView : public UICircularScrollView {
 public:
  using UICircularScrollView::ShowList;
  void ShowList(int num) override;
  void SetToPageIndex(int index) override;
  void OnBeginDrag(PointerEvent&) override { m_IsDrag = true; }
  void OnEndDrag(PointerEvent& event) override;
  void Update() override;

  int NowIndex() const { return m_NowIndex; }
  const std::vector<float>& PageValues() const { return m_ListPageValue; }

  int m_OnePageCount = 1;
  float m_SlideSpeed = 5;
  bool m_IsMaxRange = false;
  bool m_IsOpenNavIcon = false;
  float m_IconSize = 20, m_IconSpacing = 5;
  Ref<Sprite> m_SelectIcon, m_NormalIcon;
  Handle<SceneObject> m_ObjNavigation;

 private:
  float MainNormalized() const;
  void ShowIcons();
  void MarkPage();

  int m_AllPageCount = 0;
  int m_NowIndex = 0;
  bool m_IsDrag = false;
  float m_TargetPos = 0;
  std::vector<float> m_ListPageValue{0};
  std::vector<Handle<UiImage>> m_NavigationList;
};

// Fits a round widget to the screen's shape, and keeps an arrow inside it at its own size.
class CircleRandiusPosAdaptive : public Component {
 public:
  void OnEnable() override;

  Handle<UiRect> CurrentAdaptiveRectTransform;
  float StandardScreenWidth = 1920, StandardScreenHight = 1080;
  Handle<UiRect> ArrowRectTranceform;
};

// A marquee: a text wider than its mask runs leftwards, with a copy following it.
class ScrollContent : public Component {
 public:
  void OnCreate() override;
  void Update() override;

  Handle<UiText> CurrentText;
  Handle<UiText> MoveText, FollowText;
  float IntervalWidth = 0;
  float Speed = 10;

 private:
  void MakeCopies();

  Handle<UiMask> CurrentMask;
};

}  // namespace qx
