#pragma once

#include <deque>
#include <map>

#include "engine/base/handle.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

class MapController;
class UiGroup;
class UiGroup;

// The grid lines of the big map, over the shown picture: those that cross the window (with a margin of 20
// units) exist, pooled, and keep their on-screen thickness while the map zooms. Positions are in the
// picture's own units, from its centre.
class MapLineController : public Component {
 public:
  void Init();
  virtual void OnMapSizeChange(SceneObject* obj, int MapIndex);
  virtual void Hide();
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

 protected:
  // What the fading kind does differently.
  virtual void OnInit();
  virtual void Reparent(SceneObject& obj);
  virtual void SizeLine(SceneObject& line);
  void CalculateMapNeedLine();
  void RescaleLines();

 private:
  void SetMapItemState(std::map<int, Handle<SceneObject>>& dic, int index, bool isShow, const Vector2& pos,
                       bool isX);
  float PictureScaleX() const;
};

// The same lines, faded in and out, laid only while shown. Nothing drives it but its own picture.
class MapSecondLineController : public MapLineController {
 public:
  void OnMapSizeChange(SceneObject* obj, int index) override;
  void Show();
  void Hide() override;
  void LateUpdate() override {
    if (IsShow) CalculateMapNeedLine();
  }

  float AnimationDurTime = 1;
  Handle<UiGroup> CanvasGroupCompent;
  bool IsShow = true;

 protected:
  void OnInit() override;
  void Reparent(SceneObject& obj) override;
  void SizeLine(SceneObject&) override {}

 private:
  void Fade(float to);
};

}  // namespace qx
