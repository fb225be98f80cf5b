/*
 * Keeps an entry for each unit, custom sign and preset sign on the map and moves its markers on
 * the minimap, the compass and the big map. The create and destroy calls fill the entry lists;
 * Update steps units and custom signs for the minimap and compass, and OnBigMapUpdate steps the
 * big map. A step decides whether an entry is in view, takes or returns a pooled marker, places
 * it, and queues new markers in report lists that go to the script callbacks at the end. Massed
 * instances have no entries: their markers are matched to the batcher's positions by count. The
 * Init calls supply the templates and callbacks and must come before the steps that use them.
 */
#include "map/map_unit_controller.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "core/game_manager.h"
#include "core/services/timer_task.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "map/big_map/big_map_view.h"
#include "map/compass_controller.h"
#include "net/net_subsystem.h"
#include "protocol/world/map_flag.script.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/view/fow_manager.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/map_records.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(MapUnitController, Component) {}

namespace {

constexpr int kMapFlagType = 68, kDeleteMapFlag = 3;
// What the minimap's and the compass's step reads of an entry.
constexpr size_t kStepBytes = offsetof(MapItem, Guid) + sizeof(std::string);

void SetActive(SceneObject& object, bool active) { MapItemComponentBase::SetActive(&object, active); }

void ToFront(SceneObject& object) { object.SetSiblingIndex(std::numeric_limits<int>::max()); }

// Takes a marker from its pool as the item comes into a view, and gives it back as the item leaves. A marker
// taken anew is reported, so that the scripts style it. `shown` is the item's flag of being in that view; an
// item for which no marker could be made stays out of it, and tries again next time.
template <class T>
void FollowView(MapItem& item, bool inside, bool& shown, Handle<T>& marker, E_MapItemType type,
                SceneObject* templ, std::vector<Handle<T>>& report) {
  // Work is done only when the flag changes, so a marker already in view is neither taken nor
  // reported a second time.
  if (inside == shown) return;
  if (!inside) {
    MapItemCacheManager::RecycleObj(type, item);
  } else if (!marker) {
    marker = MapItemCacheManager::GetPoolObj<T>(type, templ);
    if (!marker) return;
    marker->SetData(item.MapId, item.IsMainActor, item.Guid);
    SetActive(marker->Object(), true);
    report.push_back(marker);
  }
  // Also reached when the item still held a marker as it came into view: then the flag changes but
  // nothing is reported.
  shown = inside;
}

template <class T>
bool Alive(const Handle<T>& marker) {
  return static_cast<bool>(marker);
}

}  // namespace

// Entry points

void MapUnitController::InitUnitController(float signTriggerRange, float signHideDelay) {
  // The two settings are stored before the check for an existing controller, so a later call can
  // still change them although the component is created once.
  SignTriggerRange = signTriggerRange;
  SignHideDelay = signHideDelay;
  if (_MapUnitController) return;
  SceneObject& object = SceneObject::Create("MapUnitController");
  object.MakePersistent();
  _MapUnitController = &object.AddComponent<MapUnitController>();
}

// Registers a unit or replaces the values of a known one: an id that is already listed keeps its
// entry, and this method leaves its markers alone. Without a unit, the entry stays at the given
// position, because RefreshFromUnit passes over it.
void MapUnitController::CreateUnitFlag(UnitBase* unit, const std::string& unitID, int mapId,
                                       const Vector3& pos, bool isShowMini, bool isShowCompass,
                                       bool isShowDis, bool isShowFow, float showZoomMin, float showZoomMax) {
  std::shared_ptr<MapItem>& item = UnitBases[unitID];
  if (!item) item = MapItemCacheManager::GetPoolItem();
  ++unit_items_version_;
  item->Unit = unit;
  item->UnitPose = unit ? &unit->Position() : nullptr;
  item->Guid = unitID;
  item->MapId = mapId;
  item->Position = pos;
  item->IsShowMini = isShowMini;
  item->IsShowComPass = isShowCompass;
  item->IsShowDistance = isShowDis;
  item->IsFowShow = isShowFow;
  item->ShowZoomMin = showZoomMin;
  item->ShowZommMax = showZoomMax;
  // The cast of a null pointer gives null, so an entry without a unit is never the main actor.
  item->IsMainActor = dynamic_cast<LocalCharactor*>(unit) != nullptr;
}

void MapUnitController::OnUnitCreate(UnitBase* unit, const std::string& unitID, int mapId, bool isShowMini,
                                     bool isShowCompass, bool isShowDis, bool isShowFow, float showZoomMin,
                                     float showZoomMax) {
  // Zero serves as the position until the first step: both the minimap and the big map steps call
  // RefreshFromUnit before they place the item.
  CreateUnitFlag(unit, unitID, mapId, kZero, isShowMini, isShowCompass, isShowDis, isShowFow, showZoomMin,
                 showZoomMax);
}

