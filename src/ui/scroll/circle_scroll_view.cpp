/*
 * Holds four pieces of scrolling and scaling UI. The wheel keeps a record for all its items but
 * gives widgets only to those inside its arc, drawing them from a pool as TurnTo moves it. The
 * pager turns a scroll area into stops between 0 and 1: a drag's end or a page request picks the
 * target, and Update eases towards it. Another component rescales a widget by the screen's aspect
 * ratio, and the last runs a text that is too wide through its mask with two alternating copies.
 */
#include "ui/scroll/circle_scroll_view.h"

#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(UICircleCircularScrollView, Component) {
  type.Field("CellObj", &UICircleCircularScrollView::CellObj);
  type.Field("CurrentContentTransform", &UICircleCircularScrollView::CurrentContentTransform);
  type.Field("StartAngle", &UICircleCircularScrollView::StartAngle);
  type.Field("IntervalAngle", &UICircleCircularScrollView::IntervalAngle);
  type.Field("MinAngle", &UICircleCircularScrollView::MinAngle);
  type.Field("MaxAngle", &UICircleCircularScrollView::MaxAngle);
  type.Field("IsCanDrag", &UICircleCircularScrollView::IsCanDrag);
}

QX_TYPE(FlipPageCircularScrollView, UICircularScrollView) {
  type.Field("m_OnePageCount", &FlipPageCircularScrollView::m_OnePageCount);
  type.Field("m_SlideSpeed", &FlipPageCircularScrollView::m_SlideSpeed);
  type.Field("m_IsMaxRange", &FlipPageCircularScrollView::m_IsMaxRange);
  type.Field("m_IsOpenNavIcon", &FlipPageCircularScrollView::m_IsOpenNavIcon);
  type.Field("m_IconSize", &FlipPageCircularScrollView::m_IconSize);
  type.Field("m_IconSpacing", &FlipPageCircularScrollView::m_IconSpacing);
  type.Field("m_SelectIcon", &FlipPageCircularScrollView::m_SelectIcon);
  type.Field("m_NormalIcon", &FlipPageCircularScrollView::m_NormalIcon);
  type.Field("m_ObjNavigation", &FlipPageCircularScrollView::m_ObjNavigation);
}

QX_TYPE(CircleRandiusPosAdaptive, Component) {
  type.Field("CurrentAdaptiveRectTransform", &CircleRandiusPosAdaptive::CurrentAdaptiveRectTransform);
  type.Field("StandardScreenWidth", &CircleRandiusPosAdaptive::StandardScreenWidth);
  type.Field("StandardScreenHight", &CircleRandiusPosAdaptive::StandardScreenHight);
  type.Field("ArrowRectTranceform", &CircleRandiusPosAdaptive::ArrowRectTranceform);
}

QX_TYPE(ScrollContent, Component) {
  type.Field("CurrentText", &ScrollContent::CurrentText);
  type.Field("IntervalWidth", &ScrollContent::IntervalWidth).Field("Speed", &ScrollContent::Speed);
}

// Call this before ShowList: Check uses the stored callback without testing it. The template cell
// is hidden because only its clones are shown.
void UICircleCircularScrollView::Init(ScrollCellCallback callBackAction) {
  ItemUpdateCallBack = std::move(callBackAction);
  if (CellObj) CellObj->SetActive(false);
  CurrentCanvas = RootCanvasOf(Object());
  CurrentRectTransform = Object().GetComponent<UiRect>();
}

void UICircleCircularScrollView::ShowList(int showCount) {
  // The turn is reset before Fill, since Check decides by this angle which items get a widget.
  CurrentOffAngle = 0;
  if (CurrentContentTransform) CurrentContentTransform->SetLocalRotation(kIdentity);
  Fill(showCount);
}

// Returns the widgets in use to the pool, then builds a record for all num items, seen or not. An
// item's angle is fixed here: with StartAngle 30 and IntervalAngle 15, item 2 sits at 60. A count
// of zero or less leaves the wheel empty.
void UICircleCircularScrollView::Fill(int num) {
  while (!CurrentCellInfoList.empty()) {
    RecyclePoolsObj(CurrentCellInfoList.back().obj);
    CurrentCellInfoList.pop_back();
  }
  for (int i = 0; i < num; ++i) {
    CircleCellInfo info{i, StartAngle + IntervalAngle * static_cast<float>(i)};
    Check(info);
    CurrentCellInfoList.push_back(info);
  }
}

