#pragma once

#include <string>

namespace qx {

// The settings screen's way to the graphics settings, by their numbers. Every change is reported. Levels
// are counted from 1 here; switches are 1 or 0.
class SystemSettingHelper {
 public:
  static constexpr const char* ChangeQuality = "ChangeQuality";
  static constexpr unsigned SystemSettingSwitchOn = 1, SystemSettingSwitchOff = 0;

  static void UpdateQualitySetting(unsigned setting_type, unsigned value);
  // 0 for a number that is no setting of the screen.
  static unsigned GetQualitySettingValue(unsigned setting_type);
  // The game's version and the code's, joined by "_".
  static std::string GetCurrentGameVersion();
  // Off, only one finger at a time is seen.
  static void EnableMultiTouch(bool isEnable);
};

}  // namespace qx
