/*
 * Labels the big map's grid in two ways: rulers with a letter per row and a number per column, and
 * a name in each visible cell. Both work in LateUpdate from the picture's pan and zoom, and divide
 * by the zoom because their labels hang under the picture. OnMapSizeChange must be called when the
 * picture or its zoom changes, to move the labels over and rescale them. Ruler glyphs are sprites
 * that load asynchronously, while cell names are plain text on pooled labels.
 */
#include "map/big_map/map_text_controller.h"

#include <cmath>
#include <unordered_map>

#include "engine/base/numbers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "map/big_map/big_map_view.h"
#include "map/big_map/map_icon_controller.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "map/map_unit_controller.h"
#include "resources/resource_manager.h"

namespace qx {

QX_TYPE(MapTextController, Component) {
  type.Field("MapTextItem", &MapTextController::MapTextItem);
  type.Field("CurrentMapObj", &MapTextController::CurrentMapObj);
  type.Field("MapTextParent", &MapTextController::MapTextParent);
  type.Field("TextSize", &MapTextController::TextSize);
}
QX_TYPE(MapSecondTextController, Component) {
  type.Field("AnimationDurTime", &MapSecondTextController::AnimationDurTime);
  type.Field("MapTextItem", &MapSecondTextController::MapTextItem);
  type.Field("CurrentMapObj", &MapSecondTextController::CurrentMapObj);
  type.Field("MapTextParent", &MapSecondTextController::MapTextParent);
  type.Field("TextSize", &MapSecondTextController::TextSize);
}

namespace {

// Hidden children count too, the root itself does not. The walk goes on after a match, so of two
// objects with the same name the later one is kept.
Handle<SceneObject> Descendant(SceneObject& root, std::string_view name) {
  Handle<SceneObject> found;
  root.Walk(Inactive::Include, [&](SceneObject& object) {
    if (&object != &root && object.Name() == name) found = &object;
    return true;
  });
  return found;
}

// The glyph last asked for, for each image whose answer is still to come. A label that is reused asks for
// another glyph, and the answer to its older request may come after the newer one.
std::unordered_map<Handle<UiImage>, std::string>& RequestedGlyphs() {
  static auto& requested = *new std::unordered_map<Handle<UiImage>, std::string>;
  return requested;
}

// Sets the sprite when it comes, unless another has been asked for since; `then` runs after that.
void LoadGlyph(Handle<UiImage> image, const std::string& path, bool isAutoSize,
               std::function<void()> then = {}) {
  if (!image) return;
  // Recorded before the load starts, so that an answer coming at once finds it.
  RequestedGlyphs()[image] = path;
  ResourceManager::LoadResource<Sprite>(path, [image, path, isAutoSize, then](const AnyRef& loaded) {
    const Ref<Sprite> sprite = loaded ? loaded.Share<Sprite>() : Ref<Sprite>();
    if (!sprite || !image) return;
    // If A and then B are asked for, A's answer finds B recorded and is dropped. A second answer
    // for the same path finds no entry, the first having erased it.
    const auto asked = RequestedGlyphs().find(image);
    if (asked == RequestedGlyphs().end() || asked->second != path) return;
    RequestedGlyphs().erase(asked);  // Only requests still to be answered are kept.
    image->sprite = sprite;
    if (isAutoSize) image->SetNativeSize();
    if (then) then();
  });
}

void Reparent(SceneObject& root, SceneObject& picture) {
  root.SetParent(&picture, Keep::Local);
  root.SetLocalPosition(kZero);
  root.SetLocalScale(kOne);
}

}  // namespace

// Ruler labels

MapTextData::MapTextData(SceneObject& obj) : Obj(&obj) {
  if (const Handle<SceneObject> image = Descendant(obj, "Image")) {
    MyImage = image->GetComponent<UiImage>();
    ImageRectTransform = image->GetComponent<UiRect>();
  }
  if (const Handle<SceneObject> image = Descendant(obj, "Image1")) MyImage1 = image->GetComponent<UiImage>();
}

void MapTextData::SetScale(float scale) {
  if (Obj) Obj->SetLocalScale(Vector3(scale));
}
void MapTextData::SetLocalPos(const Vector3& pos) {
  if (Obj) Obj->SetLocalPosition(pos);
}
void MapTextData::SetActive(bool active) {
  if (Obj && Obj->IsActiveSelf() != active) Obj->SetActive(active);
}
void MapTextData::SetImageLocalPos(const Vector3& pos) {
  if (MyImage) MyImage->Object().SetLocalPosition(pos);
}
void MapTextData::SetImage(const std::string& path, bool isAutoSize) { LoadGlyph(MyImage, path, isAutoSize); }
void MapTextData::SetImage2(const std::string& path, bool isAutoSize) {
  // The callback holds the image and not this label, which may be gone by then. A hidden image is
  // shown only once its sprite is set.
  const Handle<UiImage> second = MyImage1;
  LoadGlyph(second, path, isAutoSize, [second] {
    if (second && !second->Object().IsActiveSelf()) second->Object().SetActive(true);
  });
}
void MapTextData::SetActiveImage2(bool active) {
  if (MyImage1 && MyImage1->Object().IsActiveSelf() != active) MyImage1->Object().SetActive(active);
}

void MapTextController::OnStart() {
  MapControllerCompment = Object().GetComponent<MapController>();
  CurrentMapRect = LocalRectOf(CurrentMapObj.Get());
  MapLineCount = MapController::FirstMapCount;
}

void MapTextController::OnMapSizeChange(SceneObject* obj, int MapIndex) {
  if (!obj || !MapTextParent) return;
  if (obj != CurrentMapObj.Get()) Reparent(*MapTextParent, *obj);
  MapTextParent->SetSiblingIndex(obj->ChildCount());
  if (!MapTextParent->IsActiveSelf()) MapTextParent->SetActive(true);
  CurrentMapObj = obj;
  CurrentMapIndex = MapIndex;
  CurrentMapRect = LocalRectOf(obj);
  const float scale = obj->LocalScale().x != 0 ? 1 / obj->LocalScale().x : 1;
  for (auto* labels : {&MapTextXItems, &MapTextYItems}) {
    for (auto& [index, label] : *labels) label->SetScale(scale);
  }
}

void MapTextController::Hide() {
  if (MapTextParent && MapTextParent->IsActiveSelf()) MapTextParent->SetActive(false);
}

// Centres the label on the part of its cell that shows. Example for a letter: height 1600, zoom 2,
// 8 cells, no pan, MaskFullHeight 990, index 3. The cell is 400, lo and hi are -495 and -95, and
// the window spans -990 to 0, so the whole cell shows and y is -(495 - 295) / 2 = -100, the middle
// of row 3, which runs from -200 to 0.
Vector2 MapTextController::LabelPosition(int index, bool letter) const {
  if (!CurrentMapObj || !MapControllerCompment || MapLineCount <= 0) return {};
  const Vector3& scale = CurrentMapObj->LocalScale();
  const Vector3& pan = CurrentMapObj->LocalPosition();
  const float cx = pan.x - MapControllerCompment->MaskFullWidth / 2,
              cy = pan.y - MapControllerCompment->MaskFullHeight / 2;
  const float length = letter ? CurrentMapRect.Size().y * scale.y : CurrentMapRect.Size().x * scale.x;
  const float cell = length / static_cast<float>(MapLineCount);
  const float half = letter ? 990.0f / 2 : 1300.0f / 2;
  const float s = letter ? scale.x : scale.y;
  const float centre = letter ? cy : cx, across = letter ? pan.x : pan.y;
  const float at = static_cast<float>(index);
  // The ends of the cell on an axis that runs against the picture's own, so index 0, with the
  // highest values here, is the bottom row or the left column.
  const float lo = length / 2 - half - cell * (at + 1), hi = length / 2 - half - cell * at;
  float a = std::max(lo, centre - half), b = std::min(hi, centre + half);
  // When less than TextSize shows, or nothing, the span grows from the cell's uncut end but no
  // further than the cell, so the label slides out with its cell and not into the next. Comparing
  // b with hi exactly works because std::min returns one of its arguments.
  if (b - a < TextSize) {
    const float m = std::min(hi - lo, TextSize);
    if (b == hi) {
      a = hi - m;
    } else {
      b = a + m;
    }
  }
  // Dividing by s returns to picture units. side also cancels the pan: side * s + across = -half,
  // the same place on screen at any pan or zoom.
  const float along = -(half + (a + b) / 2) / s, side = -(half + across) / s;
  return letter ? Vector2(side, along) : Vector2(along, side);
}

void MapTextController::LateUpdate() {
  for (int i = 0; i < MapLineCount; ++i) {
    Place(MapTextXItems, i, LabelPosition(i, true), true);
    Place(MapTextYItems, i, LabelPosition(i, false), false);
  }
}

void MapTextController::Place(std::map<int, std::shared_ptr<MapTextData>>& labels, int index,
                              const Vector2& position, bool letter) {
  if (const auto found = labels.find(index); found != labels.end()) {
    found->second->SetLocalPos({position, 0});
    return;
  }
  std::shared_ptr<MapTextData> label;
  if (!CacheMapTextItems.empty()) {
    label = std::move(CacheMapTextItems.front());
    CacheMapTextItems.pop_front();
  } else {
    if (!MapTextItem) return;
    label = std::make_shared<MapTextData>(MapTextItem->Clone(MapTextItem->Parent()));
  }
  label->SetActive(true);
  label->SetLocalPos({position, 0});
  // At the picture's present zoom: with scale 1 a label made between two zooms would stand and size wrongly.
  const float zoom = CurrentMapObj ? CurrentMapObj->LocalScale().x : 1;
  label->SetScale(zoom != 0 ? 1 / zoom : 1);
  labels[index] = label;
  // Glyph names count from 1. Two images hold two digits: column index 11 gives n = 12, shown as 1
  // and 2.
  const int n = index + 1;
  if (letter) {
    label->SetImage(
        n > 9 ? fmt::format("GUI/MAP/Bmap_letter_{}", n) : fmt::format("GUI/MAP/Bmap_letter_0{}", n), true);
    label->SetImageLocalPos({-250, 0, 0});
    label->SetActiveImage2(false);
    return;
  }
  if (n >= 10) {
    label->SetImage(fmt::format("GUI/MAP/Bmap_number_0{}", n / 10), true);
    label->SetImage2(fmt::format("GUI/MAP/Bmap_number_0{}", n % 10), true);
  } else {
    label->SetImage(fmt::format("GUI/MAP/Bmap_number_0{}", n), true);
    label->SetActiveImage2(false);
  }
  label->SetImageLocalPos({0, 180, 0});
}

void MapTextController::OnDestroy() {
  MapTextXItems.clear();
  MapTextYItems.clear();
  CacheMapTextItems.clear();
}

// Box labels

MapSecondText::MapSecondText(SceneObject& obj) : Obj(&obj) {
  if (const Handle<SceneObject> text = Descendant(obj, "Text1")) Text1 = text->GetComponent<UiText>();
  if (const Handle<SceneObject> text = Descendant(obj, "Text2")) Text2 = text->GetComponent<UiText>();
}

void MapSecondText::SetActive(bool active) {
  if (Obj) Obj->SetActive(active);
}

void MapSecondTextController::OnStart() { Init(); }

// The view may show or move the labels before their first frame.
void MapSecondTextController::Init() {
  if (std::exchange(started_, true)) return;
  BigMapViewCompent = Object().GetComponent<BigMapView>();
  CurrentMapRect = LocalRectOf(CurrentMapObj.Get());
  MapLineCount = MapController::FirstMapCount;
  if (MapTextItem) {
    if (const Handle<SceneObject> parent = MapTextItem->Parent())
      CanvasGroupCompent = parent->GetComponent<UiGroup>();
    MapTextItem->SetActive(false);
  }
}

void MapSecondTextController::Fade(float to) {
  Init();
  if (MapTextParent && CanvasGroupCompent)
    Tween::Fade(*CanvasGroupCompent, to, AnimationDurTime)->SetEase(Ease::Linear);
}

void MapSecondTextController::Show() {
  IsShow = true;
  Fade(1);
}

// LateUpdate stops placing labels at once; those present stay on the picture through the fade.
void MapSecondTextController::Hide() {
  IsShow = false;
  Fade(0);
}

void MapSecondTextController::OnMapSizeChange(SceneObject* obj, int curMapIndex) {
  Init();
  if (!obj) return;
  if (MapTextParent && obj != CurrentMapObj.Get()) {
    Reparent(*MapTextParent, *obj);
  }
  CurMapIndex = curMapIndex;
  CurrentMapObj = obj;
  CurrentMapRect = LocalRectOf(obj);
  // GetRealScale reads the picture and the index, so both are set first. Pooled labels are scaled
  // on reuse.
  const float scale = GetRealScale(1);
  for (auto& [key, label] : MapTextItems) {
    if (label->Obj) label->Obj->SetLocalScale(Vector3(scale));
  }
}

// Dividing by the zoom s gives a fixed size on screen, and the factor then lets it grow with zoom
// and index up to 1. At zoom 1 and index 1 the factor is 0.6; at zoom 2 and index 1 it is 0.8, for
// a local scale of 0.4; from zoom 3 at index 1 it is 1.
float MapSecondTextController::GetRealScale(float scale) const {
  const float s = CurrentMapObj && CurrentMapObj->LocalScale().x != 0 ? CurrentMapObj->LocalScale().x : 1;
  return scale / s * std::min(0.6f + 0.002f * 100 * ((s - 1) + static_cast<float>(CurMapIndex - 1)), 1.0f);
}

Vector2 MapSecondTextController::LabelPosition(int x, int y) const {
  if (!CurrentMapObj || !BigMapViewCompent || !BigMapViewCompent->GetCurMapInfo() || MapLineCount <= 0)
    return {};
  const MapInfo& info = *BigMapViewCompent->GetCurMapInfo();
  const Vector3& scale = CurrentMapObj->LocalScale();
  const Vector3& pan = CurrentMapObj->LocalPosition();
  // The zoomed height serves for both axes, so the picture is taken to be square.
  const float m = CurrentMapRect.Size().y * scale.y, k = m / static_cast<float>(MapLineCount), s = scale.x;
  const float win_x0 = -pan.x - info.MaskFullWidth / 2, win_x1 = -pan.x + info.MaskFullWidth / 2;
  const float win_y0 = -pan.y - info.MaskFullHeight / 2, win_y1 = -pan.y + info.MaskFullHeight / 2;
  const float cell_x0 = -m / 2 + k * static_cast<float>(x), cell_x1 = cell_x0 + k;
  const float cell_y0 = -m / 2 + k * static_cast<float>(y), cell_y1 = cell_y0 + k;
  float tx = TextSize, ty = TextSize;
  // Zoomed out, the inset shrinks with the cells, except that column 0 keeps its full inset from
  // the left.
  if (s < 1) {
    ty = TextSize * s;
    if (x != 0) tx = TextSize * s;
  }
  const float ax = std::max(cell_x0, win_x0), bx = std::min(cell_x1, win_x1);
  const float ay = std::max(cell_y0, win_y0), by = std::min(cell_y1, win_y1);
  // Take zoom 1, an inset of 40 and a cell from -600 to -400. With the window starting at -500 the
  // label stands at -460. Once less than 80 shows, as with a start at -470, it is pinned to -440
  // and leaves with its cell. At exactly 80 both rules give -440, so it does not jump.
  float px = ax + tx;
  if (bx - ax < 2 * tx && ax != cell_x0) px = cell_x1 - tx;
  // The same from the top: the label hangs ty below the visible top, until a cell cut there shows
  // less than 2 * ty; then it is pinned ty above the cell's bottom.
  float py = by - ty;
  if (by - ay < 2 * ty && by != cell_y1) py = cell_y0 + ty;
  return {px / s, py / s};
}

void MapSecondTextController::LateUpdate() {
  if (IsShow) CalculateMapNum();
}

// Recycles the labels of cells out of range first, so that filling the cells in range can reuse
// them.
void MapSecondTextController::CalculateMapNum() {
  if (!BigMapViewCompent || !BigMapViewCompent->GetCurMapInfo() || !CurrentMapObj || MapLineCount <= 0)
    return;
  const MapInfo& info = *BigMapViewCompent->GetCurMapInfo();
  const Vector3& scale = CurrentMapObj->LocalScale();
  const Vector3& pan = CurrentMapObj->LocalPosition();
  const float k = CurrentMapRect.Size().x * scale.x / static_cast<float>(MapLineCount);
  if (k <= 0) return;
  // A window 1000 wide over cells of 300 can touch five: three whole ones and a part at both ends,
  // which is floor(3.33) + 2.
  const int columns = FloorToInt(info.MaskFullWidth / k) + 2, rows = FloorToInt(info.MaskFullHeight / k) + 2;
  const Handle<MapIconController> tiles = BigMapViewCompent->CurrentMapIconController;
  const float wp = tiles ? tiles->GetMapIconWidth() : BigMapViewCompent->GetMapWidth();
  const float hp = tiles ? tiles->GetMapIconHeight() : BigMapViewCompent->GetMapHeight();
  // Floor, unlike truncation, gives -1 for a window that starts just left of the picture. The
  // loops clamp the start but take the end from the raw value, so -1 with five columns fills 0 to
  // 3.
  const int start_x = FloorToInt((wp / 2 - pan.x - info.MaskFullWidth / 2) / k);
  const int start_y = FloorToInt((hp / 2 - pan.y - info.MaskFullHeight / 2) / k);

  // Keys are gathered first because erasing inside the range-for would invalidate its iterator.
  TempRemoveTextItemKey.clear();
  for (const auto& [key, label] : MapTextItems) {
    // Key 312 is column 3, row 12; this holds while rows stay below 100.
    const int column = key / 100, row = key % 100;
    // Keeps one column and row more than the loops below fill, so a label just past the far edge
    // is not recycled yet.
    if (column < start_x || column > start_x + columns || row < start_y || row > start_y + rows)
      TempRemoveTextItemKey.push_back(key);
  }
  while (!TempRemoveTextItemKey.empty()) {
    const int key = TempRemoveTextItemKey.back();
    TempRemoveTextItemKey.pop_back();
    const auto found = MapTextItems.find(key);
    if (found == MapTextItems.end()) continue;
    if (found->second->Obj && found->second->Obj->IsActiveSelf()) found->second->SetActive(false);
    CacheMapTextItems.push_back(found->second);
    MapTextItems.erase(found);
  }

  const int count = MapController::FirstMapCount;
  for (int x = std::max(start_x, 0); x < start_x + columns && x < count; ++x) {
    for (int y = std::max(start_y, 0); y < start_y + rows && y < count; ++y) {
      const Vector2 position = LabelPosition(x, y);
      const int key = x * 100 + y;
      if (const auto found = MapTextItems.find(key); found != MapTextItems.end()) {
        if (found->second->Obj) found->second->Obj->SetLocalPosition({position, 0});
        continue;
      }
      std::shared_ptr<MapSecondText> label;
      if (!CacheMapTextItems.empty()) {
        label = std::move(CacheMapTextItems.front());
        CacheMapTextItems.pop_front();
      } else {
        if (!MapTextItem) return;
        label = std::make_shared<MapSecondText>(MapTextItem->Clone(MapTextItem->Parent()));
      }
      // A pooled label whose object is gone is dropped, and the cell tries again next frame.
      if (!label->Obj) continue;
      label->SetActive(true);
      label->Obj->SetLocalPosition({position, 0});
      label->Obj->SetLocalScale(Vector3(GetRealScale(1)));
      MapTextItems[key] = label;
      const Handle<BigMapView> view = MapUnitController::GetBigMapViewCompent();
      if (!view || !view->GetCurMapInfo()) continue;
      const MapInfo& shown = *view->GetCurMapInfo();
      const float per = static_cast<float>(MapController::FirstMapCount);
      // Names are written when a label is given to a cell; later frames only move it. The row is
      // worked back from the position: with MapUIWidth 1600 and 8 cells, y = 260 gives (260 + 800)
      // / 200 = 5.3, so 5.
      if (label->Text1) {
        label->Text1->text = MapController::GetMapAreaX(
            TruncateToInt((position.y + shown.MapUIWidth / 2) / (shown.MapUIWidth / per)));
      }
      if (label->Text2) {
        label->Text2->text = MapController::GetMapAreaY(
            TruncateToInt((position.x + shown.MapUIHeight / 2) / (shown.MapUIHeight / per)));
      }
    }
  }
}

void MapSecondTextController::OnDestroy() {
  MapTextItems.clear();
  CacheMapTextItems.clear();
  TempRemoveTextItemKey.clear();
}

}  // namespace qx
