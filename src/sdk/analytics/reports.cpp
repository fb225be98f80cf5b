/*
 * Builds the events whose values need reordering, fixed entries or derived texts, and sends them
 * through GamePointManager::EventPoint. The ConstructedEvents functions only put the values in
 * place and return the event; the NormalDataReport functions add what they look up themselves,
 * such as the ads JSON, and pass the result to Send. Values are matched to parameters by position
 * alone, and since most are texts, a swapped pair still compiles. The two page flags and the FPS
 * record last as long as the process.
 */
#include "sdk/analytics/reports.h"

#include "engine/graphics/graphics.h"

namespace qx {
namespace {

using enum EventClass;
using Report = NormalDataReport;
using Made = ConstructedEvents;
using Text = Report::Text;

// Qualities 0 to 3 are written with a name, others as the bare number.
constexpr int kQualityLevels = 4;

// Refilled, as it is sent all through the game.
EventPointData& fps_report = *new EventPointData(UploadFPSEvent, std::vector<EventValue>(3));

// Each is set by the first call of its report and not cleared again.
bool isPointGameFirstPage = false, isPointAfterSDKLoginPage = false;

// The event is a temporary that ends with this call, so a proxy must not keep a reference to it
// after Upload.
void Send(EventClass event_class, std::vector<EventValue> values = {}) {
  GamePointManager::EventPoint(EventPointData(event_class, std::move(values)));
}

// Takes a finished event by reference, so the reused FPS record is sent without a copy.
void Send(const EventPointData& event) { GamePointManager::EventPoint(event); }

}  // namespace

// The caller gives the amount before the unit, but the event holds the unit first.
EventPointData Made::ChargeInfo(Text openID, Text orderID, Text gameOrderID, Text productID, Text productType,
                                Text amount, Text unit, Text payTime, Text roleName) {
  return EventPointData(ChargeInfoEvent, {openID, orderID, gameOrderID, productID, productType, unit, amount,
                                          payTime, roleName});
}

// Fills the first eight positions of the longer overload below, so both must keep the same order.
// The three left out at the end, the two balances and the sum paid, are none.
EventPointData Made::RoleReport(EventClass role_report, Text roleID, Text roleName, Text serverID,
                                Text serverName, Text roleCreateTime, Text roleLevel) {
  // These hold the places of the VIP level and party name; without them the creation time would
  // move up two positions.
  const OptionalText vip_level, party_name;
  return EventPointData(role_report, {roleID, roleName, serverID, serverName, roleLevel, vip_level,
                                      party_name, roleCreateTime});
}

// The server's ID and name come late in the arguments but stand third and fourth in the event,
// ahead of the level.
EventPointData Made::RoleReport(EventClass role_report, Text roleID, Text roleName, Text roleLevel,
                                Text vipLevel, Text partyName, Text roleCreateTime, Text serverID,
                                Text serverName, Text balanceLevelOne, Text balanceLevelTwo, Text sumPay) {
  return EventPointData(role_report, {roleID, roleName, serverID, serverName, roleLevel, vipLevel, partyName,
                                      roleCreateTime, balanceLevelOne, balanceLevelTwo, sumPay});
}

// The scene name is accepted but not used, so the ads JSON is the third value.
EventPointData Made::RoleLogin(Text roleLoginState, Text roleLoginReason, Text /*sceneName*/, Text adsJson) {
  return EventPointData(RoleLoginEvent, {roleLoginState, roleLoginReason, adsJson});
}

// The last two arguments change places: the event has the reason before its message. The
// LOGIN_SM_REFUSED_LOGIN report does no such swap and sends its arguments as given.
EventPointData Made::RefusedLogin(Text unlockTime, Text reasonMsg, Text reason) {
  return EventPointData(LOGIN_SM_REFUSED_LOGIN, {unlockTime, reason, reasonMsg});
}

EventPointData Made::ReconnectFrameOperation(bool isOpenFrame, bool isClickReconnect) {
  // A flag that is not set is left out of the event. The network's state is read when the event is filled.
  const auto flag = [](bool is_set) { return is_set ? OptionalText("true") : std::nullopt; };
  // An open frame without a click gives "true" and none, never "false".
  return EventPointData(ReconnectFrameOperationEvent, {flag(isOpenFrame), flag(isClickReconnect)});
}

EventPointData Made::FastMoveStateChange(bool fastMoveState, float duration, int reason) {
  // The state is written as a number: entering for reason 3 gives 1, a duration of 0 and 3.
  return EventPointData(FastMoveStateChangeEvent, {fastMoveState ? 1 : 0, duration, reason});
}

EventPointData Made::DefaultQuality(int gameQuality) {
  // Quality 2 becomes "Quality_Level_2", while 4 and -1 become "4" and "-1".
  const bool is_named = gameQuality >= 0 && gameQuality < kQualityLevels;
  return EventPointData(
      DefaultQualityEvent,
      {fmt::format("{}{}", is_named ? "Quality_Level_" : "", gameQuality), Graphics::GpuName()});
}

// The parameters are EventValues, so a caller can pass either numbers or finished texts.
EventPointData Made::UploadFPS(EventValue quality, EventValue fps) {
  return EventPointData(UploadFPSEvent, {std::move(quality), std::move(fps), Graphics::GpuName()});
}

EventPointData Made::ButtonClick(int systemID, Text systemName, int systemSubID, int buttonID,
                                 int buttonOperationType, float durationTime) {
  return EventPointData(GameButtonClickPointData,
                        {systemID, systemName, systemSubID, buttonID, buttonOperationType, durationTime});
}

EventPointData Made::SceneObjDisplay(int systemID, Text systemName, int subSystemID, int state,
                                     float stayTime) {
  return EventPointData(SceneObjDisplayPointData, {systemID, systemName, subSystemID, state, stayTime});
}

void Report::GameFirstPage() {
  // The exchange returns the old flag and sets it in one step, so only the first call sends. That
  // call counts even if no proxy exists yet to receive the event.
  if (!std::exchange(isPointGameFirstPage, true)) Send(GameFirstPageEvent);
}

void Report::AfterSDKLoginPage() {
  if (!std::exchange(isPointAfterSDKLoginPage, true)) Send(AfterSDKLoginPageEvent);
}

void Report::SDKLogin(Text loginState, Text loginError) {
  // The ads JSON is read at this moment and is empty without the PVN proxy. The login state has to
  // stay first, as the marketing proxy compares the first value with "1".
  Send(SDKLoginEvent, {loginState, GamePointManager::GetAdsJson(), loginError});
}

void Report::RoleLogin(Text roleLoginState, Text roleLoginReason, Text sceneName) {
  // Here too the state comes first for the marketing proxy's check, and the ads JSON is fetched at
  // the time of the report.
  Send(Made::RoleLogin(roleLoginState, roleLoginReason, sceneName, GamePointManager::GetAdsJson()));
}

void Report::ChargeInfo(Text openID, Text orderID, Text gameOrderID, Text productID, Text productType,
                        Text amount, Text unit, Text payTime, Text roleName) {
  Send(Made::ChargeInfo(openID, orderID, gameOrderID, productID, productType, amount, unit, payTime,
                        roleName));
}

void Report::EnterGame(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime) {
  // No level is passed, so that parameter is none; the same holds for CreateNewRole.
  Send(Made::RoleReport(EnterGameEvent, roleId, roleName, serverId, serverName, roleCreateTime));
}

void Report::CreateNewRole(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime) {
  Send(Made::RoleReport(CreateNewRoleEvent, roleId, roleName, serverId, serverName, roleCreateTime));
}

void Report::RoleLevelUp(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime,
                         Text roleLevel) {
  Send(Made::RoleReport(RoleLevelUpEvent, roleId, roleName, serverId, serverName, roleCreateTime, roleLevel));
}

void Report::EnterTerritory(Text territoryID, int territoryLevel) {
  // Entering and leaving share one event, told apart by the third value: 1 here and 0 in
  // ExitTerritory. No time has been spent yet, so the duration is zero.
  Send(TerritoryEvent, {territoryID, territoryLevel, 1, 0.0f});
}

void Report::ExitTerritory(Text territoryID, int territoryLevel, float durationTime) {
  Send(TerritoryEvent, {territoryID, territoryLevel, 0, durationTime});
}

void Report::ReconnectFrameOperation(bool isOpenFram, bool isClickReconnect) {
  Send(Made::ReconnectFrameOperation(isOpenFram, isClickReconnect));
}

// Entering has no duration yet and passes 0; ExitFastMoveStete passes the real one.
void Report::EnterFastMoveState(int reason) { Send(Made::FastMoveStateChange(true, 0, reason)); }
void Report::ExitFastMoveStete(float duration, int reason) {
  Send(Made::FastMoveStateChange(false, duration, reason));
}
// The first value tells the two revive reports apart: 0 for choosing a type, 1 for the dialog
// click. Choosing has no result, so -1 fills that place.
void Report::SelectReviveType(int reviveType) { Send(ReviveEvent, {0, reviveType, -1}); }
void Report::ReviveDiaLogClick(int reviveType, int resultType) {
  Send(ReviveEvent, {1, reviveType, resultType});
}

void Report::LowMemory(Text levelStr) {
  // The level is tested for none before it is read. The parsed number serves only as a check; the
  // original text is what gets sent.
  if (levelStr && ParseNumber<int>(*levelStr)) Send(GameLowMemoryEvent, {levelStr});
}

void Report::DefaultQuality(int gameQuality) { Send(Made::DefaultQuality(gameQuality)); }

void Report::UploadFPS(int quality, float fps) {
  // The positions must match those in ConstructedEvents::UploadFPS: quality, frame rate, GPU name.
  // All three are refilled each time, so nothing is left over from the report before.
  fps_report.SetValue(0, EventValue(quality));
  fps_report.SetValue(1, EventValue(fps));
  fps_report.SetValue(2, Graphics::GpuName());
  Send(fps_report);
}

}  // namespace qx
