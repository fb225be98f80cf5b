#pragma once

#include "engine/device/bridge.h"
#include "sdk/analytics/event_point_data.h"
#include "sdk/sdk_log.h"

namespace qx {

// Passes events on to one of the phone's data SDKs: it decides which, and in what form. If its class cannot
// be reached, it drops them, and its answers are empty.
class PointProxyBase : public Tracked {
 public:
  // Starts the SDK too, if the user has agreed already. A failure is logged.
  bool Init(std::shared_ptr<ISDKLog> sdkLog, bool isAgree);
  virtual void SDKInit() {}
  virtual void SDKInitSuccess() {}
  virtual void SDKInitError(const OptionalText& error) { log_.Error("{}", error.value_or("")); }

  void Upload(const EventPointData& event) { event.IsCustom() ? CustomEvent(event) : NormalEvent(event); }
  virtual void UploadEvent(const std::string& json, const std::string& eventName) = 0;

 protected:
  PointProxyBase(std::string_view tag, std::string_view classPath) : log_{tag}, ClassPath(classPath) {}
  virtual void NormalEvent(const EventPointData&) {}
  virtual void CustomEvent(const EventPointData&) {}

  TaggedLog log_;
  std::string_view ClassPath;
  BridgeObject NativeInstance;
};

// The data SDK, which gets every event.
class PVNPointProxy final : public PointProxyBase {
 public:
  PVNPointProxy();

  void SDKInit() override;
  void SDKInitSuccess() override;
  void SDKInitError(const OptionalText&) override { log_.Error("PVN初始化失败"); }
  void UploadEvent(const std::string& json, const std::string&) override;
  void UpdateAdsJson(const OptionalText& token, const OptionalText& uid);

  std::string GetServerBeanValue() const { return NativeInstance.CallForText("GetServerBeanValue"); }
  std::string GetAdsJson() const { return NativeInstance.CallForText("GetAdJson"); }
  std::string GetDeviceId() const { return NativeInstance.CallForText("GetDeviceId"); }

 private:
  // It gets every event, so its text and the call's arguments are kept from one to the next.
  void NormalEvent(const EventPointData& event) override;
  void CustomEvent(const EventPointData& event) override { NormalEvent(event); }
};

// The account SDK, which gets the three reports about the role.
class ZorvatPointProxy final : public PointProxyBase {
 public:
  ZorvatPointProxy() : PointProxyBase("ZorvatPointProxy", "com.QXGame.SDK.ZSDKConnector") {}
  void UploadEvent(const std::string&, const std::string&) override {}

 private:
  void NormalEvent(const EventPointData& event) override;
};

// The marketing SDK, which gets a few milestones under names of its own.
class MarketPointProxy final : public PointProxyBase {
 public:
  MarketPointProxy() : PointProxyBase("PointProxyBase", "com.QXGame.SDK.Market.MarketConnector") {}
  void UploadEvent(const std::string& json, const std::string& eventName) override {
    SendUnifiedEvent(eventName, json);
  }

  using Text = const std::string&;
  void SendUnifiedEvent(Text eventName, Text json) { NativeDataReport("sendUnifiedEvent", eventName, json); }
  void SendAttributionEvent(Text eventName, Text json) {
    NativeDataReport("sendAttributionEvent", eventName, json);
  }
  void SendMetricsEvent(Text eventName, Text json) { NativeDataReport("sendMetricsEvent", eventName, json); }
  void SendSocialEvent(Text eventName, Text json) { NativeDataReport("sendSocialEvent", eventName, json); }
  void SendCampaignEvent(Text eventName, Text json) {
    NativeDataReport("sendCampaignEvent", eventName, json);
  }
  void TrackRevenue(Text eventName, Text json) { NativeDataReport("trackRevenue", eventName, json); }
  std::string GetAttributionID() const { return NativeInstance.CallForText("GetAttributionID"); }

 private:
  void NormalEvent(const EventPointData& event) override;
  void NativeDataReport(std::string_view methodName, Text eventName, Text json);
};

}  // namespace qx