void MapUnitController::OnOtherUnitCreate(const std::string& unitID, int mapId, const Vector3& pos,
                                          bool isShowMini, bool isShowCompass, bool isShowDis, bool isShowFow,
                                          float showZoomMin, float showZoomMax) {
  CreateUnitFlag(nullptr, unitID, mapId, pos, isShowMini, isShowCompass, isShowDis, isShowFow, showZoomMin,
                 showZoomMax);
}

// Rebuilds the preset signs from the table rows of one icon type. The old list is emptied before
// the table is fetched, so a missing table leaves no preset signs.
void MapUnitController::CreatePreSign(int IconType) {
  // The old preset signs give their markers back, so that the pool does not lose them.
  for (const auto& [guid, item] : PreSingList) MapItemCacheManager::Recycle(item);
  PreSingList.clear();
  const auto rows = Data::GameTableManager::GetDataList<Data::MapList>();
  if (!rows) return;
  for (const auto& [id, row] : *rows) {
    if (!row || row->_IconType != IconType) continue;
    const std::shared_ptr<MapItem> item = MapItemCacheManager::GetPoolItem();
    item->Guid = std::to_string(row->_Id);
    // The table's flat X and Y become world x and z; the height is 0.
    item->Position = {static_cast<float>(row->_Postion_X), 0, static_cast<float>(row->_Postion_Y)};
    item->MapId = row->_Id;
    item->IsShowMini = row->_OnMiniMap == 1;
    item->IsShowComPass = row->_OnCompass == 1;
    item->IsShowDistance = row->_Out_show_distance == 1;
    // The flag is turned round: a row with 0 here is shown even where the fog of war hides its
    // place, as IsInBigMapWindow then skips the fog test.
    item->IsFowShow = row->_Hide_in_fog == 0;
    item->ShowZoomMin = row->_Show_zoom_min;
    item->ShowZommMax = row->_Show_zoom_max;
    item->IsSpecialFlag = false;
    PreSingList[item->Guid] = item;
  }
}

void MapUnitController::OnUnitDestroy(const std::string& guid) {
  const auto found = UnitBases.find(guid);
  // An unknown id is ignored, and the local player's entry is kept; of the methods here, only
  // Clear removes it.
  if (found == UnitBases.end() || found->second->IsMainActor) return;
  MapItemCacheManager::Recycle(found->second);
  CompassController::RemoveSignItem(guid);
  UnitBases.erase(guid);
  // unit_items_ holds plain pointers to the entries, and the one just erased may be gone. The new
  // version makes StepUnitItems drop its copy; every change to UnitBases has to raise it.
  ++unit_items_version_;
}

// Adds a custom sign or updates a known one in place, and keeps track of the one special sign that
// CheckSpecialSign watches.
void MapUnitController::OnSignCreate(const std::string& guid, const Vector3& pos, int mapId, bool isShowMini,
                                     bool isShowCompass, bool isShowDis, bool isShowFow, float showZoomMin,
                                     float showZoomMax, bool isSpecialSign) {
  std::shared_ptr<MapItem>& item = CustomSignList[guid];
  const bool known = static_cast<bool>(item);
  if (!known) item = MapItemCacheManager::GetPoolItem();
  item->Guid = guid;
  item->Position = pos;
  item->MapId = mapId;
  item->ShowZoomMin = showZoomMin;
  item->ShowZommMax = showZoomMax;
  item->IsShowMini = isShowMini;
  item->IsShowComPass = isShowCompass;
  item->IsShowDistance = isShowDis;
  item->IsFowShow = isShowFow;
  item->IsSpecialFlag = isSpecialSign;
  // A sign that already has a big map marker is reported again, since FollowView reports only
  // newly taken markers and the scripts would not learn of the new values.
  if (known && item->BigMapItemSignObj) BigMapRefreshCustomSignObjList.push_back(item->BigMapItemSignObj);
  // A new special sign starts afresh. If sign A was reached and its timer is running when B takes
  // its place, the timer is stopped, and B has to be reached itself before it is deleted.
  if (isSpecialSign && SpecialSignItem != item) {
    ForgetReachedSign();
    SpecialSignItem = item;
  } else if (!isSpecialSign && SpecialSignItem == item) {
    // Registered again as an ordinary sign, it is no longer the one to delete once reached.
    ForgetReachedSign();
    SpecialSignItem = nullptr;
  }
}

