#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/no_gc_string.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/base/ordered_map.h"
#include "engine/lua/value.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "map/map_items.h"

namespace qx {

class BigMapView;
class UnitBase;

// One row of the markers of massed instances (trees, rocks...) that the scripts ask for.
struct GenericBrushResourceData {
  int MapId;       // The map-table id whose icon they show, and by which they are filtered.
  int ResourceId;  // The massed-instance resource.
  bool IsFowShow;
  float ShowZoomMin, ShowZommMax;  // Slider value × 100.
};

// What the minimap, the compass strip and the big map mark: units, the scripts' signs and the preset signs
// of the map table. Every frame it turns the local player's position into the presence, place, turn and
// distance of each marker; new markers are handed to the scripts, which style them. The registry is the
// class's and outlives the component, whose frame drives the minimap and the compass; the big map's gestures
// drive its own step while it is open. Positions are in server coordinates.
class MapUnitController : public Component {
 public:
  template <class T>
  // The list is lent for the call: the scripts read it in place, and must not keep it.
  using Report = Callback<void(std::vector<Handle<T>>* markers)>;
  using Entries = OrderedMap<std::string, std::shared_ptr<MapItem>>;

  static void InitUnitController(float signTriggerRange, float signHideDelay);
  static void OnUnitCreate(UnitBase* unit, const std::string& unitID, int mapId, bool isShowMini,
                           bool isShowCompass, bool isShowDis, bool isShowFow, float showZoomMin,
                           float showZoomMax);
  static void OnOtherUnitCreate(const std::string& unitID, int mapId, const Vector3& pos, bool isShowMini,
                                bool isShowCompass, bool isShowDis, bool isShowFow, float showZoomMin,
                                float showZoomMax);
  static void CreatePreSign(int IconType);
  static void OnUnitDestroy(const std::string& guid);
  static void OnSignCreate(const std::string& guid, const Vector3& pos, int mapId, bool isShowMini,
                           bool isShowCompass, bool isShowDis, bool isShowFow, float showZoomMin,
                           float showZoomMax, bool isSpecialSign);
  static void OnSignDestroy(const std::string& guid);
  static void OnSignFilterChange(std::vector<int> filters);
  // Rows of "MapId", "ResourcesID", "IsFowShow", "ShowZoomMin" and "ShowZoomMax".
  static void InitGenericBrushResourceID(const lua::Value& table, float resourceRange);
  static void InitMiniMapData(Report<MapItemComponent> itemRefreshCallBack,
                              Report<MapItemComponent> genericBrushItemRefreshCallBack,
                              Report<MapItemComponent> onMiniMapCustomSignItemRefresh,
                              Handle<SceneObject> obj, float width, float height);
  static void InitBigMapData(Report<BigMapItemComponent> itemRefreshCallBack,
                             Report<BigMapItemComponent> genericBrushItemRefreshCallBack,
                             Report<BigMapItemComponent> onBigMapCustomSignItemRefresh,
                             Report<MapPreItemComponent> onPreItemCallBack, Handle<SceneObject> obj,
                             Handle<SceneObject> obj1, Handle<SceneObject> obj2, Handle<BigMapView> view);
  static void InitCompassData(Handle<SceneObject> obj, Report<MapItemComponent> onComPassItemRefreshCallBack);
  static Handle<BigMapView> GetBigMapViewCompent() { return BigMapViewCompent; }
  // The world point at the middle of the big map's window.
  static Vector3 CalculateMaskMapCenterPos();
  static void Clear();
  void OnBigMapUpdate();

  void Update() override;
  void OnDestroy() override;

