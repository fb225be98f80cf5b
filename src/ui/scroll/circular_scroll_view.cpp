/*
 * Lays a list or grid out on a scroll area's content and gives cells just to the items in view.
 * Init measures the template cell and the scroll area, and a fill does nothing until it has
 * succeeded. A fill sizes the content, pools the cells of dropped items and binds cells to visible
 * ones; from then on, scrolling reaches UpdateCheck, which trades cells between items and the
 * pool. Slides and automatic scrolling run from Update and move the same content coordinate that
 * dragging does.
 */
#include "ui/scroll/circular_scroll_view.h"

#include <charconv>

#include "core/log_subsystem.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(e_Direction, {"Horizontal", e_Direction::Horizontal}, {"Vertical", e_Direction::Vertical});

QX_TYPE(UICircularScrollView, Component) {
  type.Field("m_PointingFirstArrow", &UICircularScrollView::m_PointingFirstArrow);
  type.Field("m_PointingEndArrow", &UICircularScrollView::m_PointingEndArrow);
  type.Field("m_Direction", &UICircularScrollView::m_Direction);
  type.Field("m_IsShowArrow", &UICircularScrollView::m_IsShowArrow);
  type.Field("m_Row", &UICircularScrollView::m_Row).Field("m_Spacing", &UICircularScrollView::m_Spacing);
  type.Field("m_CellSceneObject", &UICircularScrollView::m_CellSceneObject);
  type.Field("SlideSpeed", &UICircularScrollView::SlideSpeed);
  type.Field("CurrentDurationSlideSpeed", &UICircularScrollView::CurrentDurationSlideSpeed);
}

namespace {

constexpr int kNoneVisible = 2147483647;

Vector2 MainAxis(bool vertical) { return vertical ? Vector2(0, 1) : Vector2(1, 0); }

}  // namespace

// Reads back the index that Bind wrote as the cell's name. The whole name must be a number: "12"
// gives 12, while "1-2" throws.
int UICircularScrollView::IndexOf(const SceneObject& cell) {
  int index = 0;
  const std::string& name = cell.Name();
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (error != std::errc() || end != name.data() + name.size())
    throw Error("the cell \"{}\" is not named by its index", name);
  return index;
}

void UICircularScrollView::Init(ScrollCellCallback callBack, Handle<SceneObject> cellObj) {
  Init(std::move(callBack), nullptr, cellObj);
}

void UICircularScrollView::Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
                                ScrollButtonCallback onButtonClickCallBack, Handle<SceneObject> cellObj) {
  if (onButtonClickCallBack) m_FuncOnButtonClickCallBack = std::move(onButtonClickCallBack);
  Init(std::move(callBack), std::move(onClickCallBack), cellObj);
}

// After one success, a later call swaps callbacks and template but measures nothing again, so a
// new template needs the old one's size. A failed call leaves m_isInited false, and the next one
// tries the setup again.
void UICircularScrollView::Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
                                Handle<SceneObject> cellObj) {
  if (cellObj) m_CellSceneObject = cellObj;
  // This clears the hide and range callbacks too, so they have to be set after Init.
  DisposeAll();
  m_FuncCallBackFunc = std::move(callBack);
  if (onClickCallBack) m_FuncOnClickCallBack = std::move(onClickCallBack);
  if (m_isInited) return;

  m_ScrollRect = Object().GetComponent<UiScrollArea>();
  if (!m_ScrollRect || !m_ScrollRect->content) {
    LogSubsystem::LogError("UICircularScrollView has no scroll area with a content");
    return;
  }
  m_ViewPortRectTrans = m_ScrollRect->ViewRect();
  m_ContentRectTrans = m_ScrollRect->content;
  m_Content = m_ContentRectTrans->Object();
  if (!m_CellSceneObject && m_Content->ChildCount() > 0) m_CellSceneObject = m_Content->Child(0);
  if (!m_CellSceneObject) {
    LogSubsystem::LogError("UICircularScrollView this.m_CellSceneObject is Null");
    return;
  }

  m_CellSceneObject->SetActive(false);
  UiRect& cell = m_CellSceneObject->GetOrAddComponent<UiRect>();
  // With pivot and anchors at the top left, anchored positions count from the content's corner, as
  // CellPosition and IsOutRange expect.
  cell.SetPivot({0, 1});
  CheckAnchor(cell);
  cell.SetAnchoredPosition({0, 0});
  m_CellObjectWidth = cell.Size().x;
  m_CellObjectHeight = cell.Size().y;

  rectTrans = Object().GetOrAddComponent<UiRect>();
  UpdateSize();
  m_ContentWidth = m_ContentRectTrans->Size().x;
  m_ContentHeight = m_ContentRectTrans->Size().y;
  m_ContentRectTrans->SetPivot({0, 1});
  CheckAnchor(*m_ContentRectTrans);

  m_ScrollRect->on_value_changed.Clear();
  m_ScrollRect->on_value_changed.Add({this, &UICircularScrollView::ScrollRectListener});
  if (m_PointingFirstArrow || m_PointingEndArrow) {
    m_ScrollRect->on_value_changed.Add({this, &UICircularScrollView::OnDragListener});
    OnDragListener(m_ScrollRect->NormalizedPosition());
  }
  m_ContentRect = m_ContentRectTrans;
  m_CellRect = cell;
  m_isInited = true;
}