void MapUnitController::OnSignDestroy(const std::string& guid) {
  const auto found = CustomSignList.find(guid);
  if (found == CustomSignList.end()) return;
  // A copy of the pointer, not a reference: the erase below destroys the map's own, and the entry
  // is still compared with SpecialSignItem afterwards.
  const std::shared_ptr<MapItem> item = found->second;
  MapItemCacheManager::Recycle(item);
  CompassController::RemoveSignItem(guid);
  CustomSignList.erase(guid);
  if (SpecialSignItem != item) return;
  ForgetReachedSign();
  SpecialSignItem = nullptr;
}

void MapUnitController::ForgetReachedSign() {
  TimerTask::RemoveTimer(std::exchange(hide_timer_, 0));
  reached_sign_.clear();
}

// Takes effect at the next step. Filtered ids lose their minimap, big map and massed instance
// markers and are no longer fed to the compass. The main actor is exempt on the minimap and the
// big map, but not on the compass.
void MapUnitController::OnSignFilterChange(std::vector<int> filters) { FilterList = std::move(filters); }

// Replaces the rows of massed instances that get markers. Without a table the old rows stay and
// only the range changes. A bad row throws, with the rows before it already stored and the range
// not yet set.
void MapUnitController::InitGenericBrushResourceID(const lua::Value& table, float resourceRange) {
  if (table) {
    ResourcesIds.clear();
    // The whole text must be a number that fits an int: "12" gives 12, while "12.5", "12a", " 12"
    // and an empty text throw.
    const auto number = [](const lua::Value& row, const char* key) {
      const std::string text = row.Get<lua::Value>(key).ToText();
      int value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size())
        throw Error("a marker row of massed instances has no whole number under {} (\"{}\")", key, text);
      return value;
    };
    for (int i = 1; i <= table.Length(); ++i) {
      const lua::Value row = table.RawGet(i);
      const std::string fog = row.Get<lua::Value>("IsFowShow").ToText();
      // Only these four spellings count, so a misspelt flag throws instead of passing for false.
      if (fog != "true" && fog != "false" && fog != "True" && fog != "False")
        throw Error("a marker row of massed instances has no flag under IsFowShow (\"{}\")", fog);
      ResourcesIds.push_back({number(row, "MapId"), number(row, "ResourcesID"),
                              fog == "true" || fog == "True", static_cast<float>(number(row, "ShowZoomMin")),
                              static_cast<float>(number(row, "ShowZoomMax"))});
    }
  }
  ResourceRange = resourceRange;
}

void MapUnitController::InitMiniMapData(Report<MapItemComponent> itemRefreshCallBack,
                                        Report<MapItemComponent> genericBrushItemRefreshCallBack,
                                        Report<MapItemComponent> onMiniMapCustomSignItemRefresh,
                                        Handle<SceneObject> obj, float width, float height) {
  if (obj) obj->GetOrAddComponent<MapItemComponent>();
  MiniMapUnitItemTemp = obj;
  // Width and height act as the reach to each side of the player, not as the full size: with a
  // width of 50, PlaceOnMiniMap shows units up to 50 to the left and 50 to the right.
  MiniMapMaskWidth = width;
  MiniMapMaskHeight = height;
  OnMiniMapItemRefresh = std::move(itemRefreshCallBack);
  OnMiniMapGenericBrushItemRefresh = std::move(genericBrushItemRefreshCallBack);
  OnMiniMapCustomSignItemRefresh = std::move(onMiniMapCustomSignItemRefresh);
  // Opens the minimap branch of Update, which also feeds the compass.
  IsMiniMapInit = true;
}

void MapUnitController::InitBigMapData(Report<BigMapItemComponent> itemRefreshCallBack,
                                       Report<BigMapItemComponent> genericBrushItemRefreshCallBack,
                                       Report<BigMapItemComponent> onBigMapCustomSignItemRefresh,
                                       Report<MapPreItemComponent> onPreItemCallBack, Handle<SceneObject> obj,
                                       Handle<SceneObject> obj1, Handle<SceneObject> obj2,
                                       Handle<BigMapView> view) {
  OnBigMapItemRefreshCallBack = std::move(itemRefreshCallBack);
  OnBigMapGenericBrushItemRefresh = std::move(genericBrushItemRefreshCallBack);
  OnBigMapCustomSignItemRefresh = std::move(onBigMapCustomSignItemRefresh);
  OnPreItemCallBack = std::move(onPreItemCallBack);
  BigMapViewCompent = view;
  if (obj) obj->GetOrAddComponent<BigMapItemComponent>();
  if (obj1) obj1->GetOrAddComponent<BigMapItemComponent>();
  if (obj2) obj2->GetOrAddComponent<MapPreItemComponent>();
  // The first template serves units and massed instances, the second custom signs, the third
  // preset signs.
  BigMapUnitItemTemp = obj;
  BigMapSignItemTemp = obj1;
  BigMapPreSignItemTemp = obj2;
  // The templates themselves stay hidden; FollowView and SyncGenericBrush switch on each marker
  // they take.
  for (SceneObject* templ : {obj.Get(), obj1.Get(), obj2.Get()}) {
    if (templ) SetActive(*templ, false);
  }
}

