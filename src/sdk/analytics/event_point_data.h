#pragma once

#include "engine/base/ordered_map.h"
#include "sdk/analytics/event_catalogue.h"
#include "sdk/sdk_callbacks.h"

namespace qx {

// A parameter's value: a text, none, or a number as the service wants it written.
struct EventValue : OptionalText {
  using OptionalText::optional;
  EventValue(OptionalText text) : OptionalText(std::move(text)) {}
  EventValue(int number) : OptionalText(std::to_string(number)) {}
  EventValue(uint32_t number) : OptionalText(std::to_string(number)) {}
  EventValue(float number);
};

// One analytics event of the catalogue.
class EventPointData {
 public:
  using ParameterMap = OrderedMap<std::string, OptionalText>;

  // The values are in the catalogue's order; those left out at the end are none.
  explicit EventPointData(EventClass event_class, std::vector<EventValue> values = {})
      : class_(event_class), values_(std::move(values)) {}

  EventClass Class() const { return class_; }
  int EventID() const;
  OptionalText EventName() const;
  // The game's own events are custom ones, and those of the SDK framework normal.
  bool IsCustom() const;
  // The value of its first parameter, which for some events is their outcome.
  OptionalText FirstValue() const { return values_.empty() ? std::nullopt : OptionalText(values_.front()); }

  // Refills a value in place, for a record that is sent again and again.
  void SetValue(size_t index, std::optional<std::string_view> value) {
    if (values_.size() <= index) values_.resize(index + 1);
    EventValue& held = values_[index];
    if (!value)
      held.reset();
    else if (held)
      held->assign(*value);
    else
      held.emplace(*value);
  }

  // The same, with a number written as EventValue writes it, allocating nothing once the value has room.
  void SetValue(size_t index, int number);
  void SetValue(size_t index, float number);

  void AppendParameter(const std::string& name, OptionalText value) {
    AppendParameterMap.try_emplace(name, std::move(value));
  }
  // The common header, its own parameters, and then the appended ones. The first value under a name stays.
  // All events share the one map, so it is good until the next call.
  ParameterMap& ToMap() const;
  // What ToMap holds, as a JSON object, written over `json`. Allocates nothing once `json` has the room.
  void ToJson(std::string& json) const;

 private:
  // Each parameter of the map in order, once, as (name, text or none).
  template <class Visit>
  void EachParameter(Visit visit) const;

  EventClass class_;
  std::vector<EventValue> values_;
  ParameterMap AppendParameterMap;
};

std::string ToJson(const EventPointData::ParameterMap& map);

}  // namespace qx
