/*
 * Device settings live in one process-wide text map, and reachability, orientation and the safe
 * area are worked out from it at each call. Setting copies a value out, while SettingView points
 * into the map. Screen adds its own size, so a resize or a changed setting shows at the next
 * question.
 */
#include "engine/device/device.h"

#include "engine/base/ordered_map.h"

namespace qx {
namespace {

TextMap<std::string>& Settings() {
  // Allocated once and never destroyed, so that code running during static destruction can still
  // read settings.
  static auto& settings = *new TextMap<std::string>;
  return settings;
}

}  // namespace

void Device::Set(std::string_view key, std::string value) { Settings()[std::string(key)] = std::move(value); }

bool Device::Unset(std::string_view key) { return Settings().erase(std::string(key)) > 0; }

std::string Device::Setting(std::string_view key, std::string_view fallback) {
  const std::string* value = FindValue(Settings(), key);
  return value ? *value : std::string(fallback);
}

std::string_view Device::SettingView(std::string_view key) {
  const std::string* value = FindValue(Settings(), key);
  return value ? std::string_view(*value) : std::string_view();
}

Reachability Device::GetReachability() {
  const std::string setting = Setting("reachability");
  // An unset or unknown text counts as the local network.
  return setting == "none"      ? Reachability::NotReachable
         : setting == "carrier" ? Reachability::Carrier
                                : Reachability::LocalNetwork;
}

ScreenOrientation Screen::Orientation() {
  if (height_ > width_) return ScreenOrientation::Portrait;
  return Device::Setting("landscape") == "right" ? ScreenOrientation::LandscapeRight
                                                 : ScreenOrientation::LandscapeLeft;
}

Rect Screen::SafeArea() {
  const Vector2 size(width_, height_);
  const float notch = Clamp(Device::NumberSetting("notch", 0.0f), 0, std::min(size.x, size.y));
  if (Orientation() == ScreenOrientation::Portrait) return {0, 0, size.x, size.y - notch};
  // With a notch of 80, a 1280 by 720 screen in landscape-left gives x 80 and width 1200.
  return {Orientation() == ScreenOrientation::LandscapeLeft ? notch : 0, 0, size.x - notch, size.y};
}

}  // namespace qx
