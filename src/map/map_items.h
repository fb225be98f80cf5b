#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class BigMapView;
class SceneObject;
class Sprite;
class UiImage;
class UiRect;
class UiText;
class UnitBase;
class MapItemComponent;
class BigMapItemComponent;
class MapPreItemComponent;

// Which pool a marker comes from, and which slot of its entry holds it.
enum class E_MapItemType { MiniMap, BigMapUnit, BigMapSign, CompassSign, PreSign };

// One unit or sign that the maps mark. Positions are in server coordinates.
//
// The minimap and the compass visit every entry in every frame, and the entries lie apart on the heap: what
// that pass reads comes first, up to the end of Guid, and the big map's fields come after it.
struct alignas(64) MapItem {
  void Init();
  // Starts fetching what the pass reads through the entry, for a loop that reaches it a few steps on: the
  // unit's lifeline and pose, and the markers' lifelines and components.
  void PrefetchLinks() const;

  Handle<UnitBase> Unit;  // Whose position it follows, if anyone's.
  Vector3 Position;
  float FaceYaw = 0;  // Degrees.
  int MapId = 0;      // The icon's kind in the map table, and the key of the hide filter.
  bool IsShowMini = false, IsShowComPass = false;
  bool IsMainActor = false;
  bool IsInMiniMap = false;
  bool IsShowDistance = false;
  float CompassDistance = 0;
  // Where Unit's position and turn lie, for PrefetchLinks only: it is never read through, so it may outlive
  // the unit.
  const void* UnitPose = nullptr;
  Handle<MapItemComponent> MiniMapItemObj;
  Handle<MapItemComponent> CompassItemObj;
  std::string Guid;

  bool IsInBigMap = false;
  Handle<BigMapItemComponent> BigMapItemUnitObj, BigMapItemSignObj;
  Handle<MapPreItemComponent> PreItemObj;
  bool IsFowShow = false;                  // Shown on the big map even under the fog of war.
  float ShowZoomMin = 0, ShowZommMax = 0;  // Slider value × 100.
  float BigMapDistance = 0;
  bool IsSpecialFlag =
      false;  // The special sign shows on the big map whatever the zoom, the window and the fog.
};

// The settings of one layer of the big map, on its root object. Sizes are in the layer's picture units.
class MapInfo : public Component {
 public:
  UiRect& RectTrans();

  float MaxSize = 2, MinSize = 1;  // The range of the layer's scale before a neighbour takes over.
  float MapUIWidth = 1024, MapUIHeight = 1024;
  bool IsLoadMap = false;  // Built from image tiles.
  float MapWidth = 30000, MapHeight = 30000;
  float MapOneIconWidth = 512, MapOneIconHeight = 512;
  float MaskImageWidth = 2600, MaskImageHeight = 2000;  // Where tiles are loaded.
  float MaskFullWidth = 1570, MaskFullHeight = 990;     // The visible window of the big map.
  float RecycleDistance = 500;                          // Metres beyond the window before a tile goes.
  Handle<UiRect> _RectTrans;
};

// The root of every marker.
class MapItemComponentBase : public Component {
 public:
  void SetData(int mapID, bool isMainActor, std::string guid);
  virtual void Init();
  virtual void OnDestory();
  virtual void UpdateAutoScale(BigMapView* view, float showZoomMin, float showZoomMax,
                               E_MapItemType itemType);
  // The scale of a marker at a zoom: not limited to [MinScale, MaxScale] inside the zoom window.
  static float GetScale(int layer, float scale, int layers, float minScale, float maxScale, float showZoomMin,
                        float showZoomMax, E_MapItemType itemType);

  void SetPos(const Vector3& pos);
  void SetIconScale(float scale);
  float GetParentScale() const;
  void SetParentScale(float scale);
  void SetIcon(std::string_view iconName, bool isSetNativeSize);
  void SetIconColor(const Color& color);
  void SetIconAlpha(float alpha);
  static void SetActive(SceneObject* obj, bool active);
  // Loads the sprite by path and shows it when it comes, if it is still the one asked for last.
  void SetSprite(Handle<UiImage> img, std::string_view spritePath, bool isSetNativeSize);

  std::string Guid;
  int MapID = 0;
  bool IsMainActor = false;
  Handle<UiImage> mIcon;
  Handle<SceneObject> mParent;  // The part that is scaled and turned.
  bool IsValid = true;
  float MinScale = 1, MaxScale = 1, ShowZoomMin = -1, ShowZoomMax = -1;

 private:
  // The image and path of the last sprite shown, so that a pooled marker given its icon again shows it
  // without another load.
  Handle<UiImage> shown_image_;
  Ref<Sprite> shown_sprite_;
  const std::string* shown_sprite_path_ = nullptr;
  // The path last asked for, for each image of the marker, from the markers' list of every path asked for.
  const std::string*& RequestedPath(const Handle<UiImage>& img);
  bool IsRequested(const Handle<UiImage>& img, std::string_view spritePath);
  // A marker's own images are one or two, which stay in the object; others, if any, go to the list.
  std::array<std::pair<Handle<UiImage>, const std::string*>, 2> requested_{};
  std::vector<std::pair<Handle<UiImage>, const std::string*>> requested_more_;
  // The answer to a load of `spritePath`, which came for `path`.
  static void ShowLoaded(Handle<MapItemComponentBase> self, Handle<UiImage> img,
                         const std::string& spritePath, bool isSetNativeSize, const std::string& path,
                         const AnyRef& loaded);

