#pragma once

#include "sdk/analytics/event_point_data.h"
#include "sdk/analytics/game_point_manager.h"

// Each report builds one analytics event and sends it at once.
namespace qx {

// The reports whose arguments are their event's parameters, in order: the operation, the event, and the
// arguments.
// clang-format off
#define QX_NORMAL_REPORTS(X) \
  X(OpenGame, OpenGameEvent) \
  X(WaitState, WaitStateEvent, Text, Text) \
  X(UserInfo, UserInfoEvent, Text, Text, Text, Text, Text) \
  X(UpdateGame, UpdateGameEvent, Text, Text, Text, Text, Text) \
  X(ServiceState, ServiceStateEvent, Text, Text) \
  X(IntoGame, IntoGameEvent, Text) \
  X(CreateRole, CreatRoleEvent, Text, Text, Text) \
  X(CreateOrder, CreateOrderEvent, Text, Text, Text, Text) \
  X(AwardButtonClick, AwardButtonClickEvent, Text, Text) \
  X(GameReconnect, GameReconnectEvent, Text, Text) \
  X(RoleRegisterDays, RoleRegisterDaysEvent, uint32_t) \
  X(GameLoadingProgress, LoadingProcessEvent, float) \
  X(UpdateEndClick, UpdateEndClickEvent, int) \
  X(BigUpdateOnClickMirror, BigUpdateOnClickMirror) \
  X(CreateRoleReturnBigUpdate, CreateRoleReturnBigUpdateEvent) \
  X(UserTokenResult, UserTokenResultEvent, Text, Text) \
  X(LoadingSceneStartLoad, LoadingSceneStartLoad, Text) \
  X(LoadingSceneLoaded, LoadingSceneLoaded, Text) \
  X(RealitySceneStartLoad, RealitySceneStartLoad, Text) \
  X(RealitySceneLoaded, RealitySceneLoaded, Text) \
  X(SceneLoadProgress, SceneLoadProgress, Text, Text) \
  X(LoadingUIOnShow, LoadingUIOnShow, Text) \
  X(LoadingUIOnHide, LoadingUIOnHide, Text) \
  X(ConnectGameServer, ConnectGameServer, Text) \
  X(LOGIN_SM_READY, LOGIN_SM_READY) \
  X(LOGIN_SEND_SERVER_READY, LOGIN_SEND_SERVER_READY, Text) \
  X(LOGIN_SM_LOGIN, LOGIN_SM_LOGIN, Text) \
  X(LOGIN_SM_REFUSED_LOGIN, LOGIN_SM_REFUSED_LOGIN, Text, Text, Text) \
  X(LOGIN_SM_USER_BANNED, LOGIN_SM_USER_BANNED) \
  X(LOGIN_SM_ROLE_BANNED, LOGIN_SM_ROLE_BANNED) \
  X(MAIN_SM_WAIT, MAIN_SM_WAIT, Text, Text) \
  X(MAIN_SM_ROLE_LIST, MAIN_SM_ROLE_LIST, Text) \
  X(MAIN_SM_SELECT_ROLE, MAIN_SM_SELECT_ROLE, Text) \
  X(MAIN_SM_CREATE_ROLE, MAIN_SM_CREATE_ROLE, Text) \
  X(DepotRoleModelStartLoad, DepotRoleModelStartLoad) \
  X(DepotRoleModelLoaded, DepotRoleModelLoaded) \
  X(ArenaSceneStartLoad, ArenaSceneStartLoad, Text) \
  X(ArenaSceneStartLoaded, ArenaSceneStartLoaded, Text) \
  X(ArenaPlayerAppear, ArenaPlayerAppear, Text) \
  X(ArenaPlayerLoaded, ArenaPlayerLoaded) \
  X(UpdateEndDiaLog, OpenUpdateDiaLogEvent, Text) \
  X(DebugLogin, DebugLoginEvent) \
  X(DisconnectNetWork, DisconnectNetWorkEvent) \
  X(ArenaDelay, ArenaDelayEvent, Text) \
  X(UseShapeInfo, UseShapeInfoEvent)

#define QX_CHARACTER_CREATE_REPORTS(X) \
  X(SwitchPagePoint, CreateRoleSwitchPageEvent, uint32_t, Text, uint32_t, uint32_t, uint32_t, Text) \
  X(BackSelectRoleNumber, BackSelectRoleEvent, uint32_t) \
  X(ShapeInfoImport, ShapeInfoOperationEvent, Text, Text, Text) \
  X(ShapeInfoExport, ShapeInfoOperationEvent, Text, Text, Text)
// clang-format on

template <EventClass Class, class... Args>
void SendReport(Args... args) {
  GamePointManager::EventPoint(EventPointData(Class, {EventValue(args)...}));
}

// The events whose constructors take their values otherwise than the catalogue writes them, or make texts of
// their own out of them. The reports and the scripts' constructors build them here alike.
struct ConstructedEvents {
  using Text = const OptionalText&;

