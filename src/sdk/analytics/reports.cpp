#include "sdk/analytics/reports.h"

#include "engine/device/device.h"
#include "engine/graphics/graphics.h"

namespace qx {
namespace {

using enum EventClass;
using Report = NormalDataReport;
using Text = Report::Text;

constexpr int kQualityLevels = 4;

bool isPointGameFirstPage = false, isPointAfterSDKLoginPage = false;

void Send(EventClass event_class, std::vector<EventValue> values = {}) {
  GamePointManager::EventPoint(EventPointData(event_class, std::move(values)));
}

void SendRole(EventClass event_class, Text id, Text name, Text server_id, Text server_name, Text create_time,
              Text level) {
  const OptionalText vip_level, party_name;
  Send(event_class, {id, name, server_id, server_name, level, vip_level, party_name, create_time});
}

}  // namespace

void Report::GameFirstPage() {
  if (!std::exchange(isPointGameFirstPage, true)) Send(GameFirstPageEvent);
}

void Report::AfterSDKLoginPage() {
  if (!std::exchange(isPointAfterSDKLoginPage, true)) Send(AfterSDKLoginPageEvent);
}

void Report::SDKLogin(Text loginState, Text loginError) {
  Send(SDKLoginEvent, {loginState, GamePointManager::GetAdsJson(), loginError});
}

void Report::RoleLogin(Text roleLoginState, Text roleLoginReason,
                       Text /*the service has no column for the scene*/) {
  Send(RoleLoginEvent, {roleLoginState, roleLoginReason, GamePointManager::GetAdsJson()});
}

void Report::ChargeInfo(Text openID, Text orderID, Text gameOrderID, Text productID, Text productType,
                        Text amount, Text unit, Text payTime, Text roleName) {
  Send(ChargeInfoEvent,
       {openID, orderID, gameOrderID, productID, productType, unit, amount, payTime, roleName});
}

void Report::EnterGame(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime) {
  SendRole(EnterGameEvent, roleId, roleName, serverId, serverName, roleCreateTime, {});
}

void Report::CreateNewRole(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime) {
  SendRole(CreateNewRoleEvent, roleId, roleName, serverId, serverName, roleCreateTime, {});
}

void Report::RoleLevelUp(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime,
                         Text roleLevel) {
  SendRole(RoleLevelUpEvent, roleId, roleName, serverId, serverName, roleCreateTime, roleLevel);
}

void Report::EnterTerritory(Text territoryID, int territoryLevel) {
  Send(TerritoryEvent, {territoryID, territoryLevel, 1, 0.0f});
}

void Report::ExitTerritory(Text territoryID, int territoryLevel, float durationTime) {
  Send(TerritoryEvent, {territoryID, territoryLevel, 0, durationTime});
}

void Report::ReconnectFrameOperation(bool isOpenFram, bool isClickReconnect) {
  // Its parameters are appended, because the first two are left out unless they are true.
  EventPointData event(ReconnectFrameOperationEvent);
  if (isOpenFram) event.AppendParameter("is_open_frame", "true");
  if (isClickReconnect) event.AppendParameter("is_click_reconnect", "true");
  event.AppendParameter("network_state", EventValue(static_cast<int>(Device::GetReachability())));
  GamePointManager::EventPoint(event);
}

void Report::EnterFastMoveState(int reason) { Send(FastMoveStateChangeEvent, {1, 0.0f, reason}); }
void Report::ExitFastMoveStete(float duration, int reason) {
  Send(FastMoveStateChangeEvent, {0, duration, reason});
}
void Report::SelectReviveType(int reviveType) { Send(ReviveEvent, {0, reviveType, -1}); }
void Report::ReviveDiaLogClick(int reviveType, int resultType) {
  Send(ReviveEvent, {1, reviveType, resultType});
}

void Report::LowMemory(Text levelStr) {
  if (levelStr && ParseNumber<int>(*levelStr)) Send(GameLowMemoryEvent, {levelStr});
}

void Report::DefaultQuality(int gameQuality) {
  const bool is_named = gameQuality >= 0 && gameQuality < kQualityLevels;
  Send(DefaultQualityEvent,
       {fmt::format("{}{}", is_named ? "Quality_Level_" : "", gameQuality), Graphics::GpuName()});
}

void Report::UploadFPS(int quality, float fps) { Send(UploadFPSEvent, {quality, fps, Graphics::GpuName()}); }

}  // namespace qx
