/*
 * Builds two lists on the circular one: groups whose headers open and close their items, and a
 * list that opens a tips panel under the tapped item. In the first, ShowListNewFunc gives each
 * group a live header, OnClickExpand moves what follows a toggled one, and UpdateCheck trades
 * pooled cells among the items of open groups as the content scrolls. Click handlers find their
 * item by the object's name at the time of the click, since pooled objects change items. The tips
 * list rewrites cell positions on a tap, so its later fills start afresh.
 */
#include "ui/scroll/expand_scroll_view.h"

#include <charconv>

#include "core/log_subsystem.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(ExpandCircularScrollView, UICircularScrollView) {
  type.Field("m_ExpandButton", &ExpandCircularScrollView::m_ExpandButton);
  type.Field("m_BackgroundMargin", &ExpandCircularScrollView::m_BackgroundMargin);
  type.Field("m_IsExpand", &ExpandCircularScrollView::m_IsExpand);
}

QX_TYPE(ExpandTipsCircularScrollView, UICircularScrollView) {
  type.Field("m_ExpandTips", &ExpandTipsCircularScrollView::m_ExpandTips);
  type.Field("m_Arrow", &ExpandTipsCircularScrollView::m_Arrow);
  type.Field("m_TipsSpacing", &ExpandTipsCircularScrollView::m_TipsSpacing);
}

namespace {

constexpr int kNoneVisible = 2147483647;

int ParseCount(std::string_view text) {
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 0)
    throw Error("\"{}\" is not an item count", text);
  return count;
}

// "3|0|5" gives three groups, the second without items. For the last part bar is npos, and substr
// cuts the huge length down to the end of the text. An empty text means no groups, whereas "3|"
// throws on its empty last part.
std::vector<int> ParseCounts(std::string_view text) {
  std::vector<int> counts;
  if (text.empty()) return counts;
  for (size_t start = 0;;) {
    const size_t bar = text.find('|', start);
    counts.push_back(ParseCount(text.substr(start, bar - start)));
    if (bar == std::string_view::npos) return counts;
    start = bar + 1;
  }
}

// The group and the item of a cell named "g-i".
std::pair<int, int> GroupAndItem(const std::string& name) {
  const size_t dash = name.find('-');
  if (dash == std::string::npos) throw Error("the cell \"{}\" is not named by its group and item", name);
  return {ParseCount(std::string_view(name).substr(0, dash)),
          ParseCount(std::string_view(name).substr(dash + 1))};
}

// One more than the index, as 32-bit integers wrap: nothing seen in an open group gives the lowest number.
int Plus1(int value) { return static_cast<int>(static_cast<uint32_t>(value) + 1u); }

float Lines(int count, int row) { return std::ceil(static_cast<float>(count) / static_cast<float>(row)); }

float MainOf(const UiRect& rect, bool vertical) { return vertical ? rect.Size().y : rect.Size().x; }

}  // namespace

// The base does the measuring and gets no callbacks, as the ones here also carry the group. The
// header becomes a hidden template, and its background's extra size is kept as the closed size
// that ResizeBackground starts from.
void ExpandCircularScrollView::Init(ExpandCellCallback callBack, ExpandCellCallback onClickCallBack) {
  UICircularScrollView::Init(nullptr, nullptr, nullptr);
  m_FuncCallBackFunc = std::move(callBack);
  m_FuncOnClickCallBack = std::move(onClickCallBack);
  if (!m_ExpandButton && m_Content) m_ExpandButton = m_Content->Find("Button");
  if (!m_ExpandButton) return;
  UiRect& header = m_ExpandButton->GetOrAddComponent<UiRect>();
  m_ExpandButtonX = header.AnchoredPosition().x;
  m_ExpandButtonY = header.AnchoredPosition().y;
  m_ExpandButton->SetActive(false);
  m_ExpandButtonWidth = header.Size().x;
  m_ExpandButtonHeight = header.Size().y;
  if (const Handle<SceneObject> background = m_ExpandButton->Find("background"))
    m_BackgroundOriginSize = background->GetOrAddComponent<UiRect>().ExtraSize();
}

void ExpandCircularScrollView::InitViewButton(ExpandCellCallback callBack, ExpandCellCallback onClickCallBack,
                                              ScrollButtonCallback onButtonClickCallBack) {
  m_FuncOnButtonClickCallBack = std::move(onButtonClickCallBack);
  Init(std::move(callBack), std::move(onClickCallBack));
}