void UICircularScrollView::UpdateSize() {
  if (!rectTrans) rectTrans = Object().GetOrAddComponent<UiRect>();
  m_PlaneWidth = rectTrans->Size().x;
  m_PlaneHeight = rectTrans->Size().y;
}

// Accepts anchors fixed at the top-left corner or stretched from it across the scroll axis, and
// replaces others by the stretched form: centred anchors in a vertical list become (0, 1) to (1,
// 1).
void UICircularScrollView::CheckAnchor(UiRect& rect) const {
  const Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
  const Vector2 top_left(0, 1);
  if (IsVertical()) {
    const bool accepted = min == top_left && (max == top_left || max == Vector2(1, 1));
    if (!accepted) rect.SetAnchors(top_left, {1, 1});
  } else {
    const bool accepted = max == top_left && (min == top_left || min == Vector2(0, 0));
    if (!accepted) rect.SetAnchors({0, 0}, top_left);
  }
}

// Scrolling on raises y in a vertical list but lowers x in a horizontal one, so a horizontal
// content at x = -300 has coordinate 300.
float UICircularScrollView::ContentCoordinate() const {
  if (!m_ContentRectTrans) return 0;
  const Vector2 at = m_ContentRectTrans->AnchoredPosition();
  return IsVertical() ? at.y : -at.x;
}

void UICircularScrollView::SetContentCoordinate(float coordinate) {
  if (!m_ContentRectTrans) return;
  Vector2 at = m_ContentRectTrans->AnchoredPosition();
  (IsVertical() ? at.y : at.x) = IsVertical() ? coordinate : -coordinate;
  m_ContentRectTrans->SetAnchoredPosition(at);
}

void UICircularScrollView::SetContentLength(float length) {
  Vector2 size = m_ContentRectTrans->Size();
  (IsVertical() ? size.y : size.x) = length;
  m_ContentRectTrans->SetSize(size);
}

// A line takes a cell and a spacing. Cells of 90 with spacing 10 make a step of 100: 10 items at 3
// per line need 4 lines, so 400, and a plane of 450 holds 4 steps, so MaxShowCount is 12.
void UICircularScrollView::SetContentSize(int num, bool isRefreshPos) {
  const float step = m_Spacing + CellSize();
  MaxShowCount = step > 0 ? FloorToInt(std::abs(OwnLength()) / step) * Row() : 0;
  const float length = step * std::ceil(static_cast<float>(num) / static_cast<float>(Row()));
  if (IsVertical()) {
    m_ContentHeight = length;
    m_ContentWidth = m_ContentRectTrans->Size().x;
  } else {
    m_ContentWidth = length;
    m_ContentHeight = m_ContentRectTrans->Size().y;
  }
  SetContentLength(std::max(length, OwnLength()));
  if (isRefreshPos) SetContentCoordinate(0);
}

Vector3 UICircularScrollView::CellPosition(int index) const {
  const int line = index / Row(), place = index % Row();
  const float across = m_CellObjectWidth + m_Spacing, down = m_CellObjectHeight + m_Spacing;
  if (IsVertical()) return {static_cast<float>(place) * across, -static_cast<float>(line) * down, 0};
  return {static_cast<float>(line) * across, -static_cast<float>(place) * down, 0};
}

// A cell that just touches an edge still counts as in view. With cells 100 high, a plane of 400
// and the content at y = 250, a cell at -200 gives 50 and is in; one at -100 gives 150 and one at
// -700 gives -450, so both are out.
bool UICircularScrollView::IsOutRange(const Vector3& pos) const {
  if (!m_ContentRectTrans) return true;
  const Vector2 content = m_ContentRectTrans->AnchoredPosition();
  if (IsVertical()) {
    const float at = content.y + pos.y;
    return at > m_CellObjectHeight || at < -m_PlaneHeight;
  }
  const float at = content.x + pos.x;
  return at < -m_CellObjectWidth || at > m_PlaneWidth;
}

