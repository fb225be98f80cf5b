#pragma once

#include <optional>

#include "engine/base/json.h"

// What the phone's SDKs send. In their JSON an enumeration is a text: a member's name, or a number. What is
// missing or does not parse reads as None.
namespace qx {

using OptionalText = std::optional<std::string>;

enum class ManagerType { SDK, Data, SDKInfo };
enum class GameSDKType { None, Zorvat };
enum class GamePointSDKType { None, PVN, Zorvat, Market };
enum class SDKDataReturnType { None, CreateInstance, SDKInitSuccess, SDKInitError, LowMemory };

// clang-format off
#define QX_SDK_RETURN_TYPES(X)      \
  X(None)                           \
  X(CreateInstance)                 \
  X(SDKInitSuccess)                 \
  X(SDKInitError)                   \
  X(StartSDKLogin)                  \
  X(SDKLoginSuccess)                \
  X(SDKLoginError)                  \
  X(SDKLoginCancel)                 \
  X(SDKSwitchAccountSuccess)        \
  X(SDKSwitchAccountError)          \
  X(SDKSwitchAccountCancel)         \
  X(SDKLogoutSuccess)               \
  X(SDKLogoutError)                 \
  X(SDKExitSuccess)                 \
  X(SDKExitError)                   \
  X(SDKKickSuccess)                 \
  X(SDKKickError)                   \
  X(SDKAgreeFinished)               \
  X(SDKGameVoiceOpen)               \
  X(SDKGameVoiceClose)              \
  X(SDKIdentityVerificationSuccess) \
  X(SDKIdentityVerificationError)
// clang-format on

#define QX_ENUMERATOR(Name) Name,
enum class SDKReturnType : uint8_t { QX_SDK_RETURN_TYPES(QX_ENUMERATOR) };
#undef QX_ENUMERATOR

// A member's name; for a number that names none, the number or else nothing.
template <class Enum>
std::string MemberName(Enum value, bool number_if_unnamed = true);

std::optional<ManagerType> ManagerTypeOf(const Json& callback);

struct GameSDKReturnInfo {
  explicit GameSDKReturnInfo(const Json& dic = {});
  std::string ToString() const;

  qx::GameSDKType GameSDKType;
  qx::SDKReturnType SDKReturnType;
  OptionalText Content;
};

struct DataSDKReturnInfo {
  explicit DataSDKReturnInfo(const Json& dic = {});
  std::string ToString() const;

  SDKDataReturnType ReturnType;
  GamePointSDKType SDKType;
  OptionalText Content;
};

struct LoginInfo {
  explicit LoginInfo(const Json& dic);

  OptionalText Token, UId;
};

// Null unless the text is a JSON object.
Json ParseObject(std::string_view text);
// A callback or its content as it may be logged: log lines reach the analytics service, and a login token
// must not.
std::string WithoutToken(std::string_view text);

}  // namespace qx
