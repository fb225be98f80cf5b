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

const Definition& DefinitionOf(EventClass event_class) {
#define QX_DEFINITION(Class, kind, id, name, ...) {kind, static_cast<int>(id), name, {__VA_ARGS__}},
  static const auto& definitions = *new std::vector<Definition>{QX_ANALYTICS_EVENTS(QX_DEFINITION)};
  return definitions[static_cast<size_t>(event_class)];
}

void AddCommonValue(const EventPointData& event, EventPointData::ParameterMap& map) {
  const RoleInfo& role = RoleInfo::GetCurrentRoleInfo();
  map["event_id"] = EventValue(event.EventID());
  map["event_name"] = event.EventName();
  map["role_id"] = role.RoleID;
  map["server_id"] = EventValue(role.ServerID);
  map["user_id"] = SDKConnectorManager::GetCurrentUserId();
  map["role_Key"] = role.RoleID;
  map["time_stamp"] = std::to_string(Time::UnixMilliseconds() / 1000);
  if (const auto game = GameManager::Manager()) map["fps"] = EventValue(game->GetCurrentGameFPS());
  map["server_line"] = EventValue(role.ServerLine);
  if (role.TileIndexIsValid) map["tile_index"] = fmt::format("{},{}", role.TileIndex.x, role.TileIndex.y);
  if (role.PositionIsValid) {
    map["position"] = fmt::format("{},{},{}", *EventValue(role.Position.x), *EventValue(role.Position.y),
                                  *EventValue(role.Position.z));
  }
  map["fight_state"] = BoolText(LocalCharacterFightStateManager::GetFightState());
}

// What some events tell of the moment at which they are sent rather than made.
void AddFillTimeValues(EventClass event_class, EventPointData::ParameterMap& map) {
  if (event_class == EventClass::ReconnectFrameOperationEvent)
    map.try_emplace("network_state", EventValue(static_cast<int>(Device::GetReachability())));
}

}  // namespace

EventValue::EventValue(float number)
    : OptionalText(std::isfinite(number) ? fmt::format("{:.7G}", number) : FloatText(number)) {}

int EventPointData::EventID() const { return DefinitionOf(class_).id; }
bool EventPointData::IsCustom() const { return DefinitionOf(class_).kind == Custom; }

OptionalText EventPointData::EventName() const {
  const char* name = DefinitionOf(class_).name;
  return name ? OptionalText(name) : std::nullopt;
}

EventPointData::ParameterMap& EventPointData::ToMap() const {
  static auto& map = *new ParameterMap;
  map.clear();
  AddCommonValue(*this, map);
  const std::vector<const char*>& names = DefinitionOf(class_).parameters;
  for (size_t i = 0; i < names.size(); ++i)
    map.try_emplace(names[i], i < values_.size() ? OptionalText(values_[i]) : std::nullopt);
  for (const auto& [name, value] : AppendParameterMap) map.try_emplace(name, value);
  AddFillTimeValues(class_, map);
  return map;
}

std::string ToJson(const EventPointData::ParameterMap& map) {
  Json::Object members;
  for (const auto& [name, value] : map) members.emplace_back(name, value ? Json(*value) : Json());
  return Json(std::move(members)).Dump();
}

}  // namespace qx