bool UICircleCircularScrollView::IsInside(const CircleCellInfo& info) const {
  const float off = CurrentOffAngle, angle = info.Angle;
  // With the wheel turned by -30, an item at 45 is tested as 15. Both ends of the arc count as
  // inside.
  const float seen = off >= 0 ? std::abs(angle - off) : angle + off;
  if (MinAngle <= seen && seen <= MaxAngle) return true;
  // The first item stays while the wheel's own turn lies within the arc.
  return info.Index == 0 && MinAngle <= off && off <= MaxAngle;
}

// Brings one item's widget in line with the present turn. An item that stays inside keeps its
// widget, so the callback runs only when a widget is newly assigned, not on each turn.
void UICircleCircularScrollView::Check(CircleCellInfo& info) {
  if (!IsInside(info)) {
    // The record drops its handle as the widget goes to the pool; otherwise two items could end up
    // sharing one widget.
    RecyclePoolsObj(std::exchange(info.obj, nullptr));
    return;
  }
  if (info.obj) return;
  info.obj = TakeCell();
  if (!info.obj) return;
  info.obj->SetName(std::to_string(info.Index));
  // The callback counts from 1 while the name counts from 0. The rotation is set afterwards, so it
  // replaces any the callback gave.
  ItemUpdateCallBack(info.obj, info.Index + 1);
  info.obj->SetLocalRotation(Euler(0, 0, info.Angle));
}

Handle<SceneObject> UICircleCircularScrollView::TakeCell() {
  Handle<SceneObject> cell;
  if (!CurrentObjPools.empty()) {
    cell = CurrentObjPools.back();
    CurrentObjPools.pop_back();
  }
  // Reached with an empty pool and also when the pooled handle has become null; both cases need a
  // fresh clone.
  if (!cell) {
    if (!CellObj) return nullptr;
    cell = CellObj->Clone(CellObj->Parent());
  }
  // A pooled cell still has the rotation of the item it last showed.
  cell->SetLocalPose(kZero, kIdentity, kOne);
  cell->SetActive(true);
  return cell;
}

void UICircleCircularScrollView::RecyclePoolsObj(Handle<SceneObject> cell) {
  if (!cell) return;
  CurrentObjPools.push_back(cell);
  cell->SetActive(false);
}

void UICircleCircularScrollView::TurnTo(float angle) {
  // Both angles are stored first: Check reads the current one, and the next drag step starts from
  // the cached one.
  CurrentOffAngle = CacheOffAngle = angle;
  if (CurrentContentTransform) CurrentContentTransform->SetRotation(AngleAxis(angle, kForward));
  for (CircleCellInfo& info : CurrentCellInfoList) Check(info);
}

void UICircleCircularScrollView::OnDrag(PointerEvent& event) {
  if (!IsCanDrag || !CurrentContentTransform) return;
  CurrentIsDraging = true;
  // Without a canvas the identity matrix applies, so the wheel's world position is used as a
  // screen position.
  const Handle<Canvas> canvas = CurrentContentTransform->GetComponentInParent<Canvas>(Inactive::Include);
  const Matrix4 to_screen = canvas ? canvas->WorldToScreen() : Matrix4(1);
  const Vector2 centre(MultiplyPoint(to_screen, CurrentContentTransform->Position()));
  // p is the direction between pointer and centre now, q the one after the same movement again.
  // The sign of their cross product gives the sense of the turn. With the centre at (0, 0), the
  // pointer at (100, 0) and a delta of (0, 100), the step is +45 degrees.
  const Vector2 p = Normalized(centre - event.position),
                q = Normalized(centre - event.position - event.delta);
  float step = Angle(p, q);
  if (p.x * q.y - p.y * q.x < 0) step = -step;
  // The wheel can be pulled at most one interval past its start. The far end is not limited here;
  // Update corrects it once the drag is over.
  CurrentOffAngle = std::min(CacheOffAngle + step, IntervalAngle);
  TurnTo(CurrentOffAngle);
}

void UICircleCircularScrollView::Update() {
  if (CurrentIsDraging) return;
  // After this test the turn is zero or negative, so the absolute value below measures the
  // distance from the start. Ten items at 15 degrees with MaxAngle 90 give an end of 60, and a
  // wheel left at -75 goes back to -60.
  if (CurrentOffAngle > 0) TurnTo(0);
  // With every item inside the arc there is nothing to turn towards; a negative end would make the wheel
  // swing between its two ends on every frame.
  const float end = std::max(IntervalAngle * static_cast<float>(CurrentCellInfoList.size()) - MaxAngle, 0.0f);
  if (std::abs(CurrentOffAngle) > end) TurnTo(-end);
}