// Headers have a pool of their own. Init lets a missing header pass, so the lack of a template
// shows up here, as a throw.
Handle<SceneObject> ExpandCircularScrollView::TakeHeader() {
  Handle<SceneObject> header;
  if (!buttonPoolsObj.empty()) {
    header = buttonPoolsObj.back();
    buttonPoolsObj.pop_back();
  }
  if (!header) {
    if (!m_ExpandButton || !m_Content) throw Error("ExpandCircularScrollView has no header template");
    header = m_ExpandButton->Clone(m_Content);
  }
  if (header->Parent() != m_Content) header->SetParent(m_Content, Keep::Local);
  header->SetLocalScale(kOne);
  header->SetLocalRotation(kIdentity);
  header->SetActive(true);
  return header;
}

void ExpandCircularScrollView::GiveHeader(Handle<SceneObject> header) {
  if (!header) return;
  buttonPoolsObj.push_back(header);
  header->SetActive(false);
}

// A pooled header comes back with its handler still on it; without the set, one tap would toggle
// the group twice. The handler reads the name when clicked, so it follows the header to a new
// group.
void ExpandCircularScrollView::ListenToHeader(SceneObject& header) {
  if (m_IsAddedListener.contains(header)) return;
  const Handle<UiButton> button = header.GetComponent<UiButton>();
  if (!button) return;
  button->on_click.Add([view = Handle(this), object = Handle(&header)] {
    if (view && object && view->IsClickExpand) view->OnClickExpand(IndexOf(*object) + 1);
  });
  m_IsAddedListener.insert(header);
  header.SetSiblingIndex(0);
}

void ExpandCircularScrollView::ListenToCell(SceneObject& cell) {
  if (m_IsAddedListener.contains(cell)) return;
  m_IsAddedListener.insert(cell);
  if (const Handle<UiButton> button = cell.GetComponent<UiButton>()) {
    button->on_click.Add([view = Handle(this), object = Handle(&cell)] {
      if (view && object) view->OnClickCell(object);
    });
  }
}

void ExpandCircularScrollView::PlaceHeader(SceneObject& header, float sum) const {
  if (IsVertical()) {
    header.SetLocalPosition({m_ExpandButtonX, -sum, 0});
  } else {
    header.GetOrAddComponent<UiRect>().SetAnchoredPosition({sum, m_ExpandButtonY});
  }
}

Vector3 ExpandCircularScrollView::ItemPosition(float sum, int item) const {
  const float line = static_cast<float>(item / Row()), place = static_cast<float>(item % Row());
  const float width = m_CellObjectWidth, height = m_CellObjectHeight;
  if (IsVertical())
    return {place * (width + m_Spacing),
            -(sum + m_ExpandButtonHeight + line * height + (line + 1) * m_Spacing), 0};
  return {sum + m_ExpandButtonWidth + line * width + (line + 1) * m_Spacing, -place * (height + m_Spacing),
          0};
}

// Places and names the cell but does not call the item callback; callers do that themselves for
// cells they have newly taken.
void ExpandCircularScrollView::BindItem(ExpandInfo& group, int g, int i, Handle<SceneObject> cell) {
  CellInfo& info = group.cellInfos[i];
  info.obj = cell;
  if (!cell) return;
  cell->GetOrAddComponent<UiRect>().SetAnchoredPosition(Vector2(info.pos));
  cell->SetName(fmt::format("{}-{}", g, i));
  ListenToCell(*cell);
}

// A null cell and item -1 tell the callback that the header itself is meant. Without an item
// callback the button callback is skipped too.
void ExpandCircularScrollView::Announce(const ExpandInfo& group, int g) {
  if (!m_FuncCallBackFunc) return;
  m_FuncCallBackFunc(group.button, nullptr, g + 1, -1);
  m_FuncOnButtonClickCallBack(g + 1, group.isExpand, group.button);
}

