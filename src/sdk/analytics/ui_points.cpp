/*
 * Turns button operations and panel openings into analytics events. A button hooks its handlers to
 * its object's widget listener while enabled. A panel starts a timer when enabled and reports
 * being shown only once that timer has run. The system IDs and name that label both kinds of event
 * reach a panel's buttons from either side: a button asks upwards when created, and a panel pushes
 * downwards when created. Both kinds fill a shared record by parameter position and hand it to
 * GamePointManager at once.
 */
#include "sdk/analytics/ui_points.h"

#include "core/services/timer_task.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "sdk/analytics/reports.h"
#include "ui/widget_event_listener.h"

namespace qx {
namespace {

// Seconds for which a panel must stay to count as shown.
constexpr float kShownAfter = 0.1f;

// Subtracts in double and narrows only the difference, since a float loses fractions of a second
// once the clock value is large.
float SecondsSince(double timestamp) { return static_cast<float>(Time::Real() - timestamp); }

// The one record that all button points fill and send, and the one of all display points: a click or a
// panel that opens allocates nothing.
EventPointData& ClickPointData() {
  // Allocated once and never deleted, so no destructor runs at exit and a late event can still use
  // it.
  static auto& record = *new EventPointData(ConstructedEvents::ButtonClick());
  return record;
}

EventPointData& PointData() {
  static auto& record = *new EventPointData(ConstructedEvents::SceneObjDisplay());
  return record;
}

}  // namespace

QX_TYPE(GameButtonPoint, Component) {
  type.Field("RecordClick", &GameButtonPoint::RecordClick);
  type.Field("RecordDownUp", &GameButtonPoint::RecordDownUp);
  type.Field("PointButtonID", &GameButtonPoint::PointButtonID);
  type.Field("PointSystemID", &GameButtonPoint::PointSystemID);
  type.Field("PointSystemName", &GameButtonPoint::PointSystemName);
  type.Field("PointSubSystemID", &GameButtonPoint::PointSubSystemID);
}

QX_TYPE(SceneObjDisplayPoint, Component) {
  type.Field("PointSystemID", &SceneObjDisplayPoint::PointSystemID);
  type.Field("PointSystemName", &SceneObjDisplayPoint::PointSystemName);
  type.Field("PointSubSystemID", &SceneObjDisplayPoint::PointSubSystemID);
}

void GameButtonPoint::SetSystemPointInfo(int pointSystemID, std::string pointSystemName,
                                         int pointSubSystemID) {
  PointSystemID = pointSystemID;
  PointSystemName = std::move(pointSystemName);
  PointSubSystemID = pointSubSystemID;
}

void GameButtonPoint::OnCreate() {
  if (PointSystemID >= 0) return;
  if (const auto panel = Object().GetComponentInParent<SceneObjDisplayPoint>()) {
    SetSystemPointInfo(panel->PointSystemID, panel->PointSystemName, panel->PointSubSystemID);
  }
}

void GameButtonPoint::OnEnable() {
  const auto listener = CurrentWidgetEventListener = WidgetEventListener::Get(Object(), true);
  if (listener && RecordDownUp) {
    listener->onDown.Add({this, &GameButtonPoint::OnPointDownCallBack});
    listener->onUp.Add({this, &GameButtonPoint::OnPointUpCallBack});
  }
  if (listener && RecordClick) listener->onClick.Add({this, &GameButtonPoint::OnPointClickCallBack});
}

void GameButtonPoint::OnDisable() {
  if (!CurrentWidgetEventListener) return;
  // Removal ignores RecordClick and RecordDownUp, as either may have changed since OnEnable.
  CurrentWidgetEventListener->onDown.Remove({this, &GameButtonPoint::OnPointDownCallBack});
  CurrentWidgetEventListener->onUp.Remove({this, &GameButtonPoint::OnPointUpCallBack});
  CurrentWidgetEventListener->onClick.Remove({this, &GameButtonPoint::OnPointClickCallBack});
}

void GameButtonPoint::OnPointDownCallBack(Handle<SceneObject>, int, Vector2) {
  DownTimestamp = Time::Real();
  Report(GameButtonOperationType::PointDown, 0);
}

void GameButtonPoint::OnPointUpCallBack(Handle<SceneObject>, int, Vector2) {
  Report(GameButtonOperationType::PointUp, SecondsSince(DownTimestamp));
}

void GameButtonPoint::OnPointClickCallBack(Handle<SceneObject>, int, Vector2) {
  Report(GameButtonOperationType::Click, 0);
}

void GameButtonPoint::Report(GameButtonOperationType operation, float duration) const {
  EventPointData& record = ClickPointData();
  // Every slot is written on every call, because the record still holds the previous button's
  // values. Skipping one would send a stale value.
  record.SetValue(0, PointSystemID);
  record.SetValue(1, std::string_view(PointSystemName));
  record.SetValue(2, PointSubSystemID);
  record.SetValue(3, PointButtonID);
  record.SetValue(4, static_cast<int>(operation));
  record.SetValue(5, duration);
  GamePointManager::EventPoint(record);
}

void SceneObjDisplayPoint::OnCreate() {
  for (const auto& button : Object().GetComponentsInChildren<GameButtonPoint>())
    button->SetSystemPointInfo(PointSystemID, PointSystemName, PointSubSystemID);
}

void SceneObjDisplayPoint::OnEnable() {
  // Drops a timer left from an earlier opening, so that at most one is pending per panel.
  ClearTimer();
  EnableTimestamp = Time::Real();
  TimeTaskID = TimerTask::NewTimer(kShownAfter, 1, {this, &SceneObjDisplayPoint::OnShown});
}

void SceneObjDisplayPoint::OnShown(int) {
  TimeTaskID = kNoTimer;
  Report(true, 0);
}

void SceneObjDisplayPoint::OnDisable() {
  // OnShown resets the ID, so a pending timer here means the panel closed too early to count.
  // Closed after 0.05 s, it reports nothing and the timer is removed; closed after 3 s, it reports
  // hidden with a stay of 3, counted from OnEnable and not from OnShown.
  if (TimeTaskID == kNoTimer) Report(false, SecondsSince(EnableTimestamp));
  ClearTimer();
}

void SceneObjDisplayPoint::ClearTimer() {
  // The ID is reset before the removal call, so a second ClearTimer does nothing.
  if (TimeTaskID != kNoTimer) TimerTask::RemoveTimer(std::exchange(TimeTaskID, kNoTimer));
}

void SceneObjDisplayPoint::Report(bool shown, float stay_time) const {
  EventPointData& record = PointData();
  record.SetValue(0, PointSystemID);
  record.SetValue(1, std::string_view(PointSystemName));
  record.SetValue(2, PointSubSystemID);
  record.SetValue(3, shown ? 1 : 0);
  record.SetValue(4, stay_time);
  GamePointManager::EventPoint(record);
}

}  // namespace qx