// Looks up a missing canvas or rectangle again before giving up. The (0, 0) returned on failure is
// also a valid local point, so only the log tells them apart.
Vector2 UICircleCircularScrollView::ScreenPointToLocalPoint(const Vector2& scenePos) {
  if (!CurrentCanvas) CurrentCanvas = RootCanvasOf(Object());
  if (!CurrentCanvas) {
    LogSubsystem::LogError("UICircleCircularScrollView ScreenPointToLocalPoint this.CurrentCanvas is Null");
    return {0, 0};
  }
  if (!CurrentRectTransform) CurrentRectTransform = Object().GetComponent<UiRect>();
  if (!CurrentRectTransform) {
    LogSubsystem::LogError(
        "UICircleCircularScrollView ScreenPointToLocalPoint this.CurrentRectTransform is Null");
    return {0, 0};
  }
  return CurrentRectTransform->ScreenToLocal(scenePos);
}

float FlipPageCircularScrollView::MainNormalized() const {
  if (!m_ScrollRect) return 0;
  return IsVertical() ? m_ScrollRect->VerticalNormalizedPosition()
                      : m_ScrollRect->HorizontalNormalizedPosition();
}

void FlipPageCircularScrollView::ShowList(int num) {
  UICircularScrollView::ShowList(num);
  m_NavigationList.clear();
  m_AllPageCount = m_MaxCount - m_OnePageCount;
  // The first stop exists even if all items fit on one page; the loop then does not run, which
  // also avoids dividing by zero. Five items with m_OnePageCount 2 give 0, 1/3, 2/3 and 1.
  m_ListPageValue.assign(1, 0.0f);
  for (int k = 1; k <= m_AllPageCount; ++k)
    m_ListPageValue.push_back(static_cast<float>(k) / static_cast<float>(m_AllPageCount));
  if (m_IsOpenNavIcon && m_MaxCount >= 2) ShowIcons();
}

void FlipPageCircularScrollView::ShowIcons() {
  const Handle<SceneObject> parent = m_ObjNavigation ? m_ObjNavigation : Object().Find("m_ObjNavigation");
  if (!parent) return;
  for (int i = 0; i < m_MaxCount; ++i) {
    const std::string name = fmt::format("icon{}", i);
    // Icons are found again by name, so a repeated ShowList reuses them instead of creating
    // duplicates.
    Handle<SceneObject> icon = parent->Find(name);
    if (!icon) icon = SceneObject::Create(name, parent);
    if (icon->Parent() != parent) icon->SetParent(parent, Keep::Local);
    UiImage& image = icon->GetOrAddComponent<UiImage>();
    image.sprite = i == 0 ? m_SelectIcon : m_NormalIcon;
    image.GetRect().SetSize({m_IconSize, m_IconSize});
    icon->SetLocalScale(kOne);
    // Five icons with a spacing of 20 stand at -40, -20, 0, 20 and 40. The halving is done in
    // integers.
    icon->SetLocalPosition(
        {m_IconSpacing * static_cast<float>(-m_MaxCount / 2) + m_IconSpacing * static_cast<float>(i), 0, 0});
    m_NavigationList.push_back(image);
  }
}

void FlipPageCircularScrollView::MarkPage() {
  for (int i = 0; i < std::ssize(m_NavigationList); ++i) {
    if (m_NavigationList[i]) m_NavigationList[i]->sprite = i == m_NowIndex ? m_SelectIcon : m_NormalIcon;
  }
}

// Pages count from 1 here, and an index outside the list is ignored. Only the target changes;
// Update does the scrolling.
void FlipPageCircularScrollView::SetToPageIndex(int index) {
  if (!HasIndex(m_ListPageValue, index - 1)) return;
  m_IsDrag = false;
  m_NowIndex = index - 1;
  m_TargetPos = m_ListPageValue[m_NowIndex];
  MarkPage();
}

void FlipPageCircularScrollView::OnEndDrag(PointerEvent&) {
  m_IsDrag = false;
  if (m_ListPageValue.size() <= 1) return;
  const float at = MainNormalized();
  const int last = static_cast<int>(m_ListPageValue.size()) - 1;
  // Either the nearest stop wins, the lower one on a tie, or the page moves one step towards the
  // release point. With stops at quarters, page index 1 and a release at 0.9, the first way gives
  // index 4 and the second gives 2.
  if (m_IsMaxRange) {
    int nearest = 0;
    for (int k = 1; k <= last; ++k) {
      if (std::abs(m_ListPageValue[k] - at) < std::abs(m_ListPageValue[nearest] - at)) nearest = k;
    }
    m_NowIndex = nearest;
  } else {
    // The index may date from a longer list, so it is clamped before it is used.
    const float page = m_ListPageValue[std::clamp(m_NowIndex, 0, last)];
    m_NowIndex = std::clamp(m_NowIndex + (at > page ? 1 : at < page ? -1 : 0), 0, last);
  }
  m_TargetPos = m_ListPageValue[m_NowIndex];
  if (m_IsOpenNavIcon) MarkPage();
}

