/*
 * Turns events into calls on the phone's SDK classes, with a different selection for each proxy.
 * Upload, in the base class, sorts events into custom and normal ones; each NormalEvent here then
 * filters them, writes them as JSON and calls NativeInstance. Init has to open that instance
 * before any call can reach the SDK.
 */
#include "sdk/analytics/point_proxies.h"

#include "core/log_subsystem.h"
#include "engine/device/phone.h"
#include "sdk/analytics/reports.h"
#include "sdk/sdk_connector_manager.h"

namespace qx {
namespace {

constexpr std::pair<EventClass, std::string_view> kRoleReports[] = {
    {EventClass::EnterGameEvent, "EnterGame"},
    {EventClass::CreateNewRoleEvent, "CreateNewRole"},
    {EventClass::RoleLevelUpEvent, "RoleLevelUp"}};

// A null outcome sends the milestone each time; otherwise the event's first value must equal the
// text.
constexpr struct {
  EventClass event;
  const char* name;
  const char* only_if_outcome;
} kMilestones[] = {
    {EventClass::UpdateGameEvent, "download_complete", "212"},  // The updater's code for its end.
    {EventClass::CreateNewRoleEvent, "create_character", nullptr},
    {EventClass::RoleLoginEvent, "role_login_success", "1"},
    {EventClass::SDKLoginEvent, "sdk_login_success", "1"},
    // These two are custom events, which this proxy does not take, so they are never sent.
    {EventClass::ArenaPlayerLoaded, "enter_worldmap", nullptr},
    {EventClass::RoleRegisterDaysEvent, "login_day", nullptr},
};

}  // namespace

bool PointProxyBase::Init(std::shared_ptr<ISDKLog> sdkLog, bool isAgree) {
  log_.SDKLog = std::move(sdkLog);
  try {
    NativeInstance = BridgeClass::Open(ClassPath);
    log_.Debug("创建了, {}", ClassPath);
    if (isAgree) SDKInit();
    return true;
  } catch (const std::exception& error) {
    // This also covers an exception out of SDKInit: a class that opened but failed to start is let
    // go as well.
    NativeInstance = {};
    log_.Error("{}", error.what());
    return false;
  }
}

PVNPointProxy::PVNPointProxy() : PointProxyBase("PVNPointProxy", "com.QXGame.SDK.PVNSDKConnector") {
  // A successful login makes the SDK refresh the ads JSON that GetAdsJson reads.
  SDKConnectorManager::AddSDKLoginSuccessCallBack({this, &PVNPointProxy::UpdateAdsJson});
}

void PVNPointProxy::SDKInit() {
  if (Phone::IsAndroid()) NativeInstance.Call("Init");
}

void PVNPointProxy::SDKInitSuccess() {
  log_.Debug("PVN初始化成功");
  // The event goes through the manager to all proxies, not just to this one.
  NormalDataReport::OpenGame();
}

void PVNPointProxy::UpdateAdsJson(const OptionalText&, const OptionalText&) {
  log_.Debug("调用了UpdateAdsJson");
  NativeInstance.Call("UpdateAdsJson");
}

void PVNPointProxy::NormalEvent(const EventPointData& event) {
  static auto& json = *new std::string;
  event.ToJson(json);
  // The name is left empty because this proxy's UploadEvent ignores it.
  UploadEvent(json, {});
}

void PVNPointProxy::UploadEvent(const std::string& json, const std::string&) {
  // One argument array is kept and its single text replaced for each call.
  static auto& arguments = *new Json::Array(1);
  arguments[0].SetText(json);
  NativeInstance.Call("RecordAction", arguments);
}

void ZorvatPointProxy::NormalEvent(const EventPointData& event) {
  for (const auto& [event_class, method] : kRoleReports) {
    if (event.Class() == event_class) NativeInstance.Call(method, {ToJson(event.ToMap())});
  }
}

void MarketPointProxy::NormalEvent(const EventPointData& event) {
  for (const auto& [event_class, name, only_if_outcome] : kMilestones) {
    // RoleLoginEvent with first value "1" is sent as role_login_success; with any other value, or
    // none, it is skipped.
    if (event.Class() != event_class || (only_if_outcome && event.FirstValue() != only_if_outcome)) continue;
    EventPointData::ParameterMap& map = event.ToMap();
    // Added after ToMap, because the map is shared by all events and filled anew by each call.
    map["event_name"] = name;
    SendUnifiedEvent(name, ToJson(map));
  }
}

void MarketPointProxy::NativeDataReport(std::string_view methodName, Text eventName, Text json) {
  // An exception stops here, so a failed marketing call does not keep EventPoint from going on to
  // the remaining proxies.
  try {
    NativeInstance.Call(methodName, {eventName, json});
  } catch (const std::exception& error) {
    LogSubsystem::LogError("{}", error.what());
  }
}

}  // namespace qx
