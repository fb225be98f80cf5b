#pragma once

#include <optional>
#include <string>

namespace qx {

// Gameplay constants that scripts may change.
struct GlobalConfig {
  static inline float Gravity = 20;
  static inline float StandWalkScatterCoefficient = 1, StandQuickRunScatterCoefficient = 1;
  static inline float JumpScatterCoefficient = 1;
  static inline float SquatWalkScatterCoefficient = 1, SquatIdleScatterCoefficient = 1;
  // World units keep themselves on the ground only this close to the local player.
  static inline float EnabledWorldUnitAutoGroundDistance = 40;
};

// What the scripts' login flow has learned, kept where it outlasts a reset of the script kernel.
class LoginModel {
 public:
  using Text = std::optional<std::string>;
  static Text GetLoginData() { return LoginData; }
  static void SetLoginData(Text data) { LoginData = std::move(data); }
  static Text GetServerData() { return ServerData; }
  static void SetServerData(Text data) { ServerData = std::move(data); }
  static int GetCurrentServerId() { return CurrentServerId; }
  static void SetCurrentServerId(int id) { CurrentServerId = id; }
  static bool GetReconnectState() { return ReconnectState; }
  static void SetReconnectState(bool state) { ReconnectState = state; }
  // The server list stays.
  static void Clear() {
    LoginData.reset();
    CurrentServerId = 0;
    ReconnectState = false;
  }

  static inline Text LoginData, ServerData;
  static inline int CurrentServerId = 0;
  static inline bool ReconnectState = false;
};

}  // namespace qx