void FlipPageCircularScrollView::Update() {
  if (m_IsDrag || !m_ScrollRect) return;
  // Covers a share of the remaining distance per frame: speed 5 and a frame of 0.02 s give a
  // tenth. The clamp keeps a long frame from overshooting.
  const float now = Lerp(MainNormalized(), m_TargetPos, Clamp01(Time::Delta() * m_SlideSpeed));
  if (IsVertical()) {
    m_ScrollRect->SetVerticalNormalizedPosition(now);
  } else {
    m_ScrollRect->SetHorizontalNormalizedPosition(now);
  }
}

void CircleRandiusPosAdaptive::OnEnable() {
  const Handle<UiRect> adapted =
      CurrentAdaptiveRectTransform ? CurrentAdaptiveRectTransform : Object().GetComponent<UiRect>();
  if (!adapted || Screen::Height() <= 0 || StandardScreenHight <= 0) return;
  const float standard = StandardScreenWidth / StandardScreenHight;
  const float screen = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  // The larger ratio is divided by the smaller, so k is at least 1 whichever screen is wider. A
  // standard of 1.6 on a screen of 2 gives k = 1.25 and a scale of 0.8. The arrow's inverse scale
  // cancels this if it is a child of the adapted widget.
  const float k = standard < screen ? screen / standard : standard / screen;
  adapted->Object().SetLocalScale(Vector3(1 / k));
  if (ArrowRectTranceform) ArrowRectTranceform->Object().SetLocalScale(Vector3(k));
}

void ScrollContent::OnCreate() {
  CurrentMask = Object().GetComponent<UiMask>();
  if (!CurrentText) return;
  UiRect& rect = CurrentText->GetRect();
  // With anchors and pivot at the top left, x = 0 puts the text at its parent's left edge, as the
  // arithmetic in Update expects. This and the wrap setting come before MakeCopies so that the
  // clones start with them.
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  CurrentText->wrap = false;
  MakeCopies();
}

void ScrollContent::MakeCopies() {
  SceneObject& text = CurrentText->Object();
  for (Handle<UiText>* copy : {&MoveText, &FollowText}) {
    // Only a missing copy is made, so Update can call this again when one has been lost.
    if (*copy) continue;
    SceneObject& made = text.Clone(text.Parent());
    made.SetLocalPose(text.LocalPosition(), text.LocalRotation(), text.LocalScale());
    made.SetActive(false);
    *copy = made.GetComponent<UiText>();
  }
}

void ScrollContent::Update() {
  if (!CurrentText) return;
  if (!MoveText || !FollowText) MakeCopies();
  const Handle<UiRect> mask = CurrentMask ? Object().GetComponent<UiRect>() : nullptr;
  if (!MoveText || !FollowText || !mask) return;
  // A text that fits is shown by the original, standing still. Otherwise the original only
  // supplies the string, copied over on each frame so that changes show.
  if (CurrentText->PreferredWidth() <= mask->Size().x) {
    CurrentText->Object().SetActive(true);
    CurrentText->GetRect().SetAnchoredPosition({0, 0});
    MoveText->Object().SetActive(false);
    FollowText->Object().SetActive(false);
    return;
  }
  CurrentText->Object().SetActive(false);
  for (UiText* copy : {MoveText.Get(), FollowText.Get()}) {
    copy->text = CurrentText->text;
    copy->Object().SetActive(true);
  }
  UiRect &moving = MoveText->GetRect(), &following = FollowText->GetRect();
  const Vector2 at = moving.AnchoredPosition() - Vector2(Speed * Time::Delta(), 0);
  moving.SetAnchoredPosition(at);
  following.SetAnchoredPosition({at.x + IntervalWidth + MoveText->PreferredWidth(), at.y});
  // Once the leading copy has moved out by its own width, the roles change. With width 300 and gap
  // 50, a leader at -301 has its follower at 49; the follower leads from there, and the old leader
  // is placed 350 to its right on the next frame.
  if (MoveText->PreferredWidth() < std::abs(at.x)) std::swap(MoveText, FollowText);
}

}  // namespace qx
