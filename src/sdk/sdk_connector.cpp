/*
 * Opens the phone-side object of an account SDK by the class name a subclass gives and asks it to
 * log in; failing to open it is logged, not thrown.
 */
#include "sdk/sdk_connector.h"

#include "engine/base/log.h"
#include "engine/device/phone.h"

namespace qx {

void SDKConnectorBase::OpenUrl(const std::string& url) { Phone::OpenUrl(url); }

void AndroidSDKConnector::Init(std::shared_ptr<ISDKLog> sdkLog) {
  log_.SDKLog = std::move(sdkLog);
  try {
    SDKJavaObj = BridgeClass::Open(PackageName());
  } catch (const std::exception& error) {
    log_.Error("{}", error.what());
  }
}

void AndroidSDKConnector::Login() {
  Log::Info("SdkConnector调用登录");
  SDKJavaObj.Call("Login");
}

}  // namespace qx
