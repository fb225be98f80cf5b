/*
 * Covers the visible window of one map layer with picture tiles, making them as they come into
 * range and recycling them as they leave it. A pass works out the grid of tiles under the mask,
 * places those missing from MapsDic, then moves tiles out of range to a cache for reuse. Each
 * placed tile loads its sprite through a callback, which must check that the tile still holds the
 * same place. Two static lists record which sprites the big map and the mini map use, so one map
 * does not release a sprite the other still shows.
 */
#include "map/big_map/map_icon_controller.h"

#include <algorithm>
#include <cmath>

#include "core/log_subsystem.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "map/map_items.h"
#include "resources/resource_manager.h"

namespace qx {

QX_TYPE(MapIconController, Component) {
  type.Field("AllMapParent", &MapIconController::AllMapParent);
  type.Field("AllMapParntTransform", &MapIconController::AllMapParntTransform);
  type.Field("MapItemTemplate", &MapIconController::MapItemTemplate);
  type.Field("IsBigMap", &MapIconController::IsBigMap);
  type.Field("LoadMapPath", &MapIconController::LoadMapPath);
  type.Field("CurrentMapIndex", &MapIconController::CurrentMapIndex);
  type.Field("TestIntervalLoadTime", &MapIconController::TestIntervalLoadTime);
  type.Field("IntervalUpdateLoadTime", &MapIconController::IntervalUpdateLoadTime);
}

// Tiles

void MapIconItem::Init(int mapIndex, Handle<SceneObject> mapItem, Handle<SceneObject> allMapParent,
                       Handle<MapIconController> controller, bool isBigMap, Handle<MapInfo> info) {
  // The key packs layer, column and row as layer × 10000 + column × 100 + row, so dividing by
  // 10000 gives the layer back: 20305 is layer 2, column 3, row 5.
  MapIndex = mapIndex;
  MapItem = mapItem;
  AllMapParent = allMapParent;
  MapIconControllerCompent = controller;
  IsBigMap = isBigMap;
  mMapInfo = info;
  CurrentMapIndex = FloorToInt(static_cast<float>(mapIndex) / 10000);
}

// Columns count up from the left of the window and rows count down from its top, as in the caller,
// so the sprite path and the key name the same tile. SpritePath must be set here before LoadSprite
// runs.
void MapIconItem::CalculateMapIndex(float mapIconSize, float oneMapSize, int xMapIndex, int yMapIndex,
                                    int itemIndeX, int itemIndeY, const std::string& path, int) {
  OneMapSize = oneMapSize;
  MapIconSize = mapIconSize;
  MapXIndex = xMapIndex + itemIndeX;
  MapYIndex = yMapIndex - itemIndeY;
  SpritePath = fmt::format(fmt::runtime(path), MapXIndex, MapYIndex);
  if (!MapItem) return;
  MapItem->SetName(fmt::format("{}_{}", MapXIndex, MapYIndex));
  // Tile numbers start at 1 and the picture is centred on its parent. With tiles of 100 in a
  // picture of 400 the offset is 250, so column 1 lands at -150, the middle of the span from -200
  // to -100. One offset serves both axes, which fits a square picture of square tiles.
  const float offset = (OneMapSize + MapIconSize) / 2;
  MapItem->SetLocalPosition({OneMapSize * static_cast<float>(MapXIndex) - offset,
                             OneMapSize * static_cast<float>(MapYIndex) - offset, 0});
}

UiImage* MapIconItem::Image() const {
  if (!MapItem || MapItem->ChildCount() == 0) return nullptr;
  return MapItem->Child(0).GetComponent<UiImage>().Get();
}

void MapIconItem::SetIconAlpha(UiImage* img, float a) {
  if (img) img->color.a = a;
}

void MapIconItem::LoadSprite() {
  UiImage* image = Image();
  if (!image) return;
  // The tile stays transparent until its own sprite arrives, so a reused tile does not show the
  // picture of its former place.
  SetIconAlpha(image, 0);
  image->SetEnabled(MapResourceController::IsCashSprite(SpritePath, IsBigMap));
  // The callback gets a weak pointer, so a pending load does not keep the tile alive. It is taken
  // from MapsDic, so the tile must be entered there before this call; otherwise the pointer is
  // empty and the loaded sprite is dropped.
  const std::weak_ptr<MapIconItem> self =
      MapIconControllerCompent && MapIconControllerCompent->MapsDic.contains(MapIndex)
          ? MapIconControllerCompent->MapsDic[MapIndex]
          : std::shared_ptr<MapIconItem>();
  // Copied because the tile may be given another place, and so another SpritePath, before the load
  // ends.
  const std::string path = SpritePath;
  ResourceManager::LoadResource<Sprite>(path, [self, path](const AnyRef& loaded) {
    const std::shared_ptr<MapIconItem> item = self.lock();
    // A tile that was recycled meanwhile takes nothing: placed elsewhere it waits for its own sprite, and
    // still free it must neither show nor hold the sprite. The load outlived the tile's release, so the
    // sprite goes again unless a map shows it.
    if (!item || item->SpritePath != path || !item->IsLive()) {
      if (!MapResourceController::IsCashSprite(path, true) &&
          !MapResourceController::IsCashSprite(path, false))
        ResourceManager::ClearResourceFromCache<Sprite>(path);
      return;
    }
    UiImage* image = item->Image();
    const Ref<Sprite> sprite = loaded ? loaded.Share<Sprite>() : Ref<Sprite>();
    if (!sprite) {
      LogSubsystem::LogError("加载UI地图块失败:{0}", path);
      return;
    }
    if (!image) return;
    image->SetEnabled(true);
    image->sprite = sprite;
    MapResourceController::LoadMap(path, item->IsBigMap);
    if (!item->MapIconControllerCompent) return;
    // The view may have moved during the load. A tile now out of range is queued for recycling and
    // stays transparent.
    if (item->CalculateMapCenterDistance(item->MapIconControllerCompent->CalculateMaskMapCenterPos())) return;
    // UnLoadSprite deactivates a tile on recycling, and this is where a reused one becomes active
    // again.
    item->MapItem->SetActive(true);
    SetIconAlpha(image, 1);
  });
}

// Compares the object and not just the key, since after recycling another tile may stand under the
// same key.
bool MapIconItem::IsLive() const {
  if (!MapIconControllerCompent) return false;
  const auto found = MapIconControllerCompent->MapsDic.find(MapIndex);
  return found != MapIconControllerCompent->MapsDic.end() && found->second.get() == this;
}

void MapIconItem::UnLoadSprite() {
  if (MapItem) MapItem->SetActive(false);
  MapResourceController::UnLoadMap(SpritePath, IsBigMap);
}

// Returns true when the tile is out of range, having queued it for removal. The tile's centre is
// converted to map units first: column 1 with tiles of 100, a picture of 400 and a map width of
// 1200 gives 0.5 × 100 / 400 × 1200 = 150.
bool MapIconItem::CalculateMapCenterDistance(const Vector2& centerPos) {
  if (!MapIconControllerCompent || !mMapInfo) return false;
  const MapInfo& info = *mMapInfo;
  const Vector2 centre(
      (static_cast<float>(MapXIndex) - 0.5f) * info.MapOneIconWidth / info.MapUIWidth * info.MapWidth,
      (static_cast<float>(MapYIndex) - 0.5f) * info.MapOneIconHeight / info.MapUIHeight * info.MapHeight);
  if (!MapIconControllerCompent->CalculateIsOutDic(centre, centerPos)) return false;
  MapIconControllerCompent->RecycleMapItem(*this);
  return true;
}

// Shared sprites

namespace {

std::vector<std::string>& UseList(bool isBigMap) {
  return isBigMap ? MapResourceController::BigMapUseSprites : MapResourceController::MiniMapUseSprites;
}
bool Holds(const std::vector<std::string>& list, const std::string& path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

bool MapResourceController::IsCashSprite(const std::string& spritePath, bool isBigMap) {
  return Holds(UseList(isBigMap), spritePath);
}

// A path is entered once per map and not counted, so a single UnLoadMap takes it off that map's
// list.
void MapResourceController::LoadMap(const std::string& spritePath, bool isBigMap) {
  if (!IsCashSprite(spritePath, isBigMap)) UseList(isBigMap).push_back(spritePath);
}

void MapResourceController::UnLoadMap(const std::string& spritePath, bool isBigMap) {
  // The caller's list always lets go, so that the sprite goes once the other map lets go of it too.
  std::erase(UseList(isBigMap), spritePath);
  if (!Holds(UseList(!isBigMap), spritePath)) ResourceManager::ClearResourceFromCache<Sprite>(spritePath);
}

// The picture

MapInfo& MapIconController::Info() {
  // Fetched on first use and added if absent, so even the const getters may attach a MapInfo,
  // hence their const_cast.
  if (!_MapInfo) _MapInfo = &Object().GetOrAddComponent<MapInfo>();
  return *_MapInfo;
}

void MapIconController::SetMapShow(bool isShow) {
  if (AllMapParntTransform && AllMapParntTransform->IsActiveSelf() != isShow)
    AllMapParntTransform->SetActive(isShow);
}

float MapIconController::GetMapScale() const { return AllMapParent ? AllMapParent->LocalScale().x : 1; }
float MapIconController::GetMapIconWidth() const {
  return const_cast<MapIconController*>(this)->Info().MapUIWidth * GetMapScale();
}
float MapIconController::GetMapIconHeight() const {
  return const_cast<MapIconController*>(this)->Info().MapUIHeight *
         (AllMapParent ? AllMapParent->LocalScale().y : 1);
}
float MapIconController::GetOneMapWidth() const {
  return const_cast<MapIconController*>(this)->Info().MapOneIconWidth * GetMapScale();
}
float MapIconController::GetOneMapHeight() const {
  return const_cast<MapIconController*>(this)->Info().MapOneIconHeight *
         (AllMapParent ? AllMapParent->LocalScale().y : 1);
}

// Includes tiles whose sprite is still loading, as MapsDic is filled on placement.
std::vector<int> MapIconController::GetLoadMapKeys() const {
  std::vector<int> keys;
  for (const auto& [key, item] : MapsDic) keys.push_back(key);
  return keys;
}

// Gives the map position under the middle of the mask. Panning the picture right brings a point
// further left to the middle: at width 400, pan 100 and map width 1200 it is (200 - 100) / 400 ×
// 1200 = 300. A picture of zero size gives the origin.
Vector2 MapIconController::CalculateMaskMapCenterPos() const {
  const MapInfo& info = const_cast<MapIconController*>(this)->Info();
  const float w = GetMapIconWidth(), h = GetMapIconHeight();
  if (w == 0 || h == 0) return {};
  const Vector2 pan = AllMapParent ? Vector2(AllMapParent->LocalPosition()) : Vector2();
  return {(w / 2 - pan.x) / w * info.MapWidth, (h / 2 - pan.y) / h * info.MapHeight};
}

// Tests in map units whether the tile, widened by RecycleDistance, misses the mask on either axis.
// With half a tile 150, half the mask 300, a margin of 50 and the centre at 600, tile centres from
// 100 to 1100 are in range. Sizes of zero count as out. Placing and recycling share this test, so
// a pass does not recycle a tile it has just placed.
bool MapIconController::CalculateIsOutDic(const Vector2& itemPos, const Vector2& centerPos) const {
  const MapInfo& info = const_cast<MapIconController*>(this)->Info();
  const float w = GetMapIconWidth(), h = GetMapIconHeight();
  if (w == 0 || h == 0 || info.MapUIWidth == 0 || info.MapUIHeight == 0) return true;
  const float r = info.RecycleDistance;
  const float tx = info.MapOneIconWidth / info.MapUIWidth * info.MapWidth / 2;
  const float mx = info.MaskFullWidth / w * info.MapWidth / 2;
  const float ty = info.MapOneIconHeight / info.MapUIHeight * info.MapHeight / 2;
  const float my = info.MaskFullHeight / h * info.MapHeight / 2;
  const bool x_in = itemPos.x + tx + r >= centerPos.x - mx && itemPos.x - tx - r <= centerPos.x + mx;
  const bool y_in = itemPos.y + ty + r >= centerPos.y - my && itemPos.y - ty - r <= centerPos.y + my;
  return !(x_in && y_in);
}

// Only queues the key, because the caller may be iterating over MapsDic, where erasing would
// invalidate the loop.
void MapIconController::RecycleMapItem(const MapIconItem& item) {
  if (MapsDic.contains(item.MapIndex)) TempRemoveMapItemKey.push_back(item.MapIndex);
}

void MapIconController::CalculateMapNum(bool isDelayLoad) {
  const float tile_w = GetOneMapWidth(), tile_h = GetOneMapHeight();
  if (tile_w <= 0 || tile_h <= 0) return;
  // The two extra tiles cover those cut by the window's edges: a mask of 250 over tiles of 100 can
  // touch four, and 2 + 2 gives four. NeedMapY holds the columns and NeedMapX the rows.
  const int columns = FloorToInt(Info().MaskImageWidth / tile_w) + 2;
  const int rows = FloorToInt(Info().MaskImageHeight / tile_h) + 2;
  NeedMapY = columns;
  NeedMapX = rows;
  NeedMapNum = rows * columns;
  CalculateAllNeedMapPos(isDelayLoad);
}

void MapIconController::CalculateAllNeedMapPos(bool isDelayLoad) {
  MapInfo& info = Info();
  const float w = GetMapIconWidth(), h = GetMapIconHeight();
  const float tile_w = GetOneMapWidth(), tile_h = GetOneMapHeight();
  const Vector2 pan = AllMapParent ? Vector2(AllMapParent->LocalPosition()) : Vector2();
  const Vector2 centre = CalculateMaskMapCenterPos();
  // First column at the mask's left edge and first row at its top edge, counted from 1 at the
  // picture's lower left. For a picture of 400, no pan, a mask of 250 and tiles of 100, the left
  // edge is at 75, giving column 1, and the top at 325, giving row 4.
  const int c0 = CeilToInt((w / 2 - pan.x - info.MaskImageWidth / 2) / tile_w);
  const int r0 = CeilToInt((h / 2 - pan.y + info.MaskImageHeight / 2) / tile_h);
  const float most_columns = info.MapUIWidth / info.MapOneIconWidth,
              most_rows = info.MapUIHeight / info.MapOneIconHeight;
  for (int i = 0; NeedMapY > 0 && i < NeedMapNum; ++i) {
    const int along = i % NeedMapY, down = i / NeedMapY;
    const int column = c0 + along, row = r0 - down;
    if (column < 1 || static_cast<float>(column) > most_columns || row < 1 ||
        static_cast<float>(row) > most_rows)
      continue;
    const Vector2 tile(
        (static_cast<float>(column) - 0.5f) * info.MapOneIconWidth / info.MapUIWidth * info.MapWidth,
        (static_cast<float>(row) - 0.5f) * info.MapOneIconHeight / info.MapUIHeight * info.MapHeight);
    // Keys stay distinct only while columns and rows are below 100.
    const int key = CurrentMapIndex * 10000 + column * 100 + row;
    if (CalculateIsOutDic(tile, centre) || MapsDic.contains(key)) continue;
    std::shared_ptr<MapIconItem> item;
    if (!CacheMapItemList.empty()) {
      item = std::move(CacheMapItemList.front());
      CacheMapItemList.pop_front();
    } else {
      // Without a template there is no tile to make, but the tiles that went out of range still go.
      if (!MapItemTemplate || !AllMapParntTransform) continue;
      SceneObject& copy = MapItemTemplate->Clone(AllMapParntTransform);
      copy.SetLocalScale(kOne);
      item = std::make_shared<MapIconItem>();
      item->MapItem = &copy;
    }
    item->Init(key, item->MapItem, AllMapParent, this, IsBigMap, &info);
    // Entered before LoadSprite, which looks the tile up here.
    MapsDic[key] = item;
    if (IsChangeMap) ++LoadSpriteNum;
    item->CalculateMapIndex(info.MapUIWidth, info.MapOneIconWidth, c0, r0, along, down, LoadMapPath,
                            CurrentMapIndex);
    // Delayed tiles wait in a queue that Update works off one at a time, spreading the loads over
    // several frames.
    if (isDelayLoad && IsBigMap) {
      mapIconItems.push_back(item);
    } else {
      item->LoadSprite();
    }
  }
  // During a layer change the pass ends here, so tiles out of range stay and queued keys wait for
  // a later pass.
  if (IsChangeMap) {
    if (LoadSpriteNum < 1 && AllMapParntTransform && AllMapParent) {
      IsChangeMap = false;
      AllMapParntTransform->SetParent(AllMapParent, Keep::Local);
      AllMapParntTransform->SetSiblingIndex(0);
      AllMapParntTransform->SetLocalPosition(kZero);
      AllMapParntTransform->SetLocalScale(kOne);
    }
    return;
  }
  for (const auto& [key, item] : MapsDic) item->CalculateMapCenterDistance(centre);
  while (!TempRemoveMapItemKey.empty()) {
    const int key = TempRemoveMapItemKey.back();
    TempRemoveMapItemKey.pop_back();
    const auto found = MapsDic.find(key);
    // A key can be queued twice, by a load callback and by the loop above; the second finds
    // nothing and is skipped.
    if (found == MapsDic.end()) continue;
    // Must come before the tile can be reused, while SpritePath still names the sprite to release.
    found->second->UnLoadSprite();
    CacheMapItemList.push_back(found->second);
    MapsDic.erase(found);
  }
}

void MapIconController::Update() {
  IntervalCurTime += Time::Delta();
  if (IntervalCurTime > IntervalUpdateLoadTime) CalculateMapNum(false);
  if (mapIconItems.empty()) return;
  CurTime += Time::Delta();
  if (CurTime < TestIntervalLoadTime) return;
  CurTime = 0;
  const std::shared_ptr<MapIconItem> item = std::move(mapIconItems.front());
  mapIconItems.pop_front();
  // The tile may have been recycled while it waited in the queue.
  if (item->IsLive()) item->LoadSprite();
}

void MapIconController::OnDestroy() {
  // The lists of used sprites are static and outlive this controller, so its tiles must be taken
  // off them here. Clearing the containers then drops their hold on the tiles, and loads still
  // pending find their weak pointer empty.
  for (const auto& [key, item] : MapsDic) item->UnLoadSprite();
  MapsDic.clear();
  TempRemoveMapItemKey.clear();
  CacheMapItemList.clear();
  mapIconItems.clear();
}

}  // namespace qx