 public:
 protected:
  // Its descendants by exact name, in hierarchy order; a later namesake wins.
  template <class Visit>
  void Search(Visit visit);
};

// A marker of the minimap or the compass strip.
class MapItemComponent : public MapItemComponentBase {
 public:
  void Init() override;
  void UnitStyle(bool signItemActive, bool unitItemActive, float iconScale, std::string_view icon,
                 bool directionObjActive, float parentScale);
  void SignStyle(bool signItemActive, bool unitItemActive, const Vector3& signIconLocalPosition,
                 const std::string& signIcon, float parentScale);
  void CompassSignStyle(bool signItemActive, bool unitItemActive, const std::string& signIcon,
                        float parentScale);
  void SetSignIcon(const std::string& iconName, bool isSetNativeSize);
  void SetSignIconLocalPos(const Vector3& pos);
  Handle<SceneObject> Effect() const { return mEffect; }
  Handle<UiText> DisText() const { return mDisText; }

  Handle<SceneObject> mUnitItem;
  Handle<UiImage> mSignIcon;
  Handle<SceneObject> mDirection, mSignItem, mEffect;
  Handle<UiText> mDisText;
  bool isInit = false;
};

// A marker of a unit or a sign on the big map.
class BigMapItemComponent : public MapItemComponentBase {
 public:
  using OnClick = Callback<void(Handle<BigMapItemComponent> marker, int mapId, const std::string& guid)>;

  void Init() override;
  void OnDestroy() override;
  void UpdateAutoScale(BigMapView* view, float showZoomMin, float showZoomMax,
                       E_MapItemType itemType) override;
  void UnitStyle(std::string_view iconPath, bool directionObjActive, float minScale, float maxScale,
                 float showZoomMin, float showZoomMax);
  void SignStyle(bool signItemActive, bool customItemActive, const std::string& iconPath, float minScale,
                 float maxScale, float showZoomMin, float showZoomMax, OnClick onClick);
  void IconButtonOnCalick(Handle<SceneObject> go, int fingerID, Vector2 position);
  void OnSelectedSignStyle(float scale, const std::string& text);
  void OnCancelSelectedSignStyle();
  void SetIconText(const std::string& text);
  void UpdateItemRotate(const Quaternion& rotation);
  Handle<UiRect> CustomSignLine() const { return mLine; }
  Handle<UiText> DisText() const { return mText; }

  Handle<SceneObject> mSignItem, mCustomSignObj, mIconButton, mDirection;
  Handle<UiRect> mLine;
  Handle<UiText> mText, mIconText;
  OnClick IconButtonOnCalickCallBack;
  bool isInit = false;
  float OriginalScale = 1;
  bool IsSelected = false;

 private:
  // The parent's scale runs from one value to another; the callback comes once it arrives.
  void LerpByTime(float duration, float sourceScale, float targetScale, bool deselect);
};

// A preset sign of the map table on the big map. Given back, it stays on with a clear icon.
class MapPreItemComponent : public MapItemComponentBase {
 public:
  void Init() override;
  void OnDestory() override;
  void SignStyle(const std::string& signIcon, const std::string& signText, float minScale, float maxScale,
                 float showZoomMin, float showZoomMax);

  Handle<UiText> mSignText;
  bool isInit = false;
};

// Markers waiting for use, first in, first out. Its room is kept, so that markers going round it allocate
// nothing.
class MarkerQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  const Handle<MapItemComponentBase>& front() const { return items_[head_]; }
  void pop_front() {
    if (++head_ == items_.size()) clear();
  }
  void push_back(Handle<MapItemComponentBase> item) {
    // Before it would grow, the taken ones make room.
    if (items_.size() == items_.capacity() && head_ > 0) {
      items_.erase(items_.begin(), items_.begin() + static_cast<ptrdiff_t>(head_));
      head_ = 0;
    }
    items_.push_back(std::move(item));
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }

 private:
  std::vector<Handle<MapItemComponentBase>> items_;
  size_t head_ = 0;
};

// The pools of entries and markers, first in, first out.
class MapItemCacheManager {
 public:
  using Pool = MarkerQueue;

  static std::shared_ptr<MapItem> GetPoolItem();
  // Its markers, then the entry itself.
  static void Recycle(const std::shared_ptr<MapItem>& item);
  static void RecycleObj(E_MapItemType type, MapItem& item);
  static void RecycleObj(E_MapItemType type, Handle<MapItemComponentBase> component);
  static Pool* GetCache(E_MapItemType type);
  // From the pool, or a new copy of the template; initialised either way. Null if neither gives a T.
  template <class T>
  static Handle<T> GetPoolObj(E_MapItemType type, SceneObject* templ) {
    return dynamic_cast<T*>(GetPoolComponent(type, templ, TypeOf<T>()).Get());
  }
  static SceneObject& NewItemObj(const SceneObject& templ);

  // Forgets the pooled markers; the entries stay.
  static void ClearCache();

  static inline auto& MapUnitItemCache = *new std::deque<std::shared_ptr<MapItem>>;
  static inline auto& MiniMapUnitItemCache = *new Pool;
  static inline auto& BigMapUnitItemCache = *new Pool;
  static inline auto& BigMapSignItemCache = *new Pool;
  static inline auto& CompassSignItemCache = *new Pool;
  static inline auto& PreSignItemCache = *new Pool;

 private:
  static Handle<MapItemComponentBase> GetPoolComponent(E_MapItemType type, SceneObject* templ,
                                                       const TypeInfo& component);
};

}  // namespace qx