void MapUnitController::InitCompassData(Handle<SceneObject> obj,
                                        Report<MapItemComponent> onComPassItemRefreshCallBack) {
  OnComPassItemRefreshCallBack = std::move(onComPassItemRefreshCallBack);
  if (obj) obj->GetOrAddComponent<MapItemComponent>();
  CompassItem = obj;
  // Not enough by itself: Update calls FeedCompass only once InitMiniMapData has been called too.
  IsCompassInit = true;
}

// Finds the world position under the middle of the map window from how far the map has been
// dragged. With a map 1000 wide on screen and 2000 in the world, an offset of 0 gives 500 / 1000 *
// 2000 = 1000, the middle; an offset of 100 gives 800. The answer is zero without a view or layer,
// or while the map has no size, which also avoids dividing by zero.
Vector3 MapUnitController::CalculateMaskMapCenterPos() {
  const BigMapView* view = BigMapViewCompent.Get();
  const Handle<MapInfo> layer = view ? view->GetCurMapInfo() : Handle<MapInfo>();
  if (!layer || view->GetMapWidth() == 0 || view->GetMapHeight() == 0) return {};
  const float w = view->GetMapWidth(), h = view->GetMapHeight();
  const Vector3 p = view->GetCurrentMapPos();
  return {(w / 2 - p.x) / w * layer->MapWidth, 0, (h / 2 - p.y) / h * layer->MapHeight};
}

void MapUnitController::Clear() {
  Log::Info("地图被Clear !!!!");
  // After this, Update leaves the minimap and compass steps out until InitMiniMapData and
  // InitCompassData are called again.
  IsMiniMapInit = IsCompassInit = false;
  MainUnit = nullptr;
  ForgetReachedSign();
  SpecialSignItem = nullptr;
  UnitBases.clear();
  ++unit_items_version_;
  CustomSignList.clear();
  PreSingList.clear();
  MiniMapGenericBrushItem.clear();
  BigMapGenericBrushItem.clear();
  MiniMapRefreshObjList.clear();
  MiniMapRefreshGenericBrushObjList.clear();
  MiniMapRefreshCustomSignObjList.clear();
  BigMapRefreshGenericBrushObjList.clear();
  BigMapRefreshObjList.clear();
  BigMapRefreshCustomSignObjList.clear();
  BigMapRefreshPreSignObjList.clear();
  // The compass would otherwise keep showing the old markers of ids that come back.
  CompassController::CompassSignSceneObjectList.clear();
  MapItemCacheManager::ClearCache();
}

void MapUnitController::OnDestroy() {
  // Withdraws the shared handle only if it points to this object; InitUnitController can then
  // create a new controller.
  if (_MapUnitController.Get() == this) _MapUnitController = nullptr;
  Clear();
}

// The frame

bool MapUnitController::IsFiltered(int mapId) {
  return std::find(FilterList.begin(), FilterList.end(), mapId) != FilterList.end();
}

void MapUnitController::RefreshFromUnit(MapItem& item) {
  if (!item.Unit) return;
  item.Position = item.Unit->Position();
  // The unit's yaw comes in thousandths of a degree: 90500 becomes 90.5. The cast comes before the
  // division to keep the fraction.
  item.FaceYaw = static_cast<float>(item.Unit->FaceYaw()) / 1000;
}

template <class T>
void MapUnitController::OnRefreshObjListCallBack(const Report<T>& report, std::vector<Handle<T>>& list) {
  // Without a callback the list is kept, so its markers are reported once one is set.
  if (list.empty() || !report) return;
  // The list itself is lent, and keeps its room, so that reporting allocates nothing once it has grown. What
  // the call itself adds waits for the next report.
  const auto reported = static_cast<std::ptrdiff_t>(list.size());
  report(&list);
  // If 3 markers are lent and the call adds 1, the first 3 go and the new one stays. The minimum
  // covers a call that shortened the list, as Clear does.
  list.erase(list.begin(), list.begin() + std::min(reported, static_cast<std::ptrdiff_t>(list.size())));
}