void ExpandCircularScrollView::ShowListNewFunc(const std::string& numStr) {
  try {
    // Parsing comes first, so a malformed text throws while the old list is still whole.
    const std::vector<int> counts = ParseCounts(numStr);
    if (m_ExpandInfos) {
      // The pools hand out the object given back last, so returning from the end lets the first
      // group get its old header and cells again.
      for (auto group = m_ExpandInfos->rbegin(); group != m_ExpandInfos->rend(); ++group) {
        GiveHeader(group->button);
        for (auto cell = group->cellInfos.rbegin(); cell != group->cellInfos.rend(); ++cell)
          SetPoolsObj(std::exchange(cell->obj, nullptr));
      }
    }
    std::vector<ExpandInfo> groups(counts.size());
    // Open states carry over when the number of groups is unchanged; otherwise they start from
    // m_IsExpand.
    const bool keep_state = m_ExpandInfos && m_ExpandInfos->size() == counts.size();
    for (size_t g = 0; g < groups.size(); ++g)
      groups[g].isExpand = keep_state ? (*m_ExpandInfos)[g].isExpand : m_IsExpand;
    m_ExpandInfos = std::move(groups);

    float sum = 0;
    for (int g = 0; g < std::ssize(counts); ++g) {
      ExpandInfo& group = (*m_ExpandInfos)[g];
      const Handle<SceneObject> header = TakeHeader();
      header->SetName(std::to_string(g));
      ListenToHeader(*header);
      PlaceHeader(*header, sum);
      group.button = header;
      group.cellCount = counts[g];
      group.cellInfos.assign(counts[g], {});
      // Set for closed groups too, since opening one adds it to sum. 3 items at 2 per line, with
      // cells of 80 and spacing 10, give 2 * 90 = 180, so after a header of 60 the next group
      // starts at 60 + 10 + 180 = 250.
      group.size = (CellSize() + m_Spacing) * Lines(group.cellCount, Row());
      if (group.isExpand) {
        for (int i = 0; i < group.cellCount; ++i) {
          CellInfo& info = group.cellInfos[i];
          info.pos = ItemPosition(sum, i);
          if (IsOutRange(info.pos)) continue;
          BindItem(group, g, i, GetPoolsObj());
          m_FuncCallBackFunc(header, info.obj, g + 1, i + 1);
        }
      }
      Announce(group, g);
      sum += HeaderLength() + m_Spacing + (group.isExpand ? group.size : 0);
    }
    SetExpandContentSize();
    m_IsInited = true;
    if (m_ScrollRect) OnDragListener(m_ScrollRect->NormalizedPosition());
    // These are the values UpdateCheck finds when no item is in view, so the first check that sees
    // one reports the range.
    CurrentMaxTagIndex = CurrentMaxItemIndex = 0;
    CurrentMinTagIndex = CurrentMinItemIndex = kNoneVisible;
    reported_empty_ = false;
  } catch (const std::exception& error) {
    LogSubsystem::LogError("{}", error.what());
    throw;
  }
}

// Puts a spacing between groups but none after a closed last header: headers of 60, spacing 10 and
// a first group open with size 180 make 60 + 180 + 10 + 60 = 310.
float ExpandCircularScrollView::TotalLength() const {
  float total = 0;
  for (size_t g = 0; g < m_ExpandInfos->size(); ++g) {
    const ExpandInfo& group = (*m_ExpandInfos)[g];
    total += HeaderLength() + (g > 0 ? m_Spacing : 0);
    if (group.isExpand) {
      const float lines = Lines(group.cellCount, Row());
      total += CellSize() * lines + m_Spacing * lines;
    }
  }
  return total;
}

void ExpandCircularScrollView::SetExpandContentSize() {
  if (!m_ExpandInfos) {
    LogSubsystem::LogError("ExpandCircularScrollView this.m_ExpandInfos is Null");
    return;
  }
  if (!m_ContentRectTrans) return;
  const float total = TotalLength();
  SetContentLength(total);
  (IsVertical() ? m_ContentHeight : m_ContentWidth) = total;
}

