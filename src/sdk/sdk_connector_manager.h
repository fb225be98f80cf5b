#pragma once

#include "engine/base/event.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_log.h"

namespace qx {

// Relays between the scripts, which run the login, and the account SDK.
class SDKConnectorManager {
 public:
  using OnAccount = Callback<void(const OptionalText& token, const OptionalText& userId)>;
  using OnError = Callback<void(const OptionalText& message)>;
  using OnDone = Callback<void()>;

  static void Init(std::shared_ptr<ISDKLog> sdkLog);
  static bool IsEnableSDK() { return true; }

  // Also drops every success handler that was added before.
  static void SetSDKLoginCallBack(OnAccount successCallBack, OnError errorCallBack, OnDone cancelCallBack);
  static void AddSDKLoginSuccessCallBack(OnAccount successCallBack);
  static void SetSwitchAccountCallBack(OnAccount successCallBack, OnError errorCallBack,
                                       OnDone cancelCallBack);
  static void SetSDKLogoutCallBack(OnDone successCallBack, OnError errorCallBack);
  static void SetSDKExitCallBack(OnDone successCallBack, OnError errorCallBack);

  static void Login();
  static void OpenUrlWithSDK(const std::string& url);
  static void OpenUrl(const std::string& url);

  // Empty until the first login, and none after a logout.
  static const OptionalText& GetCurrentUserId();
  static void SetCurrentUserId(OptionalText userId);
  // Empty until the account SDK has announced itself.
  static std::string GetChannelName();
  static std::string GetChannelCode();
  static std::string GetAppChannelID();

  static void DispatchSDKCallBack(const GameSDKReturnInfo& info);
};

}  // namespace qx
