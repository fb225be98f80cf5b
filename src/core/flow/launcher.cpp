// Asks the launcher where the resources are, and hands its answer to the updater.
#include "core/debug/debug_console_manager.h"
#include "core/flow/launcher_reply.h"
#include "core/game_manager.h"
#include "core/services/timer_task.h"
#include "engine/base/json.h"
#include "engine/base/ordered_map.h"
#include "engine/device/device.h"
#include "engine/scene/scene.h"
#include "net/web/web_request_task.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/cdn/screens/cdn_event_interface.h"
#include "resources/cdn/screens/cdn_language_manager.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "resources/cdn/screens/dialog_ui_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/ui_proxies.h"
#include "sdk/sdk_info.h"

namespace qx {
namespace {

constexpr int kTimeoutSeconds = 20;
constexpr int kRoundsBeforeDialog = 15;
constexpr float kSecondsBetweenRounds = 2, kDialogDelaySeconds = 0.1f;

void SetUpdateState(int state) {
  CDNUpdateStater::CDNUpdateData()->SetUpdateState(static_cast<E_CDNUpdateStage>(state));
}

std::string LauncherQuery() {
  const std::string package = SDKInfoManager::GetPackageName(), device = SDKInfoManager::GetDeviceInfo();
  const std::string network = SDKInfoManager::GetMCCCode();
  std::string language = SDKInfoManager::GetSystemLanguage();
  // Once the scripts are up, their language id is sent as a number; before that, the system
  // language's text goes out instead.
  if (const auto texts = LuaKernel::GetProxy<LuaLanguageManagerProxy>())
    language = std::to_string(texts->GetLanguage());
  // The values are encoded so that an "&" or "=" inside a device string cannot split or add a
  // field.
  return fmt::format("packagename={}&version={}&language={}&deviceID={}&guid={}", UrlEncode(package),
                     UrlEncode(GameManager::GAME_VERSION()), UrlEncode(language), UrlEncode(device),
                     UrlEncode(network));
}

// Gives the parameters for further use.
std::optional<TextMap<std::string>> ApplyDebugSwitch(GameManager& manager, const std::string& reply) {
  // A reply that cannot be read sets update state 0 and gives nullopt, on which OnLauncherReply
  // stops without starting an update. A readable reply without open_debug leaves the switch as it
  // was.
  auto parameters = LauncherParameters(reply);
  if (!parameters) {
    SetUpdateState(0);
  } else if (const std::string* open_debug = FindValue(*parameters, "open_debug")) {
    manager.OpenDebug(*open_debug);
  }
  return parameters;
}

// False if an address cannot be resolved.
bool StartResourceUpdate(TextMap<std::string>& parameters) {
  std::optional<std::vector<CDNServerUrlData>> records = LauncherUpdateUrls(parameters);
  // An empty list still counts as success: a reply that names no address starts the updater with
  // no records.
  if (records) CDNManager::StartUpdate(std::move(*records));
  return records.has_value();
}

}  // namespace

std::optional<TextMap<std::string>> LauncherParameters(const std::string& reply) {
  Json parameters;
  try {
    parameters = Json::Parse(reply)["Param"];
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!parameters.IsObject()) return std::nullopt;
  TextMap<std::string> texts;
  for (const auto& [key, value] : parameters.Members()) {
    // Null members are dropped, so FindValue treats them like absent keys. Numbers and booleans
    // become their JSON text, so an open_debug of 1 and of "1" both reach OpenDebug as "1".
    if (!value.IsNull()) texts[key] = value.IsString() ? value.AsString() : value.Dump();
  }
  return texts;
}

std::optional<std::vector<CDNServerUrlData>> LauncherUpdateUrls(TextMap<std::string>& parameters) {
  std::vector<CDNServerUrlData> records;
  const auto add = [&](E_CDNResType type, const std::string& url, const std::string& version) {
    // No address means there is nothing to update from, which is not an error. Only an address for
    // which GetUrlInstance gives no record makes the whole result nullopt.
    if (url.empty()) return true;
    const auto record = CDNManager::GetUrlInstance(type, url, version);
    if (record) records.push_back(*record);
    return record.has_value();
  };
  if (!add(E_CDNResType::PrepareRes, parameters["cdn_pr_url"], "")) return std::nullopt;
  // Game resources are considered only if the reply names a version; without one their address is
  // ignored.
  const std::string* version = FindValue(parameters, "svr_use_version");
  if (version && !add(E_CDNResType::GameRes, parameters["cdn_gr_url"], *version)) return std::nullopt;
  return records;
}

void GameManager::StartUpdate() {
  // The count is zeroed only here, so retries that go straight to GerLauncherData keep adding to
  // it.
  mRetryCount = 0;
  SetUpdateState(1);
  if (Device::GetReachability() == Reachability::NotReachable) {
    // The retry button leads back to this method, so a dialog that is still open is hidden first
    // and the new one follows after the short delay.
    DialogUIManager::HideDialog();
    TimerTask::NewTimer(kDialogDelaySeconds, [self = Handle(this)](int) {
      DialogUIManager::ShowUpdateDialog(CDNLanguageManager::GetLanguage("System_CDN_NetOut"),
                                        "System_CDN_Retry", {self, &GameManager::StartUpdate});
    });
    return;
  }
  CDNManager::InitCDN();
  CDNEventDispatcher::RegisteCDNEventHandler(std::make_shared<CDNEventInterface>());
  GerLauncherData({this, &GameManager::OnLauncherReply}, {this, &GameManager::CDNGetLauncherDataFail});
}

void GameManager::GerLauncherData(TextCallback on_reply, LauncherFailure on_failure) {
  const std::vector urls = {fmt::format("http://{}/launcher", Device::Launcher())};
  // The callbacks are captured by value because the request finishes after this call has returned.
  // A failure handler also receives on_reply, so that it can ask again on behalf of the same
  // caller.
  const auto on_end = [on_reply, on_failure](bool success, const std::string& text) {
    success ? on_reply(text) : on_failure(text, on_reply);
  };
  std::make_shared<WebRequestTask>(urls, LauncherQuery(), on_end)->StartRequest(kTimeoutSeconds);
}

void GameManager::CDNGetLauncherDataFail(const std::string& failure, TextCallback on_reply) {
  // The retry may run seconds later from a timer or a button. It holds a handle and tests it, so
  // it does nothing once the manager is gone.
  const auto retry = [self = Handle(this), on_reply] {
    if (self) self->GerLauncherData(on_reply, {self, &GameManager::CDNGetLauncherDataFail});
  };
  // The first failure retries silently after 2 seconds, the second to the fourteenth also show the
  // wait screen, and the fifteenth opens the dialog. The count is not reset by its button, so if
  // that retry fails too, the dialog returns at once.
  if (++mRetryCount >= kRoundsBeforeDialog) {
    CDNEventManager::HideWaitUI();
    return DialogUIManager::ShowUpdateDialog(failure, "System_CDN_OK", retry);
  }
  if (mRetryCount > 1) CDNEventManager::ShowWaitUI(true, E_CDNErrorLogCode::NetworkFail);
  TimerTask::NewTimer(kSecondsBetweenRounds, [retry](int) { retry(); });
}

void GameManager::OnLauncherReply(const std::string& reply) {
  // Failed rounds may have left the wait screen up, so it is taken down before the reply is
  // examined.
  CDNEventManager::HideWaitUI();
  auto parameters = ApplyDebugSwitch(*this, reply);
  // The dialog is for a readable reply whose address did not resolve. Its button runs StartUpdate,
  // which begins again with a fresh count.
  if (parameters && !StartResourceUpdate(*parameters)) {
    DialogUIManager::ShowUpdateDialog("Resource address resolution failure", "System_CDN_Retry",
                                      {this, &GameManager::StartUpdate});
  }
}

void GameManager::OpenDebug(std::string_view open_debug) {
  IsOpenDebug = open_debug == "1";
  // The console is optional: in a scene without one, the flag and the CDN log still follow the
  // switch.
  if (const auto tools = Scenes::FindComponent<DebugConsoleManager>()) tools->DebugManager(IsOpenDebug);
  CDNManager::InitLog(IsOpenDebug);
}

void GameManager::CheckDebugSwitch() {
  // Uses the launcher's reply for the debug switch alone and starts no resource update.
  GerLauncherData([self = Handle(this)](const std::string& reply) {
    if (self) ApplyDebugSwitch(*self, reply);
  });
}

void GameManager::SendDataToWeb(std::string url, std::vector<WebRequestOptions::FormPart> form,
                                TextCallback on_posted) {
  const auto request = WebRequest::Send({.url = std::move(url), .form = std::move(form)});
  // The callback is stored in the request that it reads, so it refers to it by reference; an
  // owning pointer here would let the request keep itself alive. The request must still exist when
  // the callback runs.
  request->OnDone([&answer = *request, on_posted] {
    on_posted(answer.Succeeded() ? std::string(answer.Text()) : answer.ErrorText());
  });
}

}  // namespace qx
