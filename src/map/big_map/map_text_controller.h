#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

class BigMapView;
class MapController;
class UiGroup;
class UiImage;
class UiRect;
class UiText;

// One ruler label: one or two glyph images.
struct MapTextData {
  explicit MapTextData(SceneObject& obj);
  void SetScale(float scale);
  void SetLocalPos(const Vector3& pos);
  void SetActive(bool active);
  void SetImageLocalPos(const Vector3& pos);
  void SetImage(const std::string& path, bool isAutoSize);
  void SetImage2(const std::string& path, bool isAutoSize);
  void SetActiveImage2(bool active);

  Handle<SceneObject> Obj;
  Handle<UiImage> MyImage, MyImage1;
  Handle<UiRect> ImageRectTransform;
};

// The letters of the rows along the window's left side and the numbers of the columns along its bottom, on
// the big map's shown picture.
class MapTextController : public Component {
 public:
  void OnMapSizeChange(SceneObject* obj, int MapIndex);
  void Hide();
  // Where the label of row or column `index` stands, in the picture's own units.
  Vector2 LabelPosition(int index, bool letter) const;

  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

  std::map<int, std::shared_ptr<MapTextData>> MapTextXItems, MapTextYItems;
  Handle<SceneObject> MapTextItem;
  std::deque<std::shared_ptr<MapTextData>> CacheMapTextItems;
  int MapLineCount = 8;
  Handle<SceneObject> CurrentMapObj;
  Handle<SceneObject> MapTextParent;
  Rect CurrentMapRect;
  Handle<MapController> MapControllerCompment;
  float TextSize = 40;
  int CurrentMapIndex = 0;

 private:
  void Place(std::map<int, std::shared_ptr<MapTextData>>& labels, int index, const Vector2& position,
             bool letter);
};

// One box label: the row letter and the column number.
struct MapSecondText {
  explicit MapSecondText(SceneObject& obj);
  void SetActive(bool active);

  Handle<SceneObject> Obj;
  Handle<UiText> Text1, Text2;
};

// The name of each visible cell of the big map's grid, near the top left of the part of it that shows.
class MapSecondTextController : public Component {
 public:
  void Show();
  void Hide();
  void OnMapSizeChange(SceneObject* obj, int curMapIndex);
  float GetRealScale(float scale) const;
  Vector2 LabelPosition(int x, int y) const;

  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

  float AnimationDurTime = 1;
  std::map<int, std::shared_ptr<MapSecondText>> MapTextItems;  // By column × 100 + row.
  std::vector<int> TempRemoveTextItemKey;
  Handle<SceneObject> MapTextItem;
  std::deque<std::shared_ptr<MapSecondText>> CacheMapTextItems;
  int MapLineCount = 8;
  Handle<SceneObject> CurrentMapObj;
  int CurMapIndex = 1;
  Handle<SceneObject> MapTextParent;
  Handle<UiGroup> CanvasGroupCompent;
  Rect CurrentMapRect;
  Handle<BigMapView> BigMapViewCompent;
  float TextSize = 40;
  bool IsShow = false;

 private:
  void Init();
  void CalculateMapNum();
  void Fade(float to);

  bool started_ = false;
};

}  // namespace qx
