#include "engine/device/device.h"

#include "engine/base/ordered_map.h"

namespace qx {
namespace {

TextMap<std::string>& Settings() {
  static auto& settings = *new TextMap<std::string>;
  return settings;
}

}  // namespace

void Device::Set(std::string_view key, std::string value) { Settings()[std::string(key)] = std::move(value); }

std::string Device::Setting(std::string_view key, std::string_view fallback) {
  const std::string* value = FindValue(Settings(), key);
  return value ? *value : std::string(fallback);
}

Reachability Device::GetReachability() {
  const std::string setting = Setting("reachability");
  return setting == "none"      ? Reachability::NotReachable
         : setting == "carrier" ? Reachability::Carrier
                                : Reachability::LocalNetwork;
}

}  // namespace qx
