#pragma once

#include <string>

#include "engine/device/bridge.h"

namespace qx {

// The phone that the host pretends to be, as the device settings describe it.
class Phone {
 public:
  // The bridge class that takes "SetEventCallback".
  static constexpr std::string_view kActivityClass = "com.QXGame.PlayerActivity";
  // The one that grants permissions and knows the free storage.
  static constexpr std::string_view kPermissionClass = "PermissionHelper";

  static bool IsAndroid();
  static std::string OperatingSystem();
  static std::string SystemLanguageName();
  // As the platform numbers languages; 0 for one that it does not know.
  static int SystemLanguage();
  // In the user's browser, if there is a window. Only web addresses are opened.
  static void OpenUrl(const std::string& url);

  // Defines stand-ins for the bridge classes of the account, data and marketing SDKs, the permissions, the
  // photo picker and the device information. They answer as the real ones would, in the texts that the phone
  // sends, and note each analytics call in "analytics.jsonl" in the data folder, which they keep to a few
  // megabytes.
  static void InstallStandIns();
  // The account service ends the player's sign-in of its own accord, as it does when his account signs in
  // on another phone. The client hears of it in the next frame, once it has asked for callbacks.
  static void Kick(std::string reason);
};

}  // namespace qx