void MapUnitController::Update() {
  MainUnit = UnitManager::Instance().GetLocalPlayer();
  if (!MainUnit) return;
  // Must come before UpdateGenericBrush, which uses the view without a check of its own whenever
  // this is true.
  IsBigMapShow = BigMapViewCompent && BigMapViewCompent->Object().IsActiveSelf();
  UpdateGenericBrush();
  if (IsMiniMapInit) {
    StepUnitItems();
    for (const auto& [guid, item] : CustomSignList) {
      PlaceOnMiniMap(*item, MiniMapRefreshCustomSignObjList);
      FeedCompass(*item);
    }
  }
  // The flag is asked again because a step above may have led to Clear, which takes it back.
  if (IsMiniMapInit) {
    OnRefreshObjListCallBack(OnMiniMapItemRefresh, MiniMapRefreshObjList);
    OnRefreshObjListCallBack(OnMiniMapGenericBrushItemRefresh, MiniMapRefreshGenericBrushObjList);
    OnRefreshObjListCallBack(OnMiniMapCustomSignItemRefresh, MiniMapRefreshCustomSignObjList);
  }
  OnRefreshObjListCallBack(OnComPassItemRefreshCallBack, CompassRefreshObjList);
  CheckSpecialSign();
}

// Walks the units through a flat copy of pointers in the map's order, which is remade only when
// the version has changed.
void MapUnitController::StepUnitItems() {
  const auto step = [this](MapItem& item) {
    RefreshFromUnit(item);
    PlaceOnMiniMap(item, MiniMapRefreshObjList);
    FeedCompass(item);
  };
  if (unit_items_made_ != unit_items_version_) {
    unit_items_.clear();
    for (const auto& [guid, item] : UnitBases) unit_items_.push_back(item.get());
    unit_items_made_ = unit_items_version_;
  }
  // The entries lie apart on the heap, and each leads on to its unit and markers, which lie apart again: each
  // entry is asked for some steps ahead, and what it leads to half as many steps ahead, once it is there.
  constexpr size_t kEntriesAhead = 8, kLinksAhead = 4;
  const size_t count = unit_items_.size();
  // The loop asks only for entries from the ninth on and for links from the fifth on, so the first
  // ones are asked for here. Entries come before links, as the links are read out of the entry.
  for (size_t i = 0; i < std::min(kEntriesAhead, count); ++i) Prefetch(unit_items_[i], kStepBytes);
  for (size_t i = 0; i < std::min(kLinksAhead, count); ++i) unit_items_[i]->PrefetchLinks();
  for (size_t i = 0; i < count; ++i) {
    if (i + kEntriesAhead < count) Prefetch(unit_items_[i + kEntriesAhead], kStepBytes);
    if (i + kLinksAhead < count) unit_items_[i + kLinksAhead]->PrefetchLinks();
    MapItem& item = *unit_items_[i];
    step(item);
    if (unit_items_made_ == unit_items_version_) continue;
    // A step has reached code that changed the entries: the rest of the walk goes on in the map itself, from
    // the entry after this one, as if the map had been walked all along. The copy is made again next frame.
    auto entry = UnitBases.find(item.Guid);
    if (entry == UnitBases.end()) return;
    for (++entry; entry != UnitBases.end(); ++entry) step(*entry->second);
    return;
  }
}

// Shows an item while it lies within the mask's reach of the player, who is always shown, in the
// middle.
void MapUnitController::PlaceOnMiniMap(MapItem& item, std::vector<Handle<MapItemComponent>>& report) {
  if (!item.IsShowMini || !MainUnit) return;
  const Vector3 d = item.Position - MainUnit->Position();
  const bool inside = item.IsMainActor || (!IsFiltered(item.MapId) && std::abs(d.x) <= MiniMapMaskWidth &&
                                           std::abs(d.z) <= MiniMapMaskHeight);
  FollowView(item, inside, item.IsInMiniMap, item.MiniMapItemObj, E_MapItemType::MiniMap,
             MiniMapUnitItemTemp.Get(), report);
  if (!inside || !item.MiniMapItemObj) return;
  SceneObject& marker = item.MiniMapItemObj->Object();
  if (!item.IsMainActor) {
    // The minimap looks down from above: world x runs across it, and world z becomes its y.
    marker.SetLocalPosition({d.x * kMiniMapUnitsPerMetre, d.z * kMiniMapUnitsPerMetre, 0});
    return;
  }
  marker.SetLocalPosition(kZero);
  marker.SetLocalEulerAngles({0, 0, -item.FaceYaw});
  ToFront(marker);
}

