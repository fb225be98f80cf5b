/*
 * Keeps a grid over the map picture, one line per cell boundary each way. LateUpdate tests every
 * boundary against the window: one that comes into view takes a line from the pool or clones the
 * template, and one that leaves gives its line back. OnMapSizeChange moves the lines' parent to
 * the picture now shown and cancels its zoom on the live lines. The second kind shares this work,
 * but fades its parent and stops laying lines while hidden.
 */
#include "map/big_map/map_line_controller.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "map/map_controller.h"

namespace qx {

QX_TYPE(MapLineController, Component) {
  type.Field("MapLineItem", &MapLineController::MapLineItem);
  type.Field("CurrentMapObj", &MapLineController::CurrentMapObj);
}
QX_TYPE(MapSecondLineController, MapLineController) {
  type.Field("AnimationDurTime", &MapSecondLineController::AnimationDurTime);
}

// Runs once, from OnStart or an earlier OnMapSizeChange. MapLineParent is set before OnInit
// because the fading kind looks for its UiGroup there.
void MapLineController::Init() {
  if (mInit) return;
  mInit = true;
  if (MapLineItem) MapLineParent = MapLineItem->Parent();
  MapControllerCompment = Object().GetComponent<MapController>();
  CurrentMapRect = LocalRectOf(CurrentMapObj.Get());
  MapLineCount = MapController::FirstMapCount;
  OnInit();
}

void MapLineController::OnInit() {
  if (MapLineItem) MapLineItem->SetActive(false);
}

// Gives 1 with no picture or a zero scale, since callers divide by it.
float MapLineController::PictureScaleX() const {
  const float scale = CurrentMapObj ? CurrentMapObj->LocalScale().x : 1;
  return scale != 0 ? scale : 1;
}

void MapLineController::OnMapSizeChange(SceneObject* obj, int MapIndex) {
  Init();
  if (!obj || !MapLineParent) return;
  if (obj != CurrentMapObj.Get()) Reparent(*obj);
  MapLineParent->SetSiblingIndex(std::numeric_limits<int>::max());
  if (!MapLineParent->IsActiveSelf()) MapLineParent->SetActive(true);
  CurrentMapObj = obj;
  CurrentMapIndex = MapIndex;
  CurrentMapRect = LocalRectOf(obj);
  RescaleLines();
}

void MapLineController::Reparent(SceneObject& obj) {
  MapLineParent->SetParent(&obj, Keep::Local);
  MapLineParent->SetLocalPosition(kZero);
  MapLineParent->SetLocalScale(kOne);
}

// A line's x scale is its thickness, so 1 / zoom cancels the picture's zoom: at zoom 4 the line
// gets 0.25 and looks as thick as before. Pooled lines are skipped and get their scale when
// reused.
void MapLineController::RescaleLines() {
  const Vector3 scale(1 / PictureScaleX(), 1, 1);
  for (auto* lines : {&MapLineXItems, &MapLineYItems}) {
    for (auto& [index, line] : *lines) {
      if (line) line->SetLocalScale(scale);
    }
  }
}

void MapLineController::Hide() {
  if (MapLineParent && MapLineParent->IsActiveSelf()) MapLineParent->SetActive(false);
}

// value is a distance from the picture's bottom edge (isX) or left edge, already zoomed. With
// height 1000, zoom 2, no pan and a window 600 high, the centre is 1000 and the reach 320, so 680
// to 1320 passes.
bool MapLineController::CheckPosIsInMap(float value, bool isX) const {
  if (!CurrentMapObj || !MapControllerCompment) return false;
  const Vector3& scale = CurrentMapObj->LocalScale();
  const Vector3& pan = CurrentMapObj->LocalPosition();
  const float w = CurrentMapRect.Size().x * scale.x, h = CurrentMapRect.Size().y * scale.y;
  if (isX) {
    const float centre = h / 2 - pan.y, reach = MapControllerCompment->MaskFullHeight / 2 + 20;
    return centre - reach <= value && value <= centre + reach;
  }
  const float centre = w / 2 - pan.x, reach = MapControllerCompment->MaskFullWidth / 2 + 20;
  return centre - reach <= value && value <= centre + reach;
}

void MapLineController::CalculateMapNeedLine() {
  if (!CurrentMapObj || MapLineCount <= 0) return;
  const float w = CurrentMapRect.Size().x, h = CurrentMapRect.Size().y, s = PictureScaleX();
  const float count = static_cast<float>(MapLineCount);
  // Eight cells have nine boundaries, hence <=. In the example above, boundary 3 is tested at 750,
  // passes, and stands at 375 - 500 = -125 from the centre.
  for (int i = 0; i <= MapLineCount; ++i) {
    const float at = static_cast<float>(i);
    SetMapItemState(MapLineXItems, i, CheckPosIsInMap(h / count * at * s, true), {0, h / count * at - h / 2},
                    true);
    SetMapItemState(MapLineYItems, i, CheckPosIsInMap(w / count * at * s, false), {w / count * at - w / 2, 0},
                    false);
  }
}

void MapLineController::SetMapItemState(std::map<int, Handle<SceneObject>>& dic, int index, bool isShow,
                                        const Vector2& pos, bool isX) {
  const auto found = dic.find(index);
  // An entry whose object has been destroyed counts as absent: it is dropped without going to the
  // pool when hidden, and replaced when shown.
  const bool present = found != dic.end() && found->second;
  if (!isShow) {
    if (found == dic.end()) return;
    if (present) {
      found->second->SetActive(false);
      CacheMapLineItems.push_back(found->second);
    }
    dic.erase(found);
    return;
  }
  SceneObject* line = present ? found->second.Get() : nullptr;
  if (!line) {
    while (!CacheMapLineItems.empty() && !line) {
      line = CacheMapLineItems.front().Get();
      CacheMapLineItems.pop_front();
    }
    if (!line) {
      if (!MapLineItem) return;
      line = &MapLineItem->Clone(MapLineParent);
    }
    line->SetActive(true);
    line->SetLocalScale({1 / PictureScaleX(), 1, 1});
    // The image is upright, so a quarter turn makes it horizontal; the scale acts before the turn
    // and still sets the thickness.
    line->SetEulerAngles(isX ? Vector3(0, 0, 90) : kZero);
    dic[index] = line;
  }
  line->SetLocalPosition({pos, 0});
  SizeLine(*line);
}

// Two units thick, and long enough to cross any window.
void MapLineController::SizeLine(SceneObject& line) {
  if (line.ChildCount() == 0) return;
  if (const Handle<UiRect> rect = line.Child(0).GetComponent<UiRect>()) rect->SetSize({2, 20000});
}

// The fading kind

void MapSecondLineController::OnInit() {
  if (MapLineParent) CanvasGroupCompent = MapLineParent->GetComponent<UiGroup>();
}

void MapSecondLineController::Reparent(SceneObject& obj) {
  MapLineController::Reparent(obj);
  MapLineParent->SetSiblingIndex(std::numeric_limits<int>::max());
}

void MapSecondLineController::OnMapSizeChange(SceneObject* obj, int index) {
  Init();
  if (!obj || !MapLineParent) return;
  if (obj != CurrentMapObj.Get()) Reparent(*obj);
  CurrentMapObj = obj;
  CurrentMapIndex = index;
  CurrentMapRect = LocalRectOf(obj);
  RescaleLines();
}

void MapSecondLineController::Fade(float to) {
  if (MapLineParent && CanvasGroupCompent)
    Tween::Fade(*CanvasGroupCompent, to, AnimationDurTime)->SetEase(Ease::Linear);
}

void MapSecondLineController::Show() {
  IsShow = true;
  Fade(1);
}

// The lines stay laid during the fade and, being under the picture, still move with it.
void MapSecondLineController::Hide() {
  IsShow = false;
  Fade(0);
}

void MapLineController::OnDestroy() {
  MapLineXItems.clear();
  MapLineYItems.clear();
  CacheMapLineItems.clear();
}

}  // namespace qx
