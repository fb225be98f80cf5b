#pragma once

#include <deque>
#include <map>

#include "engine/base/handle.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

class MapController;

// The grid lines of the big map, over the shown picture: those that cross the window (with a margin of 20
// units) exist, pooled, and keep their on-screen thickness while the map zooms. Positions are in the
// picture's own units, from its centre.
class MapLineController : public Component {
 public:
  void Init();
  void OnMapSizeChange(SceneObject* obj, int MapIndex);
  void Hide();
  bool CheckPosIsInMap(float value, bool isX) const;

  void OnStart() override { Init(); }
  void LateUpdate() override { CalculateMapNeedLine(); }
  void OnDestroy() override;

  std::map<int, Handle<SceneObject>> MapLineXItems, MapLineYItems;  // Horizontal and vertical, by boundary.
  Handle<SceneObject> MapLineItem;  // Its child 0 holds the line's image, upright.
  Handle<SceneObject> MapLineParent;
  Handle<MapController> MapControllerCompment;
  std::deque<Handle<SceneObject>> CacheMapLineItems;
  int MapLineCount = 8;
  Handle<SceneObject> CurrentMapObj;
  Rect CurrentMapRect;
  int CurrentMapIndex = 0;
  bool mInit = false;

 private:
  void CalculateMapNeedLine();
  void SetMapItemState(std::map<int, Handle<SceneObject>>& dic, int index, bool isShow, const Vector2& pos,
                       bool isX);
  float PictureScaleX() const;
};

}  // namespace qx
