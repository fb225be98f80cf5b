/*
 * Answers questions about the app and device through one lazily made AndroidSDKInfo; language,
 * system and device id come from Phone and GamePointManager instead.
 */
#include "sdk/sdk_info.h"

#include "engine/base/crypto.h"
#include "engine/base/text.h"
#include "engine/device/phone.h"
#include "sdk/analytics/game_point_manager.h"

namespace qx {

const SDKInfoBase& SDKInfoManager::SDKInfo() {
  static const SDKInfoBase& sdkInfo = *new AndroidSDKInfo;
  return sdkInfo;
}

std::string SDKInfoManager::GetSystemLanguage() { return std::to_string(Phone::SystemLanguage()); }
std::string SDKInfoManager::GetDeviceInfo() { return GamePointManager::GetPVNDeviceId(); }
std::string SDKInfoManager::GetDeviceOS() { return Phone::OperatingSystem(); }

std::string SDKInfoManager::GetMCCCode() {
  const int country = GetMobileMCC(), network = GetMobileMNC();
  if (country == 0 && network == 0) return {};
  const std::string guid = NewGuid();
  const std::vector<std::string_view> groups = Split(guid, '-');
  // With a last byte of 0a the offset is 10, so codes 460 and 1 become 470 and 11.
  const int offset = FromHex(groups[4]).back();
  return fmt::format("{}-{}-{}-{}-{}", groups[0], country + offset, network + offset, groups[3], groups[4]);
}

}  // namespace qx