// Gives an item its compass marker the first time it is needed, then passes on a fresh bearing at
// every step.
void MapUnitController::FeedCompass(MapItem& item) {
  if (!IsCompassInit || !item.IsShowComPass || IsFiltered(item.MapId) || !MainUnit) return;
  if (!item.CompassItemObj) {
    item.CompassItemObj =
        MapItemCacheManager::GetPoolObj<MapItemComponent>(E_MapItemType::CompassSign, CompassItem.Get());
    if (!item.CompassItemObj) return;
    item.CompassItemObj->SetData(item.MapId, item.IsMainActor, item.Guid);
    SetActive(item.CompassItemObj->Object(), true);
    item.CompassItemObj->Object().SetLocalPosition(kZero);
    CompassRefreshObjList.push_back(item.CompassItemObj);
  }
  const Vector3 p = MainUnit->Position(), i = item.Position;
  // Bearing in degrees, growing from +z towards +x. An item straight along +x has atan2(0, -10) =
  // 180, so -180 + 270 = 90; one along +z gives 90 + 270 = 360. The sum runs from 90 to 450, and
  // taking 360 off larger values leaves more than 0 and up to 360.
  float bearing = std::atan2(p.z - i.z, p.x - i.x) * (-180 / kPi) + 270;
  if (bearing > 360) bearing -= 360;
  if (const Handle<UiText> text = item.CompassItemObj->DisText()) {
    if (item.IsShowDistance) {
      // Cut to whole numbers, so 12.9 reads 12, and the text is rebuilt only when that number
      // changes rather than each frame.
      const float n = std::trunc(Distance(i, p));
      if (n != item.CompassDistance) {
        text->text = NoGCStringCompassText.ToString(TruncateToInt(n));
        item.CompassDistance = n;
      }
    }
    SetActive(text->Object(), item.IsShowDistance);
  }
  CompassController::AddSignItem(item.Guid, bearing, &item.CompassItemObj->Object());
}

void MapUnitController::CheckSpecialSign() {
  if (!SpecialSignItem || !MainUnit) return;
  MapItem& sign = *SpecialSignItem;
  // A sign that has never been on the compass has no marker here and so cannot be reached.
  if (!sign.CompassItemObj) return;
  const Handle<SceneObject> effect = sign.CompassItemObj->Effect();
  if (Distance(sign.Position, MainUnit->Position()) <= SignTriggerRange) {
    if (effect) SetActive(*effect, true);
    // Remembering the reached sign keeps the timer from starting anew each frame that the player
    // stands there. Walking out of range clears neither, so the timer runs on, and coming back
    // does not start a second one.
    if (reached_sign_ != sign.Guid) {
      reached_sign_ = sign.Guid;
      TimerTask::RemoveTimer(hide_timer_);
      hide_timer_ = TimerTask::NewTimer(
          SignHideDelay, {Handle<MapUnitController>(this), &MapUnitController::OnSignHideTimer});
    }
    return;
  }
  if (effect) SetActive(*effect, false);
  if (sign.BigMapItemSignObj) ToFront(sign.BigMapItemSignObj->Object());
}

// Asks for the reached sign to be deleted. The entry itself stays until OnSignDestroy or Clear
// removes it.
void MapUnitController::OnSignHideTimer(int) {
  hide_timer_ = 0;
  // Only the sign that was reached, if it is still the special one.
  if (!SpecialSignItem || SpecialSignItem->Guid != reached_sign_) return;
  const std::string& guid = SpecialSignItem->Guid;
  uint32_t id = 0;
  // The id must be a whole unsigned 32-bit number: "17" is sent as 17, while "17a", "-3" and
  // "4294967296" send nothing.
  const auto [end, error] = std::from_chars(guid.data(), guid.data() + guid.size(), id);
  if (guid.empty() || error != std::errc() || end != guid.data() + guid.size()) return;
  const auto request = std::make_shared<Network::Info::PROTO_MAP_FLAG::TCM_DEL_MAPFLAG>();
  request->_flag_id = id;
  if (const auto net = GameManager::GetSubsystem<NetSubsystem>())
    net->SendMessageToLua(kMapFlagType, kDeleteMapFlag, AnyRef::To(request));
}

// The big map

void MapUnitController::OnBigMapUpdate() {
  MainUnit = UnitManager::Instance().GetLocalPlayer();
  if (!MainUnit) return;
  IsBigMapShow = BigMapViewCompent && BigMapViewCompent->Object().IsActiveSelf();
  for (const auto& [guid, item] : UnitBases) {
    RefreshFromUnit(*item);
    UpdateBigMapMarker(*item, E_MapItemType::BigMapUnit, BigMapUnitItemTemp.Get(), BigMapRefreshObjList);
    // Units go before signs, so that the player's marker is known when the special sign draws its
    // line to it.
    if (!MapUnitItemObj && item->IsMainActor) MapUnitItemObj = item->BigMapItemUnitObj;
  }
  for (const auto& [guid, item] : CustomSignList)
    UpdateBigMapMarker(*item, E_MapItemType::BigMapSign, BigMapSignItemTemp.Get(),
                       BigMapRefreshCustomSignObjList);
  for (const auto& [guid, item] : PreSingList) UpdatePreSignMarker(*item);
  // Markers are placed even while the map is hidden, but new ones wait in their lists until it is
  // shown.
  if (!IsBigMapShow) return;
  OnRefreshObjListCallBack(OnBigMapItemRefreshCallBack, BigMapRefreshObjList);
  OnRefreshObjListCallBack(OnBigMapGenericBrushItemRefresh, BigMapRefreshGenericBrushObjList);
  OnRefreshObjListCallBack(OnBigMapCustomSignItemRefresh, BigMapRefreshCustomSignObjList);
  OnRefreshObjListCallBack(OnPreItemCallBack, BigMapRefreshPreSignObjList);
}

