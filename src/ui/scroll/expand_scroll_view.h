/*
 * Two list views build on UICircularScrollView: one shows groups that open and close under
 * headers, the other a grid whose tapped cell opens a panel. The grouped view takes its callbacks
 * through one of the Init functions and then its item counts through ShowList, which hands them to
 * ShowListNewFunc. What it knows of its groups sits in one list of ExpandInfo records, which
 * callers can read through ExpandInfos().
 */
#pragma once

#include <unordered_set>

#include "engine/math/geometry.h"
#include "ui/scroll/circular_scroll_view.h"

namespace qx {

// The header, the cell (none for the header itself), the group from 1 and the item from 1 (-1 for the
// header).
using ExpandCellCallback = Callback<void(Handle<SceneObject>, Handle<SceneObject>, int, int)>;
using ExpandRangeCallback = Callback<void(int, int, int, int)>;

struct ExpandInfo {
  Handle<SceneObject> button;
  bool isExpand = false;
  std::vector<CellInfo> cellInfos;
  float size = 0;
  int cellCount = 0;
};

// A list of groups, each under a header that opens and closes it. Headers are named by their group's index
// from 0, and cells "group-item", both from 0.
class ExpandCircularScrollView : public UICircularScrollView {
 public:
  void Init(ExpandCellCallback callBack, ExpandCellCallback onClickCallBack);
  // Passes a null click callback, so a list set up this way has no handler of its own for taps on
  // cells.
  void InitView(ExpandCellCallback callBack) { Init(std::move(callBack), nullptr); }
  void InitViewButton(ExpandCellCallback callBack, ExpandCellCallback onClickCallBack,
                      ScrollButtonCallback onButtonClickCallBack);
  void SetButtonStateChangedCallBack(ScrollButtonCallback action) {
    m_FuncOnButtonClickCallBack = std::move(action);
  }
  using UICircularScrollView::ShowList;
  // Item counts of the groups, such as "3|0|5".
  void ShowList(const std::string& numStr) override { ShowListNewFunc(numStr); }
  void ShowListNewFunc(const std::string& numStr);
  void ExpandSetOnItemHideCallBack(ExpandCellCallback callBack) {
    OnItemHideCallBackFunc = std::move(callBack);
  }
  void ExpandSetOnShowIndexChangeCallBack(ExpandRangeCallback callBack) {
    OnShowIndexChangeCallBackFunc = std::move(callBack);
  }
  void ScrollRectListener(Vector2 value) override;
  void OnClickCell(Handle<SceneObject> cell) override;
  void OnClickExpand(int index) override;
  void SetButtonExpandState(int index, bool isExpand);
  // Only stores the flag; groups that are open or closed at the time stay as they are.
  void SetClickExpandEnable(bool isClickExpand) { IsClickExpand = isClickExpand; }
  void ExpandSlideToLocation(int tagIndex, int itemIndex);
  void SetDurationSlideSpeed(float durationSpeed) override;
  void SetScrollDragState() override;

  // The optional may hold no list at all, which differs from a list of zero groups, so test it
  // before use. The reference is to the view's own member and must not outlive the view.
  const std::optional<std::vector<ExpandInfo>>& ExpandInfos() const { return m_ExpandInfos; }

  Handle<SceneObject> m_ExpandButton;
  float m_BackgroundMargin = 0;
  bool m_IsExpand = false;
  bool IsClickExpand = true;

 protected:
  void UpdateCheck() override;

 private:
  // The header's extent along the scroll axis: one 300 wide and 60 high takes up 60 in a vertical
  // list and 300 in a horizontal one.
  float HeaderLength() const { return IsVertical() ? m_ExpandButtonHeight : m_ExpandButtonWidth; }
  float TotalLength() const;
  void SetExpandContentSize();
  Vector3 ItemPosition(float sum, int item) const;
  void PlaceHeader(SceneObject& header, float sum) const;
  void ListenToCell(SceneObject& cell);
  void ListenToHeader(SceneObject& header);
  void BindItem(ExpandInfo& group, int g, int i, Handle<SceneObject> cell);
  void ResizeBackground(const ExpandInfo& group) const;
  void Announce(const ExpandInfo& group, int g);
  Handle<SceneObject> TakeHeader();
  void GiveHeader(Handle<SceneObject> header);

  float m_ExpandButtonX = 0, m_ExpandButtonY = 0, m_ExpandButtonWidth = 0, m_ExpandButtonHeight = 0;
  Vector2 m_BackgroundOriginSize;
  std::optional<std::vector<ExpandInfo>> m_ExpandInfos;
  std::unordered_set<Handle<SceneObject>> m_IsAddedListener;
  ExpandCellCallback m_FuncCallBackFunc, m_FuncOnClickCallBack, OnItemHideCallBackFunc;
  ExpandRangeCallback OnShowIndexChangeCallBackFunc;
  std::vector<Handle<SceneObject>> buttonPoolsObj;
  // The ranges start inverted, with each minimum at the largest int, so that no index compared
  // with it can be higher.
  int CurrentMaxTagIndex = 0, CurrentMinTagIndex = 2147483647, CurrentMaxItemIndex = 0,
      CurrentMinItemIndex = 2147483647;
  bool reported_empty_ = false;
};

// A grid in which a tap on a cell opens a panel under that cell's line, and a second tap closes it.
class ExpandTipsCircularScrollView : public UICircularScrollView {
 public:
  using UICircularScrollView::Init;
  using UICircularScrollView::ShowList;
  void Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
            Handle<SceneObject> cellObj) override;
  void ShowList(int num) override;
  Handle<SceneObject> GetPoolsObj() override;
  void OnClickCell(Handle<SceneObject> cell) override;

  bool IsTipsOpen() const { return m_IsExpand; }

  Handle<SceneObject> m_ExpandTips, m_Arrow;
  float m_TipsSpacing = 0;

 private:
  float m_ExpandTipsHeight = 0;
  bool m_IsExpand = false;
  // No value means that no name is recorded, which an empty name could not express.
  std::optional<std::string> lastClickCellName;
  std::unordered_set<Handle<SceneObject>> isAddedListener;
};

}  // namespace qx
