#pragma once

#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/ordered_map.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiImage;
class UiText;

struct CompassAngleBindInfo {
  float Angle = 0;  // Degrees clockwise from north.
  Handle<SceneObject> SceneObj;
};
struct CompassSignInfo : CompassAngleBindInfo {
  std::string Guid;
};
struct TextInfo {
  Handle<UiText> text;
  Handle<SceneObject> obj;
};

// The strip at the top of the screen: a window of the horizon around the camera's heading, with ticks, the
// eight directions and the markers of units and signs. Angles run clockwise from north (+z); x = 0 is the
// strip's middle.
class CompassController : public Component {
 public:
  float CurrentAngle() const;
  static float NormalizeAngle(float angle);
  bool IsVisible(float x) const;

  // A known id only changes its bearing.
  static void AddSignItem(const std::string& guid, float angel, Handle<SceneObject> obj);
  static void RemoveSignItem(const std::string& guid);
  void BindSceneObject(float angle, Handle<SceneObject> obj);
  // Places an object at its bearing, or switches it to `isOutShow` when the strip does not reach it.
  void SetPosition(float CurAngle, float angle, SceneObject* obj, bool isOutShow) const;

  void OnStart() override;
  void Update() override { UpdateScale(); }
  void OnDestroy() override;

  float Padding = 10;   // Units at each end in which ticks and directions hide.
  int ScaleValue = 20;  // Degrees between ticks.
  float FullAngleValue = 290;
  Handle<UiImage> ScaleTemplate;
  Handle<SceneObject> EastObj, EastSouthObj, SouthObj, SouthWestObj, WestObj, WestNorthObj, NorthObj,
      NorthEastObj;
  float CompassWidth = 797;
  std::vector<TextInfo> ScaleTextList;
  std::vector<Handle<SceneObject>> ScaleList;
  std::vector<CompassAngleBindInfo> BindSceneObjectList;
  static inline auto& CompassSignSceneObjectList = *new OrderedMap<std::string, CompassSignInfo>;
  float Angle = 0;         // The heading without a local player.
  float BorderAngle = 90;  // Markers farther round than this are held at it.

 private:
  void UpdateScale();
};

}  // namespace qx
