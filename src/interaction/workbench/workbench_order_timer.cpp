/*
 * Counts crafting orders down against the real clock rather than by adding up frame times. AddData
 * creates or restarts a model, and Update asks each model to refresh its widgets and drops those
 * that report their time is up. Because the time left is worked out from the moment of Init,
 * switching updates off only freezes the display: the orders go on running, and expired ones stay
 * in the list until updates are on again.
 */
#include "interaction/workbench/workbench_order_timer.h"

#include "engine/base/time.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

// Writes `value` into `text` if it differs from what was written last.
void Show(const Handle<UiText>& text, std::optional<NoGCString>& format, int value, int& last) {
  if (!text || value == last) return;
  last = value;
  // Two digits are a minimum for the fallback format: 7 becomes "07", while 100 hours stay "100".
  text->text = format ? std::string(format->ToString(value, 2)) : fmt::format("{:02}", value);
}

}  // namespace

QX_TYPE(WorkbenchOrderTimer, Component) {}

void WorkbenchOrderProgressModel::Init(std::string orderID, float surplus_time, float totalTime,
                                       Handle<UiImage> progress, Handle<UiText> timeHour,
                                       Handle<UiText> timeMin, Handle<UiText> timeSecond) {
  ID = std::move(orderID);
  mInitTime = Time::Real();
  m_Surplus_time = surplus_time;
  m_TotalTime = totalTime;
  m_Progress = progress;
  m_timeHour = timeHour;
  m_timeMin = timeMin;
  m_timeSecond = timeSecond;
  // No shown value is -1, so the next update writes every field, even if a reused widget still
  // shows an older order's digits.
  mLastHour = mLastMin = mLastSecond = -1;
  if (timeHour) HourTextNoGcStringCompent.emplace();
  if (timeMin) MinTextNoGcStringCompent.emplace();
  if (timeSecond) SecondTextNoGcStringCompent.emplace();
}

bool WorkbenchOrderProgressModel::OnUpdate() {
  // Subtracted as doubles before narrowing, so that a long uptime does not cost precision. An
  // order with 50 of 200 seconds left fills the bar to 0.75.
  const float left = m_Surplus_time - static_cast<float>(Time::Real() - mInitTime);
  if (left <= 0) {
    for (const Handle<UiText>& text : {m_timeHour, m_timeMin, m_timeSecond}) {
      if (text) text->text = "00";
    }
    SetProgress(1);
    return false;
  }
  // An order without a length shows as done rather than dividing by zero.
  SetProgress(m_TotalTime > 0 ? (m_TotalTime - left) / m_TotalTime : 1);
  // The fraction is cut off, so 59.5 seconds show as 59, and during the last second the fields
  // already read zero while the order is still tracked.
  FormattedTimestamp(static_cast<int>(left));
  return true;
}

void WorkbenchOrderProgressModel::SetProgress(float fillAmount) {
  if (m_Progress) m_Progress->fill_amount = fillAmount;
}

void WorkbenchOrderProgressModel::FormattedTimestamp(int Time) {
  // For 3725 seconds this gives 1 hour, 62 - 60 = 2 minutes and 5 seconds.
  const int hours = Time / 3600, minutes = Time / 60 - hours * 60, seconds = Time % 60;
  Show(m_timeHour, HourTextNoGcStringCompent, hours, mLastHour);
  Show(m_timeMin, MinTextNoGcStringCompent, minutes, mLastMin);
  Show(m_timeSecond, SecondTextNoGcStringCompent, seconds, mLastSecond);
}

void WorkbenchOrderTimer::AddData(std::string id, float surplus_time, float totalTime,
                                  Handle<UiImage> progress, Handle<UiText> timeHour, Handle<UiText> timeMin,
                                  Handle<UiText> timeSecond) {
  // An order needs a bar or all three fields. Otherwise the call is ignored, even if its id is
  // already tracked.
  if (!progress && (!timeHour || !timeMin || !timeSecond)) return;
  for (const auto& order : mProgressList) {
    // A widget that neither has is no common widget: orders without a bar are told apart by the rest.
    if (order->ID == id || (progress && order->m_Progress == progress) ||
        (timeHour && order->m_timeHour == timeHour)) {
      // The tracked order takes over the new id as well. Returning at once matters, since `id` has
      // been moved from and must not be compared again.
      return order->Init(std::move(id), surplus_time, totalTime, progress, timeHour, timeMin, timeSecond);
    }
  }
  mProgressList.push_back(std::make_unique<WorkbenchOrderProgressModel>());
  mProgressList.back()->Init(std::move(id), surplus_time, totalTime, progress, timeHour, timeMin, timeSecond);
}

// An unknown id is ignored, so removing an order that has already run out does no harm.
void WorkbenchOrderTimer::Remove(std::string_view id) {
  const auto found = std::ranges::find(mProgressList, id, [](const auto& order) { return order->ID; });
  if (found != mProgressList.end()) mProgressList.erase(found);
}

void WorkbenchOrderTimer::Update() {
  if (!mIsUpdate) return;
  // Runs backwards so that erasing an order shifts only those already updated; going forwards, the
  // one after it would be skipped.
  for (size_t i = mProgressList.size(); i-- > 0;) {
    if (!mProgressList[i]->OnUpdate()) mProgressList.erase(mProgressList.begin() + static_cast<ptrdiff_t>(i));
  }
}

}  // namespace qx
