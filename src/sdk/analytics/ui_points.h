#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Components for UI templates, which report without any script's help.
namespace qx {

class WidgetEventListener;

enum class GameButtonOperationType { Click, PointDown, PointUp };

// Reports a control's clicks, and if asked its presses and releases.
class GameButtonPoint : public Component {
 public:
  void SetSystemPointInfo(int pointSystemID, std::string pointSystemName, int pointSubSystemID);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  bool RecordClick = true, RecordDownUp = false;
  int PointButtonID = 0;
  int PointSystemID = -1;  // Below 0, it is taken from the display point above.
  std::string PointSystemName;
  int PointSubSystemID = -1;

 private:
  void OnPointDownCallBack(Handle<SceneObject>, int, Vector2);
  void OnPointUpCallBack(Handle<SceneObject>, int, Vector2);
  void OnPointClickCallBack(Handle<SceneObject>, int, Vector2);
  void Report(GameButtonOperationType operation, float duration) const;

  Handle<WidgetEventListener> CurrentWidgetEventListener;
  double DownTimestamp = 0;
};

// Reports that a panel was shown, and when it closes for how long. One that only flashes up is not reported.
class SceneObjDisplayPoint : public Component {
 public:
  void ClearTimer();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  int PointSystemID = 0;
  std::string PointSystemName;
  int PointSubSystemID = 0;

 private:
  static constexpr int kNoTimer = -1;
  void OnShown(int timer_id);
  void Report(bool shown, float stay_time) const;

  int TimeTaskID = kNoTimer;
  double EnableTimestamp = 0;
};

}  // namespace qx