// A null cell leaves the item unbound, and a later UpdateCheck tries again. The name is written
// before the callback runs, so the callback can read it.
void UICircularScrollView::Bind(CellInfo& info, int index, Handle<SceneObject> cell, bool local) {
  info.obj = cell;
  if (!cell) return;
  if (local) {
    cell->SetLocalPosition(info.pos);
  } else {
    cell->GetOrAddComponent<UiRect>().SetAnchoredPosition(Vector2(info.pos));
  }
  cell->SetName(std::to_string(index));
  cell->SetActive(true);
  m_FuncCallBackFunc(cell, index + 1);
}

void UICircularScrollView::ShowList(int num) { Fill(num, true); }
void UICircularScrollView::RefreshList(int num) { Fill(num, false); }

void UICircularScrollView::Fill(int num, bool fromStart) {
  if (!m_isInited) return;
  num = std::max(num, 0);
  // UpdateCheck cannot find a range of -1 and -1, so its next run reports the visible range even
  // if that has not changed.
  CurrentMinIndex = CurrentMaxIndex = -1;
  SetContentSize(num, fromStart);

  int kept = 0;
  if (m_IsInited) {
    // Going from 10 items to 6 keeps 0 to 5 with their cells and positions and pools 6 to 9; going
    // from 6 to 10 keeps those 6. With m_IsClearList nothing is kept and positions are worked out
    // again.
    kept = m_IsClearList ? 0 : std::clamp(std::min(num, m_MaxCount), 0, static_cast<int>(m_CellInfos.size()));
    const int end = m_IsClearList ? static_cast<int>(m_CellInfos.size())
                                  : std::min(m_MaxCount, static_cast<int>(m_CellInfos.size()));
    for (int i = kept; i < end; ++i) SetPoolsObj(std::exchange(m_CellInfos[i].obj, nullptr));
  }

  std::vector<CellInfo> old = std::exchange(m_CellInfos, std::vector<CellInfo>(num));
  for (int i = 0; i < num; ++i) {
    CellInfo& info = m_CellInfos[i];
    if (i < kept && m_MaxCount != -1) {
      info = old[i];
      if (IsOutRange(info.pos)) {
        SetPoolsObj(std::exchange(info.obj, nullptr));
      } else {
        Bind(info, i, info.obj ? info.obj : GetPoolsObj(), false);
      }
      continue;
    }
    info.pos = CellPosition(i);
    if (!IsOutRange(info.pos)) Bind(info, i, GetPoolsObj(), false);
  }
  // SetScrollDragState counts lines from m_MaxCount and may start a slide, whose UpdateCheck needs
  // m_IsInited, so both are set first.
  m_MaxCount = num;
  m_IsInited = true;
  SetScrollDragState();
  if (m_ScrollRect) OnDragListener(m_ScrollRect->NormalizedPosition());
}

void UICircularScrollView::ScrollRectListener(Vector2) { UpdateCheck(); }

// Items are checked in order and a cell is pooled at once, so scrolling on can reuse it further
// down in the same pass. The hide callback gets the cell before SetPoolsObj switches it off.
void UICircularScrollView::UpdateCheck() {
  if (!m_IsInited) return;
  int first = kNoneVisible, last = -1;
  for (int i = 0; i < std::ssize(m_CellInfos); ++i) {
    CellInfo& info = m_CellInfos[i];
    if (IsOutRange(info.pos)) {
      if (const Handle<SceneObject> cell = std::exchange(info.obj, nullptr)) {
        OnItemHideCallBackFunc(cell, i + 1);
        SetPoolsObj(cell);
      }
      continue;
    }
    if (!info.obj) Bind(info, i, GetPoolsObj(), true);
    first = std::min(first, i);
    last = std::max(last, i);
  }
  // Adding 1 to kNoneVisible would overflow, so an empty view is reported as (2147483647, 0),
  // while indexes 2 to 5 are reported as (3, 6).
  first = first == kNoneVisible ? kNoneVisible : first + 1;
  last += 1;
  if (first == CurrentMinIndex && last == CurrentMaxIndex) return;
  CurrentMinIndex = first;
  CurrentMaxIndex = last;
  OnShowIndexChangeCallBackFunc(first, last);
}