// index counts from 1. sum runs over all groups, but those before the toggled one keep their
// places and are not laid out again. A cell that stays in view is moved without being refilled;
// the item callback runs for newly taken ones.
void ExpandCircularScrollView::OnClickExpand(int index) {
  if (!m_ExpandInfos || !HasIndex(*m_ExpandInfos, index - 1)) return;
  std::vector<ExpandInfo>& groups = *m_ExpandInfos;
  ExpandInfo& toggled = groups[index - 1];
  toggled.isExpand = !toggled.isExpand;
  SetExpandContentSize();

  float sum = 0;
  for (int g = 0; g < std::ssize(groups); ++g) {
    ExpandInfo& group = groups[g];
    if (g >= index - 1) {
      if (group.button) PlaceHeader(*group.button, sum);
      for (int i = 0; i < group.cellCount; ++i) {
        CellInfo& info = group.cellInfos[i];
        if (!group.isExpand) {
          SetPoolsObj(std::exchange(info.obj, nullptr));
          continue;
        }
        info.pos = ItemPosition(sum, i);
        if (IsOutRange(info.pos)) {
          SetPoolsObj(std::exchange(info.obj, nullptr));
          continue;
        }
        const bool is_new = !info.obj;
        BindItem(group, g, i, is_new ? GetPoolsObj() : info.obj);
        if (is_new) m_FuncCallBackFunc(group.button, info.obj, g + 1, i + 1);
      }
    }
    sum += HeaderLength() + m_Spacing + (group.isExpand ? group.size : 0);
  }
  ResizeBackground(toggled);
  Announce(toggled, index - 1);
}

// Starts from the closed size, so repeated toggles do not add up. An open vertical group of size
// 180 with a margin of 20 adds 200; one without items has size 0 and keeps the closed size.
void ExpandCircularScrollView::ResizeBackground(const ExpandInfo& group) const {
  const Handle<SceneObject> background = group.button ? group.button->Find("background") : nullptr;
  if (!background) return;
  Vector2 size = m_BackgroundOriginSize;
  if (group.isExpand && IsVertical() && group.size > 3) size.y += group.size + m_BackgroundMargin;
  if (group.isExpand && !IsVertical()) size.x += group.size + m_BackgroundMargin;
  background->GetOrAddComponent<UiRect>().SetExtraSize(size);
}

void ExpandCircularScrollView::OnClickCell(Handle<SceneObject> cell) {
  if (!cell || !m_ExpandInfos) return;
  const auto [g, i] = GroupAndItem(cell->Name());
  if (!HasIndex(*m_ExpandInfos, g)) return;
  m_FuncOnClickCallBack((*m_ExpandInfos)[g].button, cell, g + 1, i + 1);
}

// Goes through OnClickExpand when the state differs, so a repeated call changes nothing.
// IsClickExpand is not asked, as it is checked in the header's click handler.
void ExpandCircularScrollView::SetButtonExpandState(int index, bool isExpand) {
  if (!m_ExpandInfos || !HasIndex(*m_ExpandInfos, index - 1)) {
    LogSubsystem::LogError(
        "ExpandCircularScrollView SetButtonExpandState this.m_ExpandInfos is Null or Length <= index");
    return;
  }
  if ((*m_ExpandInfos)[index - 1].isExpand != isExpand) OnClickExpand(index);
}

void ExpandCircularScrollView::ScrollRectListener(Vector2) { UpdateCheck(); }

void ExpandCircularScrollView::UpdateCheck() {
  if (!m_ExpandInfos) return;
  bool any_open = false;
  int max_tag = 0, min_tag = kNoneVisible, max_item = 0, min_item = kNoneVisible;
  for (int g = 0; g < std::ssize(*m_ExpandInfos); ++g) {
    ExpandInfo& group = (*m_ExpandInfos)[g];
    // A closed group's positions are out of date until OnClickExpand lays it out again, so it must
    // be passed over here.
    if (!group.isExpand || group.cellCount < 1) continue;
    any_open = true;
    for (int i = 0; i < group.cellCount; ++i) {
      CellInfo& info = group.cellInfos[i];
      if (IsOutRange(info.pos)) {
        if (const Handle<SceneObject> cell = std::exchange(info.obj, nullptr)) {
          OnItemHideCallBackFunc(group.button, cell, g + 1, i + 1);
          SetPoolsObj(cell);
        }
        continue;
      }
      if (!info.obj) {
        BindItem(group, g, i, GetPoolsObj());
        m_FuncCallBackFunc(group.button, info.obj, g + 1, i + 1);
      }
      // Groups and items come in order: the first seen is the first visible, the last seen the last.
      if (min_tag == kNoneVisible) {
        min_tag = g;
        min_item = i;
      }
      max_tag = g;
      max_item = i;
    }
  }
  if (!any_open) {
    if (reported_empty_) return;
    reported_empty_ = true;
    CurrentMaxTagIndex = CurrentMaxItemIndex = 0;
    CurrentMinTagIndex = CurrentMinItemIndex = kNoneVisible;
    OnShowIndexChangeCallBackFunc(0, 0, 0, 0);
    return;
  }
  // The stored numbers are the same for no open items and for open items out of view;
  // reported_empty_ tells these apart, so a change between them is still reported.
  const bool same = !reported_empty_ && max_tag == CurrentMaxTagIndex && min_tag == CurrentMinTagIndex &&
                    max_item == CurrentMaxItemIndex && min_item == CurrentMinItemIndex;
  if (same) return;
  reported_empty_ = false;
  CurrentMaxTagIndex = max_tag;
  CurrentMinTagIndex = min_tag;
  CurrentMaxItemIndex = max_item;
  CurrentMinItemIndex = min_item;
  OnShowIndexChangeCallBackFunc(Plus1(max_tag), Plus1(min_tag), Plus1(max_item), Plus1(min_item));
}

