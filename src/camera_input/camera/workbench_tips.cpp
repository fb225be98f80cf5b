// The tips of the workbench view: widgets that sit over the look-at point of each view, or on the screen's
// edge towards it, with their content box in whichever quarter round the point has room for it. Points are
// projected and clamped in screen pixels; the widgets are placed in the units of the canvas, from its bottom
// left.
#include "camera_input/camera/camera_misc.h"
#include "camera_input/camera/workbench_control.h"
#include "core/scene_object_helper.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"

namespace qx {
namespace {

// Bits, so that a style joins one vertical and one horizontal side: above and to the right is 9. 0
// means not laid out yet.
enum TipStyle { kAbove = 1, kBelow = 2, kToLeft = 4, kToRight = 8 };

// cos and sin of 50 degrees: the line's end in the up-right style.
constexpr float kLineCos = 0.64278764f, kLineSin = 0.76604444f;

float ScreenWidth() { return static_cast<float>(Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Screen::Height()); }

}  // namespace

void WorkbenchControl::InitScreenSize(const Vector2& canvasSize) {
  // The tips' room is measured in canvas units, while the corners below are in screen pixels.
  mRealHeight = canvasSize.y;
  lb.y = rb.y = ScreenHeight() + margin;
}

void WorkbenchControl::ReloadTipsUIData(const std::vector<int>& cameraIDs,
                                        const std::vector<Handle<SceneObject>>& Items,
                                        const Vector2& canvasSize, const std::string& tipContentName,
                                        const std::string& tipLineName,
                                        const std::string& tipContentSizeName) {
  // With has_tips_ off, UpdateTipsPos stops at once.
  if (cameraIDs.empty() || cameraIDs.size() != Items.size()) {
    mTipItems.clear();
    has_tips_ = false;
    return;
  }
  CanvasSize = canvasSize;
  InitScreenSize(canvasSize);
  ScreenCenterPoint = {static_cast<float>(Screen::Width() / 2), ScreenHeight() * 0.5f, 0};
  const size_t count = cameraIDs.size();
  // All lists get the same length, so that one index means the same tip in each. Entries that
  // cannot be filled below stay null and are skipped when the tips are updated.
  mTipsWorldPos.assign(count, kZero);
  mTipItems.assign(count, nullptr);
  mTipLine.assign(count, nullptr);
  mTipContent.assign(count, nullptr);
  // No style yet, which makes UpdateTipsStyle lay out each tip on its first call.
  mCurTipDir.assign(count, 0);
  has_tips_ = true;
  for (size_t i = 0; i < count; ++i) {
    const auto view = Data::GameTableManager::GetData<Data::WorkBenchCarmera>(cameraIDs[i]);
    // The widget stays null as well, so a tip without a view is never moved.
    if (!view) continue;
    mTipsWorldPos[i] = GetLookPos(view->_AnimiID);
    if (!Items[i]) continue;
    mTipItems[i] = Items[i]->GetComponent<UiRect>();
    mTipLine[i] = SceneObjectHelper::GetComponent<UiRect>(Items[i], tipLineName);
    mTipContent[i] = SceneObjectHelper::GetComponent<UiRect>(Items[i], tipContentName);
  }

  // Every tip has the shape of the first.
  if (!mTipLine[0] || !mTipContent[0]) return;
  const Handle<UiRect> measure =
      SceneObjectHelper::GetComponent<UiRect>(&mTipContent[0]->Object(), tipContentSizeName);
  if (!measure) return;
  const float line = mTipLine[0]->Size().x;
  const Vector2 content = measure->Size();
  // The offset of the content box in the up-right style: the end of the line at 50 degrees, plus
  // half the box's width. A line of 100 and a box of 80 by 40 give about (104.3, 76.6).
  mTipContentPos = {line * kLineCos + content.x * 0.5f, line * kLineSin};
  // The room a tip needs from its point, sideways and upright. The example above needs about
  // (184.3, 116.6).
  ItemSize = mTipContentPos + content;
}

void WorkbenchControl::SetItemActive(bool active) {
  for (const Handle<UiRect>& item : mTipItems) {
    // Drags call this at each step that counts, so tips that are already shown are left alone.
    if (item && !item->Object().IsActiveSelf()) item->Object().SetActive(active);
  }
}

void WorkbenchControl::UpdateTipsPos() {
  if (!has_tips_ || mTipItems.empty()) return;
  // Looked up on first use, and again whenever the handle is empty.
  if (!mCachedCamera) mCachedCamera = CameraMisc::GetCachedCamera();
  if (!mCachedCamera) return;
  const float width = ScreenWidth(), height = ScreenHeight();
  for (size_t i = 0; i < mTipItems.size(); ++i) {
    const Handle<UiRect>& item = mTipItems[i];
    if (!item || i >= mTipsWorldPos.size()) continue;
    const Vector3 point = mTipsWorldPos[i];
    const Vector3 screen = mCachedCamera->WorldToScreenPoint(point);
    if (screen.x > 0 && screen.x < width && screen.y > 0 && screen.y < height) {
      // Pixels become canvas units: on a screen 1920 wide with a canvas of 1280, x 960 lands at
      // 640.
      item->SetAnchoredPosition({screen.x * CanvasSize.x / width, screen.y * CanvasSize.y / height});
    } else {
      const SceneObject& eye = mCachedCamera->Object();
      // At 90 degrees or more the point is not in front of the camera, and its projection gives no
      // useful way to an edge, so the tip keeps its place.
      if (Angle(point - eye.Position(), eye.Forward()) < 90) {
        // Starts from the present position because OnLinearAlgebra leaves it untouched when no
        // edge is crossed.
        Vector3 position(item->AnchoredPosition(), 0);
        OnLinearAlgebra(ScreenCenterPoint, screen, position);
        item->SetAnchoredPosition(Vector2(position));
      }
    }
    // Comes after the move, since the room round the tip depends on where it now sits.
    UpdateTipsStyle(static_cast<int>(i), item->AnchoredPosition());
  }
}

// Tries the left, right, top and bottom edges in turn and stops at the first hit, so a line
// through a corner counts for the side edge.
void WorkbenchControl::OnLinearAlgebra(const Vector3& pos1, const Vector3& pos2, Vector3& crossPos) const {
  if (GetPoint(pos1, pos2, la, lb, crossPos)) return;
  if (GetPoint(pos1, pos2, ra, rb, crossPos)) return;
  if (GetPoint(pos1, pos2, lb, rb, crossPos)) return;
  GetPoint(pos1, pos2, la, ra, crossPos);
}

// Solves both line equations by determinants. On a screen of 200 by 100, the line from (100, 50)
// to (300, 50) and the right edge give a = -20000, b = 10000 and c = 20000, hence x = 200 and y =
// 50.
bool WorkbenchControl::GetPoint(const Vector3& p1, const Vector3& p2, const Vector2& p3, const Vector2& p4,
                                Vector3& crossPos) const {
  const float a = p3.y * p4.x - p3.x * p4.y;
  const float b = p1.y * p2.x - p1.x * p2.y;
  const float c = (p2.y - p1.y) * (p3.x - p4.x) - (p1.x - p2.x) * (p4.y - p3.y);
  // Parallel lines meet nowhere; the checks below would see that too, through the infinities.
  if (c == 0) return false;
  const float x = ((p1.x - p2.x) * a - b * (p3.x - p4.x)) / c;
  if (x < 0) return false;
  const float y = (b * (p4.y - p3.y) - (p2.y - p1.y) * a) / c;
  if (y < 0 || x > ScreenWidth() || y > ScreenHeight()) return false;
  // The solution treats both lines as endless. In the example above the left edge would also be
  // met, at (0, 50), but that lies behind p1 and fails here.
  if (!GetOnLine(Vector2(p1), Vector2(p2), {x, y})) return false;
  // The checks above work in pixels; the result is handed out in canvas units.
  crossPos = {x * CanvasSize.x / ScreenWidth(), y * CanvasSize.y / ScreenHeight(), 0};
  return true;
}

// A point on the segment adds nothing to the way from p1 to p2. For (0, 50) between (100, 50) and
// (300, 50) the detour is 100 + 300 - 200 = 200; the tolerance only absorbs rounding.
bool WorkbenchControl::GetOnLine(const Vector2& p1, const Vector2& p2, const Vector2& p3) {
  return std::abs(Distance(p1, p3) + Distance(p2, p3) - Distance(p1, p2)) <= 0.001f;
}

void WorkbenchControl::UpdateTipsStyle(int i, const Vector2& pos) {
  const auto index = static_cast<size_t>(i);
  // A negative index turns into a huge one in the cast and is turned away here too.
  if (index >= mTipContent.size() || !mTipContent[index] || !mTipLine[index]) return;
  int& style = mCurTipDir[index];
  const float width = CanvasSize.x;
  const bool fits_upright =
      ((style & kAbove) && pos.y + ItemSize.y <= mRealHeight) || ((style & kBelow) && pos.y - ItemSize.y > 0);
  const bool fits_sideways =
      ((style & kToLeft) && pos.x - ItemSize.x > 0) || ((style & kToRight) && pos.x + ItemSize.x <= width);
  // A tip keeps its quarter while it still fits, even if the preferred one is free again, so it
  // does not flip back and forth near an edge.
  if (fits_upright && fits_sideways) return;

  // Above and to the right is preferred, and each axis switches on its own. On a canvas of 1280 by
  // 720, a tip at (1200, 100) that needs (184, 117) goes above and to the left, as 1384 exceeds
  // 1280 but 217 is below 720.
  style = (pos.y + ItemSize.y > mRealHeight ? kBelow : kAbove) |
          (pos.x + ItemSize.x > width ? kToLeft : kToRight);
  const bool above = style & kAbove, left = style & kToLeft;
  const Vector2 content(left ? -mTipContentPos.x : mTipContentPos.x,
                        above ? mTipContentPos.y : -mTipContentPos.y);
  // The 50 degrees of the line mirrored into each quarter: 180 - 50, 180 + 50 and 360 - 50.
  const float angle = above ? (left ? 130 : 50) : (left ? 230 : 310);
  mTipContent[index]->SetAnchoredPosition(content);
  SceneObject& line = mTipLine[index]->Object();
  const Vector3 euler = line.LocalEulerAngles();
  line.SetLocalEulerAngles({euler.x, euler.y, angle});
}

}  // namespace qx
