/*
 * Translates the setting numbers and plain unsigned values of a caller into calls on
 * CustomQualityManager. Settings of one shape share a table of getters and setters, while the game
 * quality and the frame rate are handled before the tables are searched. An update reads the old
 * value through GetQualitySettingValue, reports the change and only then applies it.
 */
#include "render/settings/system_setting_helper.h"

#include "core/game_manager.h"
#include "core/services/game_prefs.h"
#include "engine/input/input.h"
#include "render/settings/custom_quality_manager.h"
#include "sdk/analytics/reports.h"

namespace qx {
namespace {

using Manager = CustomQualityManager;
using Setting = CustomQualitySetting;

// Getter and setter share one name in the manager; the pointer types of these fields pick the
// right overload, so they must match its signatures exactly.
struct SwitchOption {
  Setting setting;
  bool (*get)();
  void (*set)(bool);
};
// Rows are found by their setting, not by position, so their order is free. A setting listed twice
// would only ever use its first row.
const SwitchOption kSwitches[] = {
    {Setting::CustomQuality_HDR, &Manager::HDR, &Manager::HDR},
    {Setting::CustomQuality_TextureHighQuality, &Manager::TextureHighQuality, &Manager::TextureHighQuality},
    {Setting::CustomQuality_Bloom, &Manager::Bloom, &Manager::Bloom},
    {Setting::CustomQuality_SSAO, &Manager::SSAO, &Manager::SSAO},
    {Setting::CustomQuality_MotionBlur, &Manager::MotionBlur, &Manager::MotionBlur},
    {Setting::CustomQuality_VolumeLight, &Manager::VolumeLight, &Manager::VolumeLight},
    {Setting::CustomQuality_AntiAliasting, &Manager::AntiAliasting, &Manager::AntiAliasting},
    {Setting::CustomQuality_ModelHighQuality, &Manager::ModelHighQuality, &Manager::ModelHighQuality},
    {Setting::CustomQuality_VegetationHighQuality, &Manager::VegetationHighQuality,
     &Manager::VegetationHighQuality},
    {Setting::CustomQuality_VegetationWaving, &Manager::VegetationWaving, &Manager::VegetationWaving},
};

struct LevelOption {
  Setting setting;
  int (*get)();
  void (*set)(int);
};
// These levels pass through unshifted in both directions, unlike the game quality, which is moved
// by one.
const LevelOption kLevels[] = {
    {Setting::CustomQuality_RenderScale, &Manager::RenderScale, &Manager::RenderScale},
    {Setting::CustomQuality_ShadowQuality, &Manager::ShadowQuality, &Manager::ShadowQuality},
    {Setting::CustomQuality_RenderQuality, &Manager::RenderQuality, &Manager::RenderQuality},
};

// A linear search; the result points into the static table and stays valid, or is null for a
// number not in it. Callers name Option explicitly because a span parameter cannot be deduced from
// an array.
template <class Option>
const Option* Find(std::span<const Option> options, unsigned setting_type) {
  for (const Option& option : options) {
    if (static_cast<unsigned>(option.setting) == setting_type) return &option;
  }
  return nullptr;
}

}  // namespace

void SystemSettingHelper::UpdateQualitySetting(unsigned setting_type, unsigned value) {
  // Read before any setter runs, or the report would give the new value twice.
  const unsigned previous = GetQualitySettingValue(setting_type);
  // Reported before the number is checked: an unknown one is reported with a previous value of 0
  // and then changes nothing.
  SystemSettingDataReport::UpdateSystemSetting(std::to_string(setting_type), std::to_string(value),
                                               std::to_string(previous));
  if (setting_type == static_cast<unsigned>(Setting::CustomQuality_GameQuality)) {
    // Stored for any value given for the game quality, before the setter decides whether to take
    // it.
    GamePrefs::SetBoolValue(ChangeQuality, true);
    // A level of 0 is none; the setter ignores it.
    return Manager::GameQuality(static_cast<int>(value) - 1);
  }
  // Only 1 means on; 0, 2 or anything else means off. The switches below follow the same rule.
  if (setting_type == static_cast<unsigned>(Setting::CustomQuality_TargetFPS))
    return Manager::FPS_60(value == 1);
  if (const SwitchOption* option = Find<SwitchOption>(kSwitches, setting_type))
    return option->set(value == 1);
  // A value past 3 is ignored by the setter, like a negative one.
  if (const LevelOption* option = Find<LevelOption>(kLevels, setting_type))
    return option->set(value > 3 ? -1 : static_cast<int>(value));
}

unsigned SystemSettingHelper::GetQualitySettingValue(unsigned setting_type) {
  // The inverse of the shift in UpdateQualitySetting: the manager's level 2 reads as 3, and -1
  // reads as 0.
  if (setting_type == static_cast<unsigned>(Setting::CustomQuality_GameQuality))
    return static_cast<unsigned>(Manager::GameQuality() + 1);
  if (setting_type == static_cast<unsigned>(Setting::CustomQuality_TargetFPS))
    return Manager::FPS_60() ? 1 : 0;
  if (const SwitchOption* option = Find<SwitchOption>(kSwitches, setting_type)) return option->get() ? 1 : 0;
  if (const LevelOption* option = Find<LevelOption>(kLevels, setting_type))
    return static_cast<unsigned>(option->get());
  // A switch that is off gives 0 too, so the result alone does not tell an unknown number from it.
  return 0;
}

std::string SystemSettingHelper::GetCurrentGameVersion() {
  return GameManager::GAME_VERSION() + "_" + GameManager::CODE_VERSION();
}

void SystemSettingHelper::EnableMultiTouch(bool isEnable) { Input::MultiTouchEnabled(isEnable); }

}  // namespace qx
