#pragma once

#include "core/util/no_gc_string.h"
#include "engine/scene/component.h"

namespace qx {

class UiImage;
class UiText;

// One crafting order that counts down on a workbench screen: a bar and three fields of hours, minutes and
// seconds. Any of the widgets may be missing.
class WorkbenchOrderProgressModel {
 public:
  void Init(std::string orderID, float surplus_time, float totalTime, Handle<UiImage> progress,
            Handle<UiText> timeHour, Handle<UiText> timeMin, Handle<UiText> timeSecond);
  // False once its time has run out, after showing zero and a full bar.
  bool OnUpdate();
  void SetProgress(float fillAmount);
  // Writes only the fields whose value has changed.
  void FormattedTimestamp(int Time);

  std::string ID;
  double mInitTime = 0;  // Real seconds since start-up at Init.
  float m_Surplus_time = 0, m_TotalTime = 0;
  Handle<UiImage> m_Progress;
  Handle<UiText> m_timeHour, m_timeMin, m_timeSecond;
  std::optional<NoGCString> HourTextNoGcStringCompent, MinTextNoGcStringCompent, SecondTextNoGcStringCompent;
  int mLastHour = -1, mLastMin = -1, mLastSecond = -1;
};

// Counts down the orders that the scripts give it, in real time, and shows them while it is switched on. An
// order is dropped once its time has run out.
class WorkbenchOrderTimer : public Component {
 public:
  void OpenUpdate() { mIsUpdate = true; }
  void CloseUpdate() { mIsUpdate = false; }
  // An order for the widgets, or the id, of one that is tracked restarts that one.
  void AddData(std::string id, float surplus_time, float totalTime, Handle<UiImage> progress,
               Handle<UiText> timeHour, Handle<UiText> timeMin, Handle<UiText> timeSecond);
  void Remove(std::string_view id);

  void Update() override;

  int Count() const { return static_cast<int>(mProgressList.size()); }

  bool mIsUpdate = false;
  std::vector<std::unique_ptr<WorkbenchOrderProgressModel>> mProgressList;
};

}  // namespace qx