// Both indexes count from 1, and the target group's own header is not counted. With one item per
// line, headers of 60, cells of 80, spacing 10 and a first group open with 2 items, group 2 and
// item 1 give 70 + 170 = 240, one spacing short of that header at 250.
void ExpandCircularScrollView::ExpandSlideToLocation(int tagIndex, int itemIndex) {
  if (!m_ExpandInfos) {
    LogSubsystem::LogError("ExpandCircularScrollView SliderToLocation this.m_ExpandInfos is Null");
    return;
  }
  const float header = HeaderLength(), cell = CellSize();
  float headers = 0, items = 0;
  for (int j = 0; j <= tagIndex - 1 && j < std::ssize(*m_ExpandInfos); ++j) {
    const ExpandInfo& group = (*m_ExpandInfos)[j];
    headers += header + m_Spacing;
    int count = 0;
    if (j == tagIndex - 1) {
      count = itemIndex - 1;
    } else if (group.isExpand) {
      count = group.cellCount;
    }
    const float lines = static_cast<float>(std::max(count, 0) / Row());
    items += cell * lines + m_Spacing * std::max(0.0f, lines - 1);
  }
  StartSlide(items + std::max(0.0f, headers - header - m_Spacing));
}

// Measures headers and open groups instead of a plain item count. A list that fits, or one not
// built yet, slides to its start and cannot be dragged.
void ExpandCircularScrollView::SetScrollDragState() {
  if (!m_ViewPortRectTrans) {
    LogSubsystem::LogError("ExpandCircularScrollView SetScrollDragState base.m_ViewPortRectTrans is Null");
    return;
  }
  if (!m_ScrollRect) {
    LogSubsystem::LogError("ExpandCircularScrollView SetScrollDragState base.m_ScrollRect is Null");
    return;
  }
  const float total = m_ExpandInfos ? TotalLength() : 0;
  if (MainOf(*m_ViewPortRectTrans, IsVertical()) < total) {
    (IsVertical() ? m_ScrollRect->vertical : m_ScrollRect->horizontal) = true;
  } else {
    StartSlide(0);
    m_ScrollRect->horizontal = m_ScrollRect->vertical = false;
  }
}

// AutoScrollStep stops at the limits set here. Toggling a group does not update them, so this has
// to be called again when the length changes.
void ExpandCircularScrollView::SetDurationSlideSpeed(float durationSpeed) {
  CurrentDurationSlideSpeed = durationSpeed;
  if (durationSpeed > -0.001f && durationSpeed < 0.001f) {
    CurrentMinDurationAnchored = CurrentMaxDurationAnchored = 0;
    SetScrollDragState();
  } else {
    ForbidDrag();
  }
  CurrentMinDurationAnchored = 0;
  if (!m_ExpandInfos) {
    LogSubsystem::LogError("ExpandCircularScrollView SetDurationSlideSpeed this.m_ExpandInfos is Null");
    return;
  }
  const float view = m_ViewPortRectTrans ? MainOf(*m_ViewPortRectTrans, IsVertical()) : 0;
  CurrentMaxDurationAnchored = TotalLength() - view;
}