  static EventPointData ChargeInfo(Text openID, Text orderID, Text gameOrderID, Text productID,
                                   Text productType, Text amount, Text unit, Text payTime, Text roleName);
  // One of the account SDK's three role reports. The level is left out of all but the level-up.
  static EventPointData RoleReport(EventClass role_report, Text roleID, Text roleName, Text serverID,
                                   Text serverName, Text roleCreateTime, Text roleLevel = std::nullopt);
  static EventPointData RoleReport(EventClass role_report, Text roleID, Text roleName, Text roleLevel,
                                   Text vipLevel, Text partyName, Text roleCreateTime, Text serverID,
                                   Text serverName, Text balanceLevelOne, Text balanceLevelTwo, Text sumPay);
  // The service has no column for the scene.
  static EventPointData RoleLogin(Text roleLoginState, Text roleLoginReason, Text sceneName, Text adsJson);
  static EventPointData RefusedLogin(Text unlockTime, Text reasonMsg, Text reason);
  static EventPointData ReconnectFrameOperation(bool isOpenFrame, bool isClickReconnect);
  static EventPointData FastMoveStateChange(bool fastMoveState, float duration, int reason);
  // A quality is the number of a GameQuality.
  static EventPointData DefaultQuality(int gameQuality);
  static EventPointData UploadFPS(EventValue quality, EventValue fps);
  // Without arguments, as the button points start out.
  static EventPointData ButtonClick(int systemID = -1, Text systemName = "", int systemSubID = -1,
                                    int buttonID = 0, int buttonOperationType = 0, float durationTime = 0);
  static EventPointData SceneObjDisplay(int systemID = 0, Text systemName = "", int subSystemID = 0,
                                        int state = 0, float stayTime = 0);
};

#define QX_REPORT(Name, Class, ...) \
  static constexpr auto Name = &SendReport<EventClass::Class __VA_OPT__(, ) __VA_ARGS__>;

struct NormalDataReport {
  using Text = const OptionalText&;

  QX_NORMAL_REPORTS(QX_REPORT)

  // Each reports only once in the life of the process.
  static void GameFirstPage();
  static void AfterSDKLoginPage();

  static void SDKLogin(Text loginState, Text loginError);
  static void RoleLogin(Text roleLoginState, Text roleLoginReason, Text sceneName);
  static void ChargeInfo(Text openID, Text orderID, Text gameOrderID, Text productID, Text productType,
                         Text amount, Text unit, Text payTime, Text roleName);
  static void EnterGame(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime);
  static void CreateNewRole(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime);
  static void RoleLevelUp(Text roleId, Text roleName, Text serverId, Text serverName, Text roleCreateTime,
                          Text roleLevel);
  static void EnterTerritory(Text territoryID, int territoryLevel);
  static void ExitTerritory(Text territoryID, int territoryLevel, float durationTime);
  static void ReconnectFrameOperation(bool isOpenFram, bool isClickReconnect);
  static void EnterFastMoveState(int reason);
  static void ExitFastMoveStete(float duration, int reason);
  static void SelectReviveType(int reviveType);
  static void ReviveDiaLogClick(int reviveType, int resultType);
  // Only if the level is a whole number.
  static void LowMemory(Text levelStr);
  // A quality is the number of a GameQuality.
  static void DefaultQuality(int gameQuality);
  static void UploadFPS(int quality, float fps);
};

struct CharacterCreateDataReport {
  using Text = const OptionalText&;
  QX_CHARACTER_CREATE_REPORTS(QX_REPORT)
};

struct SystemSettingDataReport {
  using Text = const OptionalText&;
  QX_REPORT(UpdateSystemSetting, UpdateSettingInfoEvent, Text, Text, Text)
};

#undef QX_REPORT

}  // namespace qx