  static inline float SignTriggerRange = 50;  // Metres from the special sign at which it counts as reached.
  static inline float SignHideDelay = 3;      // Seconds from then to the request to delete it.
  static inline Handle<MapUnitController> _MapUnitController;
  // Changed only by the functions above, which keep the frame's copy of its order.
  static inline auto& UnitBases = *new Entries;
  static inline auto& CustomSignList = *new Entries;
  static inline auto& PreSingList = *new Entries;
  static inline Handle<UnitBase> MainUnit;
  Handle<BigMapItemComponent> MapUnitItemObj;
  static inline std::shared_ptr<MapItem> SpecialSignItem;
  static inline auto& FilterList = *new std::vector<int>;
  static inline auto& ResourcesIds = *new std::vector<GenericBrushResourceData>;
  static inline float ResourceRange = 0;
  std::vector<Vector3> GenericBrushItemPositions;
  static inline float MiniMapMaskWidth = 0, MiniMapMaskHeight = 0;
  static inline bool IsMiniMapInit = false;
  static inline auto& OnMiniMapItemRefresh = *new Report<MapItemComponent>;
  static inline Handle<SceneObject> MiniMapUnitItemTemp;
  static inline auto& MiniMapRefreshObjList = *new std::vector<Handle<MapItemComponent>>;
  static inline auto& MiniMapGenericBrushItem = *new std::map<int, std::vector<Handle<MapItemComponent>>>;
  static inline auto& OnMiniMapGenericBrushItemRefresh = *new Report<MapItemComponent>;
  static inline auto& MiniMapRefreshGenericBrushObjList = *new std::vector<Handle<MapItemComponent>>;
  static inline auto& OnMiniMapCustomSignItemRefresh = *new Report<MapItemComponent>;
  static inline auto& MiniMapRefreshCustomSignObjList = *new std::vector<Handle<MapItemComponent>>;
  static inline Handle<BigMapView> BigMapViewCompent;
  static inline auto& OnBigMapItemRefreshCallBack = *new Report<BigMapItemComponent>;
  static inline auto& OnBigMapGenericBrushItemRefresh = *new Report<BigMapItemComponent>;
  static inline auto& OnBigMapCustomSignItemRefresh = *new Report<BigMapItemComponent>;
  static inline auto& OnPreItemCallBack = *new Report<MapPreItemComponent>;
  static inline Handle<SceneObject> BigMapUnitItemTemp, BigMapSignItemTemp, BigMapPreSignItemTemp;
  bool IsBigMapShow = false;
  static inline auto& BigMapGenericBrushItem = *new std::map<int, std::vector<Handle<BigMapItemComponent>>>;
  static inline auto& BigMapRefreshGenericBrushObjList = *new std::vector<Handle<BigMapItemComponent>>;
  static inline auto& BigMapRefreshObjList = *new std::vector<Handle<BigMapItemComponent>>;
  static inline auto& BigMapRefreshCustomSignObjList = *new std::vector<Handle<BigMapItemComponent>>;
  static inline auto& BigMapRefreshPreSignObjList = *new std::vector<Handle<MapPreItemComponent>>;
  NoGCString NoGCStringBigMapText, NoGCStringCompassText;
  Bounds mBound;
  static inline auto& OnComPassItemRefreshCallBack = *new Report<MapItemComponent>;
  static inline Handle<SceneObject> CompassItem;
  std::vector<Handle<MapItemComponent>> CompassRefreshObjList;
  static inline bool IsCompassInit = false;

  static constexpr float kMiniMapUnitsPerMetre = 1.6384f;

 private:
  static void CreateUnitFlag(UnitBase* unit, const std::string& unitID, int mapId, const Vector3& pos,
                             bool isShowMini, bool isShowCompass, bool isShowDis, bool isShowFow,
                             float showZoomMin, float showZoomMax);
  static bool IsFiltered(int mapId);
  static void RefreshFromUnit(MapItem& item);
  void PlaceOnMiniMap(MapItem& item, std::vector<Handle<MapItemComponent>>& report);
  void FeedCompass(MapItem& item);
  void CheckSpecialSign();
  void OnSignHideTimer(int timer_id);
  bool IsInBigMapWindow(const MapItem& item);
  void UpdateBigMapMarker(MapItem& item, E_MapItemType type, SceneObject* templ,
                          std::vector<Handle<BigMapItemComponent>>& report);
  void UpdatePreSignMarker(MapItem& item);
  static Vector3 GetBigMapPos(const Vector3& position);
  void UpdateGenericBrush();
  template <class T>
  void SyncGenericBrush(const GenericBrushResourceData& row, const std::vector<Vector3>& positions,
                        E_MapItemType type, SceneObject* templ,
                        std::map<int, std::vector<Handle<T>>>& markers, std::vector<Handle<T>>& report);
  template <class T>
  static void OnRefreshObjListCallBack(const Report<T>& report, std::vector<Handle<T>>& list);

  // Forgets that the special sign was reached, and the request waiting for it.
  static void ForgetReachedSign();
  // The minimap's and the compass's step for each entry of UnitBases, in its order.
  void StepUnitItems();

  // UnitBases' entries in its order, which the frame walks instead of the map's own nodes: each node lies on
  // its own on the heap, one more miss for every entry in every frame. It is made again after any change,
  // which unit_items_version_ counts.
  static inline auto& unit_items_ = *new std::vector<MapItem*>;
  static inline uint64_t unit_items_version_ = 1, unit_items_made_ = 0;

  // The id of the special sign whose deletion has been asked for or is about to be; once per sign. An id
  // rather than the entry, since a later sign may reuse the pooled entry.
  static inline auto& reached_sign_ = *new std::string;
  static inline int hide_timer_ = 0;
};

}  // namespace qx
