#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class MapIconController;
class MapInfo;
class UiImage;

// One tile of a map picture: an image whose sprite is loaded while the tile lies near the window.
class MapIconItem {
 public:
  void Init(int mapIndex, Handle<SceneObject> mapItem, Handle<SceneObject> allMapParent,
            Handle<MapIconController> controller, bool isBigMap, Handle<MapInfo> info);
  void CalculateMapIndex(float mapIconSize, float oneMapSize, int xMapIndex, int yMapIndex, int itemIndeX,
                         int itemIndeY, const std::string& path, int currentMapIndex);
  void LoadSprite();
  void UnLoadSprite();
  // Hands it over for recycling and gives true when it lies out of range of a window with that centre.
  bool CalculateMapCenterDistance(const Vector2& centerPos);
  static void SetIconAlpha(UiImage* img, float a);
  // Held by its controller under its key, rather than free or gone.
  bool IsLive() const;
  int GetMapIndex() const { return MapIndex; }
  Handle<SceneObject> GetMapItem() const { return MapItem; }

  float OneMapSize = 0, MapIconSize = 0;
  Handle<SceneObject> MapItem, AllMapParent;
  std::string SpritePath;
  Handle<MapIconController> MapIconControllerCompent;
  int MapIndex = 0;
  bool IsBigMap = false;
  Handle<MapInfo> mMapInfo;
  int MapXIndex = 0, MapYIndex = 0;  // Column from the left and row from the bottom, from 1.
  int CurrentMapIndex = 0;

 private:
  UiImage* Image() const;
};

// Which tile sprites the big map and the minimap show, so that one shown by both stays loaded.
struct MapResourceController {
  static bool IsCashSprite(const std::string& spritePath, bool isBigMap);
  static void LoadMap(const std::string& spritePath, bool isBigMap);
  static void UnLoadMap(const std::string& spritePath, bool isBigMap);

  static inline auto& BigMapUseSprites = *new std::vector<std::string>;
  static inline auto& MiniMapUseSprites = *new std::vector<std::string>;
};

// The live tiles of one map picture (the minimap, or a layer of the big map), around its window. The
// picture root's local position is the pan, and its scale the zoom.
class MapIconController : public Component {
 public:
  void SetMapShow(bool isShow);
  float GetMapIconWidth() const;
  float GetMapIconHeight() const;
  float GetOneMapWidth() const;
  float GetOneMapHeight() const;
  float GetMapScale() const;
  std::vector<int> GetLoadMapKeys() const;
  // In world metres.
  Vector2 CalculateMaskMapCenterPos() const;
  bool CalculateIsOutDic(const Vector2& itemPos, const Vector2& centerPos) const;
  void RecycleMapItem(const MapIconItem& item);
  void CalculateMapNum(bool isDelayLoad);
  MapInfo& Info();

  void OnStart() override { CalculateMapNum(true); }
  void Update() override;
  void OnDestroy() override;

  Handle<SceneObject> AllMapParent;
  Handle<SceneObject> AllMapParntTransform;  // The tiles' parent, shown and hidden as a whole.
  Handle<SceneObject> MapItemTemplate;       // Its child 0 holds the image.
  bool IsBigMap = false;
  std::string LoadMapPath = "Scenes/GameWorld/Gamemap/Assets/UIMap/Map/Map_{0:02}_{1:02}";
  bool IsChangeMap = false;
  int CurrentMapIndex = 1;
  std::deque<std::shared_ptr<MapIconItem>> mapIconItems;  // Waiting for their sprites.
  Handle<MapInfo> _MapInfo;
  int NeedMapNum = 0, NeedMapX = 0, NeedMapY = 0;
  int LoadSpriteNum = 0;
  std::deque<std::shared_ptr<MapIconItem>> CacheMapItemList;
  std::map<int, std::shared_ptr<MapIconItem>> MapsDic;
  std::vector<int> TempRemoveMapItemKey;
  float TestIntervalLoadTime = 0.1f, CurTime = 0;
  float IntervalUpdateLoadTime = 1, IntervalCurTime = 0;

 private:
  void CalculateAllNeedMapPos(bool isDelayLoad);
};

}  // namespace qx
