/*
 * Turns an analytics event into named parameters and writes them out. DefinitionOf finds the
 * event's row in the catalogue, and EachParameter joins the common header, the event's own values
 * and the appended ones, handing each to a visitor. ToJson and ToMap are two such visitors, so
 * both give the same content. Numbers are turned into text first, and a missing value becomes
 * null.
 */
#include "sdk/analytics/event_point_data.h"

#include "core/game_manager.h"
#include "core/global_config.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "interaction/local_character_fight_state_manager.h"
#include "sdk/analytics/role_info.h"
#include "sdk/sdk_connector_manager.h"

namespace qx {
namespace {

enum Kind { Normal, Custom };

struct Definition {
  Kind kind;
  int id;
  const char* name;
  std::vector<const char*> parameters;
};

// The vector is allocated on first use and never freed, so the reference stays valid even while
// other statics are destroyed at exit. The cast lets rows use either id enum or a plain 0.
const Definition& DefinitionOf(EventClass event_class) {
#define QX_DEFINITION(Class, kind, id, name, ...) {kind, static_cast<int>(id), name, {__VA_ARGS__}},
  static const auto& definitions = *new std::vector<Definition>{QX_ANALYTICS_EVENTS(QX_DEFINITION)};
  return definitions[static_cast<size_t>(event_class)];
}

using Text = std::optional<std::string_view>;

Text ViewOf(const OptionalText& text) { return text ? Text(*text) : std::nullopt; }

void AppendMember(std::string& json, std::string_view name, Text value) {
  // A length of one means that only the opening brace is there, so the first member gets no comma.
  // The caller must start the string with exactly that brace.
  if (json.size() > 1) json += ',';
  AppendJsonText(json, name);
  json += ':';
  if (value) {
    AppendJsonText(json, *value);
  } else {
    json += "null";
  }
}

}  // namespace

EventValue::EventValue(float number)
    : OptionalText(std::isfinite(number) ? fmt::format("{:.7G}", number) : FloatText(number)) {}

void EventPointData::SetValue(size_t index, int number) {
  // Sixteen characters hold any 32-bit int, as the longest, -2147483648, takes eleven.
  char text[16];
  const auto written = fmt::format_to_n(text, sizeof text, "{}", number);
  SetValue(index, std::string_view(text, written.out));
}

void EventPointData::SetValue(size_t index, float number) {
  if (!std::isfinite(number)) return SetValue(index, std::string_view(FloatText(number)));
  char text[32];
  // Seven significant digits: 0.1f gives 0.1, and 12345678 gives 1.234568E+07.
  const auto written = fmt::format_to_n(text, sizeof text, "{:.7G}", number);
  SetValue(index, std::string_view(text, written.out));
}

int EventPointData::EventID() const { return DefinitionOf(class_).id; }
bool EventPointData::IsCustom() const { return DefinitionOf(class_).kind == Custom; }

OptionalText EventPointData::EventName() const {
  const char* name = DefinitionOf(class_).name;
  return name ? OptionalText(name) : std::nullopt;
}

// The common header, its own parameters, the appended ones, and what is known only when it is sent. Short
// values are made on the stack, since events can come every frame.
template <class Visit>
void EventPointData::EachParameter(Visit visit) const {
  // Kept per thread to reuse its memory between calls. A visitor must not start another
  // EachParameter on the same thread, since that would clear the list in use.
  thread_local std::vector<std::string_view> seen;
  seen.clear();
  const auto offer = [&](std::string_view name, Text value) {
    // The first offer of a name wins, even if its value is null, so an appended parameter cannot
    // replace a header field.
    if (std::ranges::find(seen, name) != seen.end()) return;
    seen.push_back(name);
    visit(name, value);
  };
  const auto number = [&](std::string_view name, const auto& value) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{}", value);
    offer(name, std::string_view(text.data(), text.size()));
  };

  const RoleInfo& role = RoleInfo::GetCurrentRoleInfo();
  number("event_id", EventID());
  const char* name = DefinitionOf(class_).name;
  offer("event_name", name ? Text(name) : std::nullopt);
  offer("role_id", role.RoleID);
  number("server_id", role.ServerID);
  offer("user_id", ViewOf(SDKConnectorManager::GetCurrentUserId()));
  offer("role_Key", role.RoleID);
  number("time_stamp", Time::UnixMilliseconds() / 1000);
  if (const auto game = GameManager::Manager()) number("fps", game->GetCurrentGameFPS());
  number("server_line", role.ServerLine);
  if (role.TileIndexIsValid) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{},{}", role.TileIndex.x, role.TileIndex.y);
    offer("tile_index", std::string_view(text.data(), text.size()));
  }
  if (role.PositionIsValid) {
    fmt::memory_buffer text;
    // EventValue gives coordinates the same format as other floats, so 1.5, 2 and -3 become
    // "1.5,2,-3".
    fmt::format_to(std::back_inserter(text), "{},{},{}", *EventValue(role.Position.x),
                   *EventValue(role.Position.y), *EventValue(role.Position.z));
    offer("position", std::string_view(text.data(), text.size()));
  }
  offer("fight_state", BoolText(LocalCharacterFightStateManager::GetFightState()));

  // The reconnect dialog's flags are there only when they are set, and the network's state follows them.
  const bool is_reconnect_dialog = class_ == EventClass::ReconnectFrameOperationEvent;
  const std::vector<const char*>& names = DefinitionOf(class_).parameters;
  for (size_t i = 0; i < names.size(); ++i) {
    // Fewer values than names may have been set; the names left over count as missing.
    const Text value = i < values_.size() ? ViewOf(values_[i]) : std::nullopt;
    if (value || !is_reconnect_dialog) offer(names[i], value);
  }
  if (is_reconnect_dialog) number("network_state", static_cast<int>(Device::GetReachability()));
  for (const auto& [appended, value] : AppendParameterMap) offer(appended, ViewOf(value));
}

EventPointData::ParameterMap& EventPointData::ToMap() const {
  // One map serves all events, and the next call refills it. Copy whatever has to last longer.
  static auto& map = *new ParameterMap;
  map.clear();
  EachParameter([&](std::string_view name, Text value) {
    // The views may point into stack buffers that end after the visit, so both name and value are
    // copied.
    map.try_emplace(std::string(name), value ? OptionalText(std::string(*value)) : std::nullopt);
  });
  return map;
}

void EventPointData::ToJson(std::string& json) const {
  // Assigning drops any old content but lets the caller's buffer be used again.
  json.assign("{");
  EachParameter([&](std::string_view name, Text value) { AppendMember(json, name, value); });
  json += '}';
}

// Writes a map already collected, in the map's own order and without adding the header.
std::string ToJson(const EventPointData::ParameterMap& map) {
  std::string json = "{";
  for (const auto& [name, value] : map) AppendMember(json, name, ViewOf(value));
  return json + '}';
}

}  // namespace qx
