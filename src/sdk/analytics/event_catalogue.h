/*
 * Defines the analytics events once, as a macro list that other code expands with a macro of its
 * own. Here the list yields EventClass, and event_point_data.cpp expands it again into a table of
 * kinds, ids, names and parameters. Both follow the order of the rows, so an EventClass value is
 * also the index of its definition. The two id enums supply the numbers that are sent, while the
 * kind is stated in each row.
 */
#pragma once

namespace qx {

// clang-format off
enum class GameEventID {
  // Only the first id is written out and the rest count up from it, so the order fixes the
  // numbers: UpdateGamePoint is 20002 and ChargeInfoPoint is 20015. UserGuidePoint has no row in
  // the event list but must keep its place, because without it GameFirstPagePoint would slip from
  // 20013 to 20012. New ids belong at the end.
  OpenGamePoint = 20001, UpdateGamePoint, SDKLoginPoint, ServiceStatePoint, WaitStatePoint,
  CreateRolePoint, RoleLoginPoint, UserInfoPoint, IntoGamePoint, AwardButtonClickPoint,
  CreateOrderPoint, UserGuidePoint, GameFirstPagePoint, AfterSDKLoginPagePoint, ChargeInfoPoint,
};

// Each id is written out here, so enumerators can be moved without changing what is sent. From
// PinchFace on, the numbers rise in steps of ten, and HMIOperation at 30001 is the one that stands
// outside that pattern.
enum class GamePointEventID {
  HMIOperation = 30001, PinchFace = 30010, PinchFaceInfoReimport = 30020, SystemSetting = 30030,
  ButtonClick = 30040, Reconnection = 30050, TerritoryEnterExit = 30060,
  // EachParameter treats the event with the id ReconnectFrameOperation differently from the
  // others: its unset parameters are left out, where another event would write null.
  ReconnectFrameOperation = 30070, FastMoveStateChanged = 30080, RoleRegisterDays = 30090,
  // The three ZSDK ids belong to this enum, yet their rows are of the kind Normal. IsCustom goes
  // by the row and not by the number, so it returns false for EnterGameEvent although its id is
  // 30110.
  RiviveEvent = 30100, ZSDKEnterGame = 30110, ZSDKCreateNewRole = 30120, ZSDKRoleLevelUp = 30130,
  // Log messages are split by severity over four ids, 30140, 30180, 30190 and 30480. Their rows
  // have the same single parameter, "message", so only the id and the event name tell them apart.
  GameError = 30140, LoadingProcess = 30150, UpdateEndClick = 30160, LowMemory = 30170,
  GameWaining = 30180, GameException = 30190, DefaultQuality = 30200,
  // Three rows share LoginTokenCheck: UserTokenResultEvent, LOGIN_SM_USER_BANNED and
  // LOGIN_SM_ROLE_BANNED. They also share the event name, so neither the id 30220 nor the name
  // leads back to one EventClass. Only the first of them has parameters.
  CreateRoleReturnBigUpdate = 30210, LoginTokenCheck = 30220, LoadingSceneStartLoad = 30230,
  // The start and the end of a load are separate events that both have scene_type. Neither has a
  // duration, so the time taken has to come from the difference between their time_stamp values.
  LoadingSceneLoaded = 30240, RealitySceneStartLoad = 30250, RealitySceneLoaded = 30260,
  SceneLoadProgress = 30270, LoadingUIOnShow = 30280, LoadingUIOnHide = 30290,
  // From here on, many enumerators have the same name as their event class, such as
  // LOGIN_SM_READY. Both enums are scoped, so the names do not clash, but they must be written
  // with their enum and they are different numbers.
  ConnectGameServer = 30300, LOGIN_SM_READY = 30310, LOGIN_SEND_SERVER_READY = 30320,
  LOGIN_SM_LOGIN = 30330, LOGIN_SM_REFUSED_LOGIN = 30340, MAIN_SM_WAIT = 30350,
  MAIN_SM_ROLE_LIST = 30360, MAIN_SM_SELECT_ROLE = 30370, MAIN_SM_CREATE_ROLE = 30380,
  DepotRoleModelStartLoad = 30390, DepotRoleModelLoaded = 30400, ArenaSceneStartLoad = 30410,
  // ArenaSceneStartLoaded marks the end of the load, as the event name in its row says. The start
  // is ArenaSceneStartLoad, 30410.
  ArenaSceneStartLoaded = 30420, ArenaPlayerLoaded = 30430, ArenaPlayerAppear = 30440,
  // The class that goes with OnClickBigUpdateMirror is BigUpdateOnClickMirror, so a search for one
  // name does not find the other.
  OnClickBigUpdateMirror = 30450, OpenUpdateDiaLog = 30460, DebugLogin = 30470, GameLog = 30480,
  // The last row of the list, BackSelectRoleEvent, takes no id from this enum. It has 0 and a null
  // name, so its JSON has the event_id 0 and a null event_name.
  DisconnectNewWork = 30490, ArenaDelay = 30500, UploadFPS = 30510, UseShapeInfo = 30520,
};

// Eleven parameters shared by EnterGameEvent, CreateNewRoleEvent and RoleLevelUpEvent. Values are
// matched to names by index, from RoleID at 0 to SumPay at 10, so a name put in the middle shifts
// the later values of all three events. RoleID does not collide with the header's role_id, because
// names are compared exactly, and both are written.
#define QX_ROLE_PARAMETERS \
  "RoleID", "RoleName", "ServerID", "ServerName", "RoleLevel", "VipLevel", "PartyName", \
  "RoleCreateTime", "BalanceLevelOne", "BalanceLevelTwo", "SumPay"

// Every analytics event: its class, its kind, its id, its name, and its parameters in the order in which they are
// written. The service's dashboards go by these texts, so their slips must stay.
#define QX_ANALYTICS_EVENTS(X) \
  X(OpenGameEvent, Normal, GameEventID::OpenGamePoint, "打开游戏") \
  X(UpdateGameEvent, Normal, GameEventID::UpdateGamePoint, "游戏更新", \
    "update_id", "update_state", "duration_time", "error_code", "error_msg") \
  X(SDKLoginEvent, Normal, GameEventID::SDKLoginPoint, "sdk账号登录", \
    "login_state", "ads_json", "login_error") \
  X(ServiceStateEvent, Normal, GameEventID::ServiceStatePoint, "区服状态请求", \
    "sl_server_id", "service_state") \
  X(WaitStateEvent, Normal, GameEventID::WaitStatePoint, "排队状态", "sl_server_id", "waiting_state") \
  X(CreatRoleEvent, Normal, GameEventID::CreateRolePoint, "角色创建", \
    "creat_role_state", "shape_info", "creat_fail_reason") \
  X(RoleLoginEvent, Normal, GameEventID::RoleLoginPoint, "角色登录", \
    "role_login_state", "role_login_reason", "ads_json") \
  X(UserInfoEvent, Normal, GameEventID::UserInfoPoint, "用户信息上报", \
    "role_name", "role_level", "vip_level", "phy_balance", "currency_info") \
  X(IntoGameEvent, Normal, GameEventID::IntoGamePoint, "进入大厅事件", "duration_time") \
  X(AwardButtonClickEvent, Normal, GameEventID::AwardButtonClickPoint, "奖励领取点击", \
    "task_id", "get_award_state") \
  X(CreateOrderEvent, Normal, GameEventID::CreateOrderPoint, "创建订单", \
    "product_id", "product_type", "order_create_time", "game_order_id") \
  X(GameFirstPageEvent, Normal, GameEventID::GameFirstPagePoint, "闪屏后首个游戏页面打开") \
  X(AfterSDKLoginPageEvent, Normal, GameEventID::AfterSDKLoginPagePoint, "账号登录成功后首个页面打开") \
  X(ChargeInfoEvent, Normal, GameEventID::ChargeInfoPoint, "充值信息", \
    "open_id", "order_id", "game_order_id", "product_id", "product_type", "unit", "amount", "pay_time", \
    "role_name", "role_level", "vip_level", "total_charge", "get_time", "extra_get1", "extra_get2", \
    "money_type", "payMent_method") \
  X(EnterGameEvent, Normal, GamePointEventID::ZSDKEnterGame, "ZSDK进入游戏", QX_ROLE_PARAMETERS) \
  X(CreateNewRoleEvent, Normal, GamePointEventID::ZSDKCreateNewRole, "ZSDK创建新角色", QX_ROLE_PARAMETERS) \
  X(RoleLevelUpEvent, Normal, GamePointEventID::ZSDKRoleLevelUp, "ZSDK角色升级", QX_ROLE_PARAMETERS) \
  X(SceneObjDisplayPointData, Custom, GamePointEventID::HMIOperation, "界面操作", \
    "system_id", "system_name", "sub_system_id", "sceneobject_state", "stay_time") \
  X(CreateRoleSwitchPageEvent, Custom, GamePointEventID::PinchFace, "捏脸界面操作", \
    "page_id", "detail_adjust_click_count", "suit_click_count", "gaze_click_count", \
    "role_rotation_count", "stay_time") \
  X(ShapeInfoOperationEvent, Custom, GamePointEventID::PinchFaceInfoReimport, "捏脸信息导入,导出,分享", \
    "info_id", "shape_info", "type") \
  X(UpdateSettingInfoEvent, Custom, GamePointEventID::SystemSetting, "设置信息更新", \
    "setting_type", "current_value", "pre_value") \
  X(GameButtonClickPointData, Custom, GamePointEventID::ButtonClick, "界面点击操作", \
    "system_id", "system_name", "sub_system_id", "button_id", "button_operation_type", \
    "button_duration_time") \
  X(GameReconnectEvent, Custom, GamePointEventID::Reconnection, "游戏断线重连", \
    "network_state", "current_scene") \
  X(TerritoryEvent, Custom, GamePointEventID::TerritoryEnterExit, "领地进出", \
    "territory_id", "territory_level", "territory_state", "territory_duration_time") \
  X(ReconnectFrameOperationEvent, Custom, GamePointEventID::ReconnectFrameOperation, "断线重连界面操作", \
    "is_open_frame", "is_click_reconnect") \
  X(FastMoveStateChangeEvent, Custom, GamePointEventID::FastMoveStateChanged, "快速移动状态改变", \
    "fast_move_state", "duration", "reason") \
  X(RoleRegisterDaysEvent, Custom, GamePointEventID::RoleRegisterDays, "角色注册后登录天数", "Days") \
  X(ReviveEvent, Custom, GamePointEventID::RiviveEvent, "复活选项", \
    "revive_type", "revive_select_type", "revive_select_result") \
  X(GameErrorPointEvent, Custom, GamePointEventID::GameError, "游戏错误日志", "message") \
  X(LoadingProcessEvent, Custom, GamePointEventID::LoadingProcess, "游戏加载", "progress") \
  X(UpdateEndClickEvent, Custom, GamePointEventID::UpdateEndClick, "更新结束弹窗点击", "click_result") \
  X(GameLowMemoryEvent, Custom, GamePointEventID::LowMemory, "游戏内存检测", "level") \
  X(GameWarningPointEvent, Custom, GamePointEventID::GameWaining, "游戏警告日志", "message") \
  X(GameExceptionPointEvent, Custom, GamePointEventID::GameException, "游戏异常日志", "message") \
  X(DefaultQualityEvent, Custom, GamePointEventID::DefaultQuality, "设备默认画质", "Quality", "gpu") \
  X(CreateRoleReturnBigUpdateEvent, Custom, GamePointEventID::CreateRoleReturnBigUpdate, "捏脸返回大更新界面") \
  X(UserTokenResultEvent, Custom, GamePointEventID::LoginTokenCheck, "登录Token验证", \
    "token_error", "token_message") \
  X(LOGIN_SM_USER_BANNED, Custom, GamePointEventID::LoginTokenCheck, "登录Token验证") \
  X(LOGIN_SM_ROLE_BANNED, Custom, GamePointEventID::LoginTokenCheck, "登录Token验证") \
  X(LoadingSceneStartLoad, Custom, GamePointEventID::LoadingSceneStartLoad, "Loading场景开始加载", \
    "scene_type") \
  X(LoadingSceneLoaded, Custom, GamePointEventID::LoadingSceneLoaded, "Loading场景加载完成", "scene_type") \
  X(RealitySceneStartLoad, Custom, GamePointEventID::RealitySceneStartLoad, "真实场景开始加载", "scene_type") \
  X(RealitySceneLoaded, Custom, GamePointEventID::RealitySceneLoaded, "真实场景加载完成", "scene_type") \
  X(SceneLoadProgress, Custom, GamePointEventID::SceneLoadProgress, "场景加载进度上报", \
    "scene_type", "progress") \
  X(LoadingUIOnShow, Custom, GamePointEventID::LoadingUIOnShow, "LoadingUI显示", "scene_type") \
  X(LoadingUIOnHide, Custom, GamePointEventID::LoadingUIOnHide, "LoadingUI关闭", "scene_type") \
  X(ConnectGameServer, Custom, GamePointEventID::ConnectGameServer, "开始连接服务器", "server_info") \
  X(LOGIN_SM_READY, Custom, GamePointEventID::LOGIN_SM_READY, "服务器Ready消息") \
  X(LOGIN_SEND_SERVER_READY, Custom, GamePointEventID::LOGIN_SEND_SERVER_READY, "发送客户端Ready消息", \
    "user_info") \
  X(LOGIN_SM_LOGIN, Custom, GamePointEventID::LOGIN_SM_LOGIN, "登陆游戏服务器返回消息", "login_sm_login_error") \
  X(LOGIN_SM_REFUSED_LOGIN, Custom, GamePointEventID::LOGIN_SM_REFUSED_LOGIN, "接收服务器拒绝登陆", \
    "unlockTime", "reason", "reason_msg") \
  X(MAIN_SM_WAIT, Custom, GamePointEventID::MAIN_SM_WAIT, "接收服务器排队等待", "wait_rank", " wait_time") \
  X(MAIN_SM_ROLE_LIST, Custom, GamePointEventID::MAIN_SM_ROLE_LIST, "接收服务器角色列表", "role_count") \
  X(MAIN_SM_SELECT_ROLE, Custom, GamePointEventID::MAIN_SM_SELECT_ROLE, "收到选择角色协议消息", \
    "main_sm_select_role_error") \
  X(MAIN_SM_CREATE_ROLE, Custom, GamePointEventID::MAIN_SM_CREATE_ROLE, "收到创建角色协议消息", \
    "main_sm_create_role_error") \
  X(DepotRoleModelStartLoad, Custom, GamePointEventID::DepotRoleModelStartLoad, "大厅角色模型开始加载") \
  X(DepotRoleModelLoaded, Custom, GamePointEventID::DepotRoleModelLoaded, "大厅角色模型加载完毕") \
  X(ArenaSceneStartLoad, Custom, GamePointEventID::ArenaSceneStartLoad, "战场场景开始加载", "pos") \
  X(ArenaSceneStartLoaded, Custom, GamePointEventID::ArenaSceneStartLoaded, "战场场景加载完毕", "pos") \
  X(ArenaPlayerLoaded, Custom, GamePointEventID::ArenaPlayerLoaded, "战场角色加载完毕") \
  X(ArenaPlayerAppear, Custom, GamePointEventID::ArenaPlayerAppear, "战场角色出现", "appera_pos") \
  X(BigUpdateOnClickMirror, Custom, GamePointEventID::OnClickBigUpdateMirror, "点击后视镜") \
  X(OpenUpdateDiaLogEvent, Custom, GamePointEventID::OpenUpdateDiaLog, "更新完成弹窗显示", "localtion") \
  X(DebugLoginEvent, Custom, GamePointEventID::DebugLogin, "调用登录") \
  X(GameLogPointEvent, Custom, GamePointEventID::GameLog, "游戏Log日志", "message") \
  X(DisconnectNetWorkEvent, Custom, GamePointEventID::DisconnectNewWork, "断开连接打点") \
  X(ArenaDelayEvent, Custom, GamePointEventID::ArenaDelay, "战场延迟", "dealy_time") \
  X(UploadFPSEvent, Custom, GamePointEventID::UploadFPS, "帧率上报", "quality", "fps", "gpu") \
  X(UseShapeInfoEvent, Custom, GamePointEventID::UseShapeInfo, "使用捏脸数据") \
  X(BackSelectRoleEvent, Custom, 0, nullptr, "ClickNumber")
// clang-format on

#define QX_ENUMERATOR(Class, ...) Class,
// Takes the first argument of each row and drops the rest. The value is the position of the row
// and not the id sent: GameFirstPageEvent is 11, while its id is 20013. Reordering rows is
// harmless to DefinitionOf, whose table is built from the same list, but it changes these values,
// so do not store them.
enum class EventClass { QX_ANALYTICS_EVENTS(QX_ENUMERATOR) };
#undef QX_ENUMERATOR

}  // namespace qx
