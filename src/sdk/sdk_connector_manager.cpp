/*
 * Owns the current account connector, the callbacks the game has set and the user ID, all in one
 * state record. Login goes out through the connector, and its outcome comes back later through
 * DispatchSDKCallBack, which logs it or tells the matching handler. No connector exists until a
 * CreateInstance callback arrives; before that, login fails with a log line, links open through
 * the phone and the channel queries give empty text. Init has to come first, since the connector
 * is handed the log that Init stored.
 */
#include "sdk/sdk_connector_manager.h"

#include "engine/base/log.h"
#include "engine/device/phone.h"
#include "sdk/analytics/game_point_manager.h"
#include "sdk/analytics/reports.h"
#include "sdk/sdk_connector.h"

namespace qx {
namespace {

using Manager = SDKConnectorManager;

// Success can have several listeners, while error and cancel have one each.
struct AccountCallbacks {
  Event<const OptionalText&, const OptionalText&> success;
  Manager::OnError error;
  Manager::OnDone cancel;
};

struct LeavingCallbacks {
  Manager::OnDone success;
  Manager::OnError error;
};

struct State {
  TaggedLog log{"SDKConnectorManager"};
  std::shared_ptr<SDKConnectorBase> mSdkConnector;
  AccountCallbacks login, switching;
  LeavingCallbacks logout, exit;
  OptionalText UserId = "";
};

// Never deleted, so a callback that comes during exit would still find it.
State& state = *new State;

// The manager's lines also go straight to the engine's log, which is on in every build.
void LogDebug(const std::string& line) {
  Log::Info("{}", line);
  state.log.Debug("{}", line);
}

void LogError(const std::string& line) {
  Log::Error("{}", line);
  state.log.Error("{}", line);
}

template <class Handler, class... Args>
void Tell(std::string_view outcome, const Handler& handler, const Args&... args) {
  // The outcome serves only the log line for a handler that was not set; handlers do not receive
  // it.
  if (handler) return handler(args...);
  LogError(fmt::format("SDK{}回调为空, 请检查回调设置是否正确", outcome));
}

std::string_view ConnectorName() { return state.mSdkConnector ? state.mSdkConnector->ClassName() : ""; }

void CreateConnector(GameSDKType type) {
  // A missing or unreadable type has been read as None, so it ends here too, and an earlier
  // connector, if there is one, stays.
  if (type != GameSDKType::Zorvat)
    return LogError("SDK初始化回调有误, GameSDKType: " + MemberName(type, false));
  state.mSdkConnector = std::make_shared<ZorvatSDKConnector>();
  state.mSdkConnector->Init(state.log.SDKLog);
  LogDebug(fmt::format("当前SDK: {}", ConnectorName()));
  GamePointManager::InitDataSDK();
}

void TakeAccount(const std::string& content, std::string_view heading, std::string_view outcome,
                 const AccountCallbacks& callbacks) {
  LogDebug(fmt::format("{}: {}", heading, WithoutToken(content)));
  // Empty content ends with the log line above: the user ID stays as it was and no handler runs.
  if (content.empty()) return;
  const Json payload = ParseObject(content);
  if (payload.IsNull())
    return LogError(fmt::format("SDK{}消息为空, 请检查native回调参数是否正确. Message:{}", outcome,
                                WithoutToken(content)));
  const LoginInfo login(payload);
  // Stored before the handlers run, so one that asks GetCurrentUserId gets the new account.
  state.UserId = login.UId;
  Tell(outcome, callbacks.success, login.Token, login.UId);
}

AccountCallbacks MakeCallbacks(Manager::OnAccount success, Manager::OnError error, Manager::OnDone cancel) {
  AccountCallbacks callbacks{{}, std::move(error), std::move(cancel)};
  callbacks.success.Add(std::move(success));
  return callbacks;
}

}  // namespace

void Manager::Init(std::shared_ptr<ISDKLog> sdkLog) { state.log.SDKLog = std::move(sdkLog); }

void Manager::SetSDKLoginCallBack(OnAccount success, OnError error, OnDone cancel) {
  // Replaces the whole set, including listeners added with AddSDKLoginSuccessCallBack, so those
  // must be added after this call.
  state.login = MakeCallbacks(success, error, cancel);
}
void Manager::AddSDKLoginSuccessCallBack(OnAccount success) { state.login.success.Add(std::move(success)); }
void Manager::SetSwitchAccountCallBack(OnAccount success, OnError error, OnDone cancel) {
  state.switching = MakeCallbacks(success, error, cancel);
}
void Manager::SetSDKLogoutCallBack(OnDone success, OnError error) { state.logout = {success, error}; }
void Manager::SetSDKExitCallBack(OnDone success, OnError error) { state.exit = {success, error}; }

void Manager::Login() {
  Log::Info("调用登录");
  // Reported before the connector is checked, so attempts without one are reported too.
  NormalDataReport::DebugLogin();
  if (!state.mSdkConnector) return LogError("当前游戏SDK为空, 调用登录失败");
  state.mSdkConnector->Login();
}

void Manager::OpenUrlWithSDK(const std::string& url) {
  state.mSdkConnector ? state.mSdkConnector->OpenUrl(url) : OpenUrl(url);
}
void Manager::OpenUrl(const std::string& url) { Phone::OpenUrl(url); }

// Refers to the live value, which the next login or logout changes; copy it to keep it.
const OptionalText& Manager::GetCurrentUserId() { return state.UserId; }
void Manager::SetCurrentUserId(OptionalText userId) { state.UserId = std::move(userId); }
std::string Manager::GetChannelName() {
  return state.mSdkConnector ? state.mSdkConnector->GetChannelName() : "";
}
std::string Manager::GetChannelCode() {
  return state.mSdkConnector ? state.mSdkConnector->GetChannelCode() : "";
}
std::string Manager::GetAppChannelID() {
  return state.mSdkConnector ? state.mSdkConnector->GetAppChannelID() : "";
}

void Manager::DispatchSDKCallBack(const GameSDKReturnInfo& info) {
  using enum SDKReturnType;
  // For log lines only. Handlers are served from info.Content as it came, since a login needs the
  // real token.
  const std::string shown = WithoutToken(info.Content.value_or(""));
  const SDKReturnType kind = info.SDKReturnType;
  // Cleared before the switch, so the logout and exit handlers already find no user. A kick clears
  // it too, though it has no handler to tell.
  if (kind == SDKLogoutSuccess || kind == SDKExitSuccess || kind == SDKKickSuccess) state.UserId.reset();

  // clang-format off
  switch (kind) {
    case CreateInstance: return CreateConnector(info.GameSDKType);
    case SDKInitSuccess: return LogDebug(fmt::format("SDK: {}, 初始化成功!", ConnectorName()));
    case SDKInitError: return LogError("SDK初始化失败, ErrorMessage: " + shown);
    case StartSDKLogin: return LogDebug("调用NativeLogin 返回");
    case SDKLoginSuccess: return TakeAccount(info.Content.value_or(""), "SDK登录回调", "登录成功", state.login);
    case SDKLoginError:
      LogError(shown.empty() ? "SDK登录失败" : "SDK登录失败:" + shown);
      return Tell("登录失败", state.login.error, info.Content);
    case SDKLoginCancel:
      LogDebug("SDK登录取消");
      return Tell("登录取消", state.login.cancel);
    case SDKSwitchAccountSuccess:
      return TakeAccount(info.Content.value_or(""), "切换账号回调", "切换账号成功", state.switching);
    case SDKSwitchAccountError: return Tell("切换账号失败", state.switching.error, info.Content);
    case SDKSwitchAccountCancel: return Tell("切换账号取消", state.switching.cancel);
    case SDKLogoutSuccess: return Tell("登出成功", state.logout.success);
    case SDKLogoutError: return Tell("登出失败", state.logout.error, info.Content);
    case SDKExitSuccess: return Tell("退出成功", state.exit.success);
    case SDKExitError: return Tell("退出失败", state.exit.error, info.Content);
    case SDKKickSuccess: return LogDebug("踢下线成功, " + shown);
    case SDKKickError: return LogDebug("踢下线事变, " + shown);
    case SDKAgreeFinished: return LogDebug("隐私协议已同意");
    case SDKGameVoiceOpen: case SDKGameVoiceClose: return;
    case SDKIdentityVerificationSuccess: return LogDebug("实名认证成功, " + shown);
    case SDKIdentityVerificationError: return LogDebug("实名认证失败, " + shown);
    // Of the named types only None comes here, beside numbers without a name, which are printed as
    // they are: 99 shows as 99.
    default: return LogError(fmt::format("SDKReturnType = {}, 返回数据为: {}", MemberName(kind), shown));
  }
  // clang-format on
}

}  // namespace qx
