#pragma once

#include <string_view>

namespace qx {

// The one door through which the phone's side talks to the client.
class NativeManager {
 public:
  // Gives the account and analytics layers their log, and then registers for callbacks. A failure is logged.
  static void Init();
  static void SetEventCallback();
  static void ReceiveSDKCallback(std::string_view msg);
};

}  // namespace qx