// Clones the template when the pool is empty or yields a null handle. Scale and rotation are reset
// for the next item; other changes to a reused cell are left for the item callback to overwrite.
Handle<SceneObject> UICircularScrollView::GetPoolsObj() {
  Handle<SceneObject> cell;
  if (!poolsObj.empty()) {
    cell = poolsObj.back();
    poolsObj.pop_back();
  }
  if (!cell) {
    if (!m_CellSceneObject || !m_Content) return nullptr;
    cell = m_CellSceneObject->Clone(m_Content);
  }
  if (cell->Parent() != m_Content) cell->SetParent(m_Content, Keep::Local);
  cell->SetLocalScale(kOne);
  cell->SetLocalRotation(kIdentity);
  cell->SetActive(true);
  return cell;
}

// Duplicates are not checked, and a cell pooled twice could serve two items at once, so callers
// clear the item's handle as they pass it in.
void UICircularScrollView::SetPoolsObj(Handle<SceneObject> cell) {
  if (!cell) return;
  poolsObj.push_back(cell);
  cell->SetActive(false);
}

void UICircularScrollView::UpdateList() {
  for (int i = 0; i < std::ssize(m_CellInfos); ++i) {
    const Handle<SceneObject> cell = m_CellInfos[i].obj;
    if (!cell || IsOutRange(m_CellInfos[i].pos)) continue;
    m_FuncCallBackFunc(cell, i + 1);
    RecountSize(cell);
  }
}

void UICircularScrollView::UpdateCell(int index) {
  if (!HasIndex(m_CellInfos, index - 1)) return;
  const CellInfo& info = m_CellInfos[index - 1];
  if (info.obj && !IsOutRange(info.pos)) m_FuncCallBackFunc(info.obj, index);
}

// Allows dragging when the lines, with a spacing after each, are longer than the viewport. Equal
// lengths count as fitting: 4 steps of 100 in a viewport of 400 slide to the start and cannot be
// dragged.
void UICircularScrollView::SetScrollDragState() {
  if (!m_ViewPortRectTrans) {
    LogSubsystem::LogError("UICircularScrollView SetScrollDragState this.m_ViewPortRectTrans is Null");
    return;
  }
  if (!m_ScrollRect) {
    LogSubsystem::LogError("UICircularScrollView SetScrollDragState this.m_ScrollRect is Null");
    return;
  }
  const float view = glm::dot(m_ViewPortRectTrans->Size(), MainAxis(IsVertical()));
  const float lines = std::ceil(static_cast<float>(m_MaxCount) / static_cast<float>(Row()));
  if (view < (m_Spacing + CellSize()) * lines) {
    (IsVertical() ? m_ScrollRect->vertical : m_ScrollRect->horizontal) = true;
  } else {
    SlideToLocation(1);
    m_ScrollRect->horizontal = m_ScrollRect->vertical = false;
  }
}

void UICircularScrollView::ForbidDrag() {
  if (m_ScrollRect) m_ScrollRect->horizontal = m_ScrollRect->vertical = false;
}

void UICircularScrollView::RecoverDragForce() {
  if (!m_ScrollRect) {
    LogSubsystem::LogError("UICircularScrollView RecoverDragForce this.m_ScrollRect is Null");
    return;
  }
  (IsVertical() ? m_ScrollRect->vertical : m_ScrollRect->horizontal) = true;
}

// index counts from 1, and the slide stops one spacing short of the line: with cells of 90 and
// spacing 10, item 5 of a plain list gives 4 * 90 + 3 * 10 = 390, while its cell begins at 400.
void UICircularScrollView::SlideToLocation(int index) {
  // No further than the last full view: both counts are of lines, which in a grid are not items.
  int line = Row() == 1 ? index - 1 : (index - 1) / Row();
  const int lines = (std::max(m_MaxCount, 0) + Row() - 1) / Row();
  line = std::min(line, std::max(lines - MaxShowCount / Row(), 0));
  const float r = static_cast<float>(line);
  StartSlide(r * CellSize() + std::max(0.0f, r - 1) * m_Spacing);
}

// Brings the item's line to the far edge of the viewport: in steps of 100 with a viewport of 400,
// item 7 ends at 700 and gives 300.
void UICircularScrollView::SlideToLocationNoTop(int index) {
  const float lines = std::ceil(static_cast<float>(index) / static_cast<float>(Row()));
  const float view = m_ViewPortRectTrans ? glm::dot(m_ViewPortRectTrans->Size(), MainAxis(IsVertical())) : 0;
  StartSlide(std::max((CellSize() + m_Spacing) * lines - view, 0.0f));
}