// The base runs first, as it measures the m_ContentWidth that the panel takes. The arrow is
// anchored to the left edge at mid-height, so OnClickCell can move it by x alone.
void ExpandTipsCircularScrollView::Init(ScrollCellCallback callBack, ScrollCellCallback onClickCallBack,
                                        Handle<SceneObject> cellObj) {
  UICircularScrollView::Init(std::move(callBack), std::move(onClickCallBack), cellObj);
  if (m_ExpandTips) {
    m_ExpandTips->SetActive(false);
    UiRect& tips = m_ExpandTips->GetOrAddComponent<UiRect>();
    tips.SetPivot({0, 1});
    tips.SetAnchors({0, 1}, {0, 1});
    tips.SetAnchoredPosition({0, 0});
    tips.SetSize({m_ContentWidth, tips.Size().y});
    m_ExpandTipsHeight = tips.Size().y;
  }
  if (m_Arrow) {
    UiRect& arrow = m_Arrow->GetOrAddComponent<UiRect>();
    arrow.SetPivot({0.5f, 0.5f});
    arrow.SetAnchors({0, 0.5f}, {0, 0.5f});
  }
}

// OnClickCell changes the stored positions, so m_IsClearList makes later fills work them out again
// instead of keeping them.
void ExpandTipsCircularScrollView::ShowList(int num) {
  UICircularScrollView::ShowList(num);
  m_IsExpand = false;
  UIUtils::SetActive(m_ExpandTips, false);
  lastClickCellName.reset();
  m_IsClearList = true;
}

// The base fetches its cells through this override, so a cell object gets its click handler here,
// once however often it is reused.
Handle<SceneObject> ExpandTipsCircularScrollView::GetPoolsObj() {
  const Handle<SceneObject> cell = UICircularScrollView::GetPoolsObj();
  if (cell && !isAddedListener.contains(cell)) {
    isAddedListener.insert(cell);
    cell->GetOrAddComponent<UiButton>().on_click.Add([view = Handle(this), cell] {
      if (view && cell) view->OnClickCell(cell);
    });
  }
  return cell;
}

void ExpandTipsCircularScrollView::OnClickCell(Handle<SceneObject> cell) {
  if (!cell || !m_ContentRectTrans) return;
  // Tapping items 4, 4 and 7 opens, closes and opens again; going from 4 straight to 7 leaves the
  // panel open and moves it. Names are compared, not objects, since a pooled cell may show another
  // item by then.
  m_IsExpand = !lastClickCellName || *lastClickCellName == cell->Name() ? !m_IsExpand : true;
  lastClickCellName = cell->Name();
  const int index = IndexOf(*cell);
  const int tapped_line = index / Row();
  const float width = m_CellObjectWidth, height = m_CellObjectHeight;

  if (m_ExpandTips) {
    m_ExpandTips->SetActive(m_IsExpand);
    m_ExpandTips->SetLocalPosition(
        {0, -(m_TipsSpacing + (m_Spacing + height) * static_cast<float>(tapped_line + 1)), 0});
  }
  const float extra = m_IsExpand ? m_ExpandTipsHeight + m_TipsSpacing : 0;
  // m_ContentHeight itself is left alone, so closing the panel brings the old length back.
  m_ContentRectTrans->SetSize({m_ContentWidth, std::max(m_PlaneHeight, m_ContentHeight + extra)});

  for (int k = 0; k < std::ssize(m_CellInfos); ++k) {
    CellInfo& info = m_CellInfos[k];
    const int line = k / Row();
    const float pushed =
        m_IsExpand && line > tapped_line ? m_ExpandTipsHeight + 2 * m_TipsSpacing - m_Spacing : 0;
    info.pos = {static_cast<float>(k % Row()) * (width + m_Spacing),
                -(static_cast<float>(line) * height + static_cast<float>(line + 1) * m_Spacing + pushed), 0};
    if (IsOutRange(info.pos)) {
      SetPoolsObj(std::exchange(info.obj, nullptr));
      continue;
    }
    if (!info.obj) Bind(info, k, GetPoolsObj(), false);
    if (info.obj) info.obj->GetOrAddComponent<UiRect>().SetAnchoredPosition(Vector2(info.pos));
  }
  if (m_Arrow) {
    // The cell's pivot is at its left edge, so half a width leads to its middle.
    const Vector3 at = m_Arrow->LocalPosition();
    m_Arrow->SetLocalPosition({cell->LocalPosition().x + width / 2, at.y, at.z});
  }
  m_FuncOnClickCallBack(cell, index + 1);
}

}  // namespace qx