bool MapUnitController::IsInBigMapWindow(const MapItem& item) {
  if (item.IsMainActor) return true;
  if (IsFiltered(item.MapId) || !BigMapViewCompent) return false;
  // The slider is compared as a percentage, limits included: 0.35 gives 35 and passes a range of
  // 20 to 60.
  const float s = BigMapViewCompent->GetSliderValue() * 100;
  if (s < item.ShowZoomMin || s > item.ShowZommMax) return false;
  const BigMapView& view = *BigMapViewCompent;
  const Handle<MapInfo> layer = view.GetCurMapInfo();
  if (!layer || view.GetMapWidth() == 0 || view.GetMapHeight() == 0) return false;
  const float w = view.GetMapWidth(), h = view.GetMapHeight();
  const Vector3 p = view.GetCurrentMapPos();
  const Vector3 c = CalculateMaskMapCenterPos();
  // The world position of the window's upper left corner, worked out like the centre but half a
  // mask to the left and up.
  const Vector3 u(layer->MapWidth * (w / 2 - p.x - layer->MaskFullWidth / 2) / w, 0,
                  layer->MapHeight * (h / 2 - p.y + layer->MaskFullHeight / 2) / h);
  // The window's half size plus a margin of 100 on each side, doubled because FromSize takes the
  // full size. With the centre at x = 1000 and the corner at 600, the half width is 500, so x from
  // 500 to 1500 passes.
  mBound = Bounds::FromSize(c, {(c.x - u.x + 100) * 2, 1, (u.z - c.z + 100) * 2});
  // Height plays no part. Written as a negated test, it also puts a position that is not a number
  // outside.
  if (!(std::abs(item.Position.x - c.x) <= mBound.extents.x &&
        std::abs(item.Position.z - c.z) <= mBound.extents.z))
    return false;
  return item.IsFowShow || FOWManager::IsFOWVisible(item.Position);
}

Vector3 MapUnitController::GetBigMapPos(const Vector3& position) {
  if (!BigMapViewCompent) return {};
  return {-BigMapViewCompent->CalculateMapPosToCurrentUIPos(position), 0};
}

void MapUnitController::UpdateBigMapMarker(MapItem& item, E_MapItemType type, SceneObject* templ,
                                           std::vector<Handle<BigMapItemComponent>>& report) {
  // A special sign stays on the big map whatever the filter, zoom, window and fog say.
  const bool inside = IsInBigMapWindow(item) || item.IsSpecialFlag;
  Handle<BigMapItemComponent>& slot =
      type == E_MapItemType::BigMapSign ? item.BigMapItemSignObj : item.BigMapItemUnitObj;
  // Forgets the distance written last, so that the text is written again on the marker taken next
  // time.
  if (!inside && item.IsInBigMap) item.BigMapDistance = 0;
  FollowView(item, inside, item.IsInBigMap, slot, type, templ, report);
  if (!inside || !item.IsInBigMap) return;  // Out of the window, or no marker to be had.
  if (!slot) {
    Log::Error("该Obj对象已被销毁：{}", item.Guid);
    return;
  }
  BigMapItemComponent& marker = *slot;
  if (item.IsMainActor) {
    marker.UpdateItemRotate(Euler({0, 0, -item.FaceYaw}));
    ToFront(marker.Object());
  }
  marker.SetPos(GetBigMapPos(item.Position));
  marker.UpdateAutoScale(BigMapViewCompent.Get(), item.ShowZoomMin, item.ShowZommMax, type);
  if (!item.IsSpecialFlag || !MapUnitItemObj || !marker.CustomSignLine()) return;
  // A line from the special sign to the player, with the distance between them.
  const Vector3 v = marker.Object().InverseTransformPoint(MapUnitItemObj->Object().Position());
  UiRect& line = *marker.CustomSignLine();
  line.SetSize({6, Length(Vector2(v))});
  // The line's length runs along its y axis, hence the turn by 270: a player straight up gives 90
  // + 270 = 360, no turn, and one to the right gives 270, a quarter turn to that side.
  line.Object().SetLocalEulerAngles({0, 0, std::atan2(v.y, v.x) * 180 / kPi + 270});
  const Vector3 p = MainUnit->Position();
  // The player's height is left out, so the distance is a flat one for a sign at height 0.
  const float d = Distance(item.Position, Vector3(p.x, 0, p.z));
  if (d != item.BigMapDistance && marker.DisText())
    marker.DisText()->text = NoGCStringBigMapText.ToString(d, 1, false, 0);
  item.BigMapDistance = d;
}