void UICircularScrollView::StartSlide(float target) {
  TargetAnchoredPosition = target;
  CurrentIsSlideIng = true;
  UpdateCheck();
}

void UICircularScrollView::Update() {
  SlideStep();
  AutoScrollStep();
}

// Covers a share of the remaining way per frame: SlideSpeed 3 and a delta of 0.1 take off 30
// percent. Clamp01 keeps a long frame from overshooting.
void UICircularScrollView::SlideStep() {
  if (!CurrentIsSlideIng) return;
  if (m_ScrollRect) m_ScrollRect->horizontal = m_ScrollRect->vertical = false;
  const float now = Lerp(ContentCoordinate(), TargetAnchoredPosition, Clamp01(SlideSpeed * Time::Delta()));
  SetContentCoordinate(now);
  // The slide ends within one unit of its target, without a final snap. For a list that fits,
  // SetScrollDragState starts a new slide, so the flag must be cleared after it or sliding would
  // go on.
  if (std::abs(now - TargetAnchoredPosition) < 1) {
    SetScrollDragState();
    CurrentIsSlideIng = false;
  }
}

// The end limit comes from the current count: 10 lines of 90 with spacing 10 in a plane of 400
// stop at 900 + 90 - 400 = 590. A fill does not update it, so call this again when the count
// changes.
void UICircularScrollView::SetDurationSlideSpeed(float durationSpeed) {
  CurrentDurationSlideSpeed = durationSpeed;
  if (durationSpeed > -0.001f && durationSpeed < 0.001f) {
    CurrentMinDurationAnchored = CurrentMaxDurationAnchored = 0;
    SetScrollDragState();
  } else {
    ForbidDrag();
  }
  const float lines =
      Row() == 1 ? static_cast<float>(m_MaxCount) : std::ceil(static_cast<float>(m_MaxCount) / Row());
  const float own = rectTrans ? glm::dot(rectTrans->Size(), MainAxis(IsVertical())) : 0;
  CurrentMaxDurationAnchored = CellSize() * lines + m_Spacing * std::max(0.0f, lines - 1) - own;
  CurrentMinDurationAnchored = 0;
}

void UICircularScrollView::AutoScrollStep() {
  const float speed = CurrentDurationSlideSpeed;
  if ((speed > -0.001f && speed < 0.001f) || CurrentIsSlideIng) return;
  if (!m_ContentRect) {
    LogSubsystem::LogError("UICircularScrollView this.m_ContentRect is Null");
    return;
  }
  const float at = ContentCoordinate();
  if ((speed < 0 && at <= CurrentMinDurationAnchored) || (speed > 0 && at > CurrentMaxDurationAnchored))
    return;
  SetContentCoordinate(at + speed * Time::Delta());
}

void UICircularScrollView::OnDragListener(Vector2 value) {
  if (!m_PointingFirstArrow && !m_PointingEndArrow) return;
  const float laid_out = IsVertical() ? m_ContentHeight : m_ContentWidth;
  // The scroll area's own position: 1 at the top of a vertical list, but at the right end of a horizontal
  // one, which thus shows its first arrow at its start and its end arrow at its end, the other way round
  // from a vertical list.
  const float n = IsVertical() ? value.y : value.x;
  if (laid_out - OwnLength() < 10) {
    UIUtils::SetActive(m_PointingFirstArrow, false);
    UIUtils::SetActive(m_PointingEndArrow, false);
  } else if (n >= 0.9f) {
    UIUtils::SetActive(m_PointingFirstArrow, false);
    UIUtils::SetActive(m_PointingEndArrow, true);
  } else {
    UIUtils::SetActive(m_PointingFirstArrow, true);
    UIUtils::SetActive(m_PointingEndArrow, n > 0.1f);
  }
}

// The cells are pooled here because m_MaxCount = -1 makes the fill keep no items and, unless
// m_IsClearList is set, pool none either; a cell still bound would stay on the content without an
// item.
void UICircularScrollView::SetRowCount(int count) {
  if (count <= 0) return;
  for (CellInfo& info : m_CellInfos) SetPoolsObj(std::exchange(info.obj, nullptr));
  m_Row = count;
  if (!m_IsInited) return;
  const int shown = m_MaxCount;
  m_MaxCount = -1;
  ShowList(shown);
}

void UICircularScrollView::DisposeAll() {
  m_FuncCallBackFunc = nullptr;
  m_FuncOnClickCallBack = nullptr;
  OnItemHideCallBackFunc = nullptr;
  OnShowIndexChangeCallBackFunc = nullptr;
}

}  // namespace qx
