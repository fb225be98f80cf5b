#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class SignVisualComponent;

// One sign that the scripts report, in server coordinates.
struct SignVisualData {
  std::string SignGuid;
  int SignType = 0;
  Vector3 SignPos;
  float FuzzyValue = 10;  // Metres within which it matches a visual.
};

// Switches the visuals of world objects by the signs that the scripts report. Bonfires (101) follow
// proximity: with no sign every visual is on, and a sign turns on those of its type near it and off the rest.
// Ladders (102) follow presence: on while any sign of the type is reported.
class SignVisualManager {
 public:
  enum class SignVisualType { Bonfire = 101, Ladder = 102 };

  static SignVisualManager& Instance();

  static void AddSignVisual(const std::string& guidStr, int signType, const Vector3& signPos,
                            float fuccyValue);
  static void RemoveSignVisual(const std::string& guidStr);
  static void AddSignVisualByShow(const std::string& guidStr, int signType, const Vector3& signPos,
                                  float fuccyValue);
  static void RemoveSignVisualByShow(const std::string& guidStr);
  void RegisterVisualComponent(SignVisualComponent* visualComponent);
  void UnRegisterVisualComponent(SignVisualComponent* visualComponent);

  std::map<int, std::vector<Handle<SignVisualComponent>>> CurrentSignVisualComponentDic;
  std::vector<SignVisualData> CurrentSignVisualDataList;      // Proximity.
  std::vector<SignVisualData> CurrentShowSignVisualDataList;  // Presence.

 private:
  static bool Near(const SignVisualComponent& component, const SignVisualData& sign);
  void ApplyNear(const SignVisualData& sign);
  static void Upsert(std::vector<SignVisualData>& list, const std::string& guid, int type, const Vector3& pos,
                     float fuzzy);
};

// Marks a world object whose visual follows the signs of one type.
class SignVisualComponent : public Component {
 public:
  void Show(bool show);
  void OnEnable() override { SignVisualManager::Instance().RegisterVisualComponent(this); }
  void OnDisable() override { SignVisualManager::Instance().UnRegisterVisualComponent(this); }

  Handle<SceneObject> VisualSceneObj;
  int TrackPointType = 101;
};

}  // namespace qx
