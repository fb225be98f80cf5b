/*
 * Gives the account manager one interface to whichever SDK connector is in use. The base class
 * answers channel questions with empty text and opens links through the phone, unless a subclass
 * does otherwise. The Android connector forwards its calls to a phone-side object that Init opens,
 * so Init comes before the rest, and a subclass supplies that object's class name and what it does
 * differently.
 */
#pragma once

#include "engine/device/bridge.h"
#include "sdk/sdk_log.h"

namespace qx {

// The client's end of one account SDK.
class SDKConnectorBase {
 public:
  virtual ~SDKConnectorBase() = default;

  virtual void Init(std::shared_ptr<ISDKLog> sdkLog) = 0;
  virtual void Login() = 0;
  virtual void Quit() = 0;
  virtual void Logout() = 0;
  virtual std::string GetChannelCode() const { return {}; }
  virtual std::string GetAppChannelID() const { return {}; }
  virtual std::string GetChannelName() const { return {}; }
  virtual bool IsAgreeProtocol() const = 0;
  virtual void OpenUrl(const std::string& url);

  std::string_view TAG() const { return log_.Tag; }
  // With its namespace, as the log names the current connector.
  std::string_view ClassName() const { return class_name_; }

 protected:
  TaggedLog log_;
  // A view, so it must point at text that outlives the connector, as the string literals below do.
  std::string_view class_name_;
};

// If its class cannot be reached, calls are skipped and answers are empty.
class AndroidSDKConnector : public SDKConnectorBase {
 public:
  AndroidSDKConnector() {
    log_.Tag = "AndroidSDKConnector";
    class_name_ = "qx::AndroidSDKConnector";
  }

  void Init(std::shared_ptr<ISDKLog> sdkLog) override;
  void Login() override;
  void Quit() override { SDKJavaObj.Call("Quit"); }
  void Logout() override { SDKJavaObj.Call("Logout"); }
  std::string GetChannelCode() const override { return SDKJavaObj.CallForText("GetChannelCode"); }
  std::string GetAppChannelID() const override { return SDKJavaObj.CallForText("GetAppChannelID"); }
  // Compares with true exactly, so an empty or other answer counts as not agreed.
  bool IsAgreeProtocol() const override { return SDKJavaObj.Call("IsAgreeProtocol") == Json(true); }

 protected:
  // Read in Init and not in a constructor, where a subclass's override would not yet apply.
  virtual std::string_view PackageName() const { return {}; }

  BridgeObject SDKJavaObj;
};

class ZorvatSDKConnector final : public AndroidSDKConnector {
 public:
  ZorvatSDKConnector() {
    log_.Tag = "ZorvatSDKConnector";
    class_name_ = "qx::ZorvatSDKConnector";
  }
  void OpenUrl(const std::string& url) override { SDKJavaObj.Call("OpenUrl", {url}); }

 private:
  std::string_view PackageName() const override { return "com.QXGame.SDK.ZSDKConnector"; }
};

}  // namespace qx