void MapUnitController::UpdatePreSignMarker(MapItem& item) {
  const bool inside = IsInBigMapWindow(item);
  FollowView(item, inside, item.IsInBigMap, item.PreItemObj, E_MapItemType::PreSign,
             BigMapPreSignItemTemp.Get(), BigMapRefreshPreSignObjList);
  if (!inside || !item.PreItemObj) return;
  // Place and scale are set again on every call, as both depend on how the map is dragged and
  // zoomed at the moment.
  item.PreItemObj->SetPos(GetBigMapPos(item.Position));
  item.PreItemObj->UpdateAutoScale(BigMapViewCompent.Get(), item.ShowZoomMin, item.ShowZommMax,
                                   E_MapItemType::PreSign);
}

// Massed instances

void MapUnitController::UpdateGenericBrush() {
  for (const GenericBrushResourceData& row : ResourcesIds) {
    const auto search = AssetInstanceBatcher::GetInstanceInfo(row.ResourceId, ResourceRange);
    // When the batcher finds nothing, GenericBrushItemPositions stands in as a list that this code
    // never fills, and SyncGenericBrush then gives the markers back.
    std::vector<Vector3>& positions = search ? search->Positions : GenericBrushItemPositions;
    if (IsMiniMapInit) {
      SyncGenericBrush(row, positions, E_MapItemType::MiniMap, MiniMapUnitItemTemp.Get(),
                       MiniMapGenericBrushItem, MiniMapRefreshGenericBrushObjList);
    }
    if (IsBigMapShow) {
      const float s = BigMapViewCompent->GetSliderValue() * 100;
      // Outside the row's zoom range the empty list is passed instead of skipping the call, since
      // skipping would leave the old markers standing.
      const bool shown = !(s < row.ShowZoomMin || s > row.ShowZommMax);
      SyncGenericBrush(row, shown ? positions : GenericBrushItemPositions, E_MapItemType::BigMapUnit,
                       BigMapUnitItemTemp.Get(), BigMapGenericBrushItem, BigMapRefreshGenericBrushObjList);
    }
  }
}

// Brings the number of markers for one resource in line with its positions, then puts marker j at
// position j. Markers are not tied to particular instances: going from 5 positions to 3 returns
// the last two, and going back to 5 takes and reports two more.
template <class T>
void MapUnitController::SyncGenericBrush(const GenericBrushResourceData& row,
                                         const std::vector<Vector3>& positions, E_MapItemType type,
                                         SceneObject* templ, std::map<int, std::vector<Handle<T>>>& markers,
                                         std::vector<Handle<T>>& report) {
  // Avoids an empty list for a resource that never had markers; one that has a list goes on, so
  // that it can be emptied.
  if (positions.empty() && !markers.contains(row.ResourceId)) return;
  std::vector<Handle<T>>& list = markers[row.ResourceId];
  const size_t wanted = IsFiltered(row.MapId) ? 0 : positions.size();
  while (list.size() < wanted) {
    const Handle<T> marker = MapItemCacheManager::GetPoolObj<T>(type, templ);
    // The list cannot grow without a marker, so the loop would never end; the rest are tried again
    // at the next call.
    if (!marker) break;
    marker->SetData(row.MapId, false, "GenericBrush");
    SetActive(marker->Object(), true);
    list.push_back(marker);
    report.push_back(marker);
  }
  while (list.size() > wanted) {
    MapItemCacheManager::RecycleObj(type, Handle<MapItemComponentBase>(list.back().Get()));
    list.pop_back();
  }
  for (size_t j = 0; j < list.size() && j < positions.size(); ++j) {
    if (!list[j]) continue;
    // The batcher's positions are in client coordinates and have to be converted before they can
    // be compared with the player's position or placed on the big map.
    const Vector3 server = SubSceneManager::ClientToServerPosition(positions[j]);
    if (type == E_MapItemType::MiniMap) {
      const Vector3 d = server - (MainUnit ? MainUnit->Position() : kZero);
      list[j]->SetPos({d.x * kMiniMapUnitsPerMetre, d.z * kMiniMapUnitsPerMetre, 0});
    } else {
      list[j]->SetPos(GetBigMapPos(server));
      list[j]->UpdateAutoScale(BigMapViewCompent.Get(), -1, -1, E_MapItemType::BigMapUnit);
    }
  }
}

}  // namespace qx
