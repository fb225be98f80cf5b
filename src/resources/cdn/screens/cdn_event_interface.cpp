/*
 * Links the updater to the rest of the game by turning its calls into state changes, analytics,
 * dialogs, notices to scripts and scene changes. The shared update state is the hub: analytics
 * listens to it, so a change of stage is reported without a call of its own. EnterUpdate comes
 * first, as it registers that listener and sets up the script exception check, which EndUpdate
 * takes down again. Failures lead to a dialog that offers to start the update anew.
 */
#include "resources/cdn/screens/cdn_event_interface.h"

#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "core/scenes/game_scene_manager.h"
#include "core/services/timer_task.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/scene/frame_loop.h"
#include "resources/catalog_resource_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/screens/cdn_language_manager.h"
#include "resources/cdn/screens/cdn_loading_ui.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "resources/cdn/screens/dialog_ui_manager.h"
#include "script/proxies/entry_proxies.h"
#include "script/proxies/ui_proxies.h"

namespace qx {
namespace {

// A larger download leaves the player time to create a character meanwhile.
constexpr double kLongDownloadBytes = 300 << 20;
constexpr int kEnterBySceneSwitch = 1;

std::shared_ptr<CDNUpdateStateData> State() { return CDNUpdateStater::CDNUpdateData(); }
std::string Text(std::string_view key) { return CDNLanguageManager::GetLanguage(key); }
void Quit() { FrameLoop::RequestQuit(); }

void Note(const std::string& line) {
  if (CDNLogManager::PrintCDNLog) LogSubsystem::Log("{}", line);
}

// The dialog appears in any case, while the log line depends on the print switch. Accepting starts
// the whole update again rather than the step that failed.
void OfferRetry(const std::string& content) {
  if (CDNLogManager::PrintCDNLog) LogSubsystem::LogError("{}", content);
  DialogUIManager::ShowUpdateDialog(content, "System_CDN_Retry",
                                    [] { GameManager::Manager()->StartUpdate(); });
}

// Script errors reach the updater.
std::shared_ptr<LuaCDNUpdateStaterProxy> Scripts() { return LuaKernel::GetProxy<LuaCDNUpdateStaterProxy>(); }

}  // namespace

void CDNEventInterface::EnterUpdate() {
  mIsShowWaitUI = true;  // The launcher request may have left it up.
  HideWaitUI();
  // Registered before UpdateStart is set below, so that analytics is already listening when the
  // stages begin to change.
  State()->RegisterOnChangeStateCallback({analytics_, &CDNAnalytics::OnChangeState});
  CDNCheckLuaException::CreateCheckLuaException();
  Note("CDN -> 开始更新");
  State()->SetUpdateState(E_CDNUpdateStage::UpdateStart);
  // With no scripts to hear the hide above, the mark is still up, and scripts that start later would hear of
  // a hide before any show.
  mIsShowWaitUI = false;
}

void CDNEventInterface::StartUpdateStageRes(E_CDNResType type, E_CDNUpdateStage stage) {
  State()->SetUpdateState(stage);
  State()->UpdateResType = static_cast<int>(type);
}

void CDNEventInterface::EndUpdate(E_CDNUpdateStage stage, const CDNError& error) {
  CDNCheckLuaException::DestroyCheckLuaException();
  HideWaitUI();
  // A message without an error code counts as a failure too. On this path the stage goes to
  // analytics only and is not set in the shared state.
  if (error.Failed() || !error.Message.empty()) {
    analytics_->OnFailure(stage, error);
    return ShowFailure(error);
  }
  Note("CDN -> 更新结束  更新状态：UpdateEnd");
  State()->SetUpdateState(stage);
}

void CDNEventInterface::ShowFailure(const CDNError& error) {
  using enum E_CDNErrorLogCode;
  if (error.Error == None) return OfferRetry(error.Message);
  // The `this->` is needed: the `using enum` above brings in an enumerator of the same name, which
  // hides the method. The message holds the size to show.
  if (error.Error == DiskNotEnough) return this->DiskNotEnough(error.Message);
  if (error.Error == NetworkFail) return NotReachableNetwork();
  const bool is_network = error.Error == WebRequestError || error.Error == RequestManifestError;
  // Failed requests get the network text and the remaining codes the general one, each followed by
  // the error itself so that the player can quote it.
  OfferRetry(Text(is_network ? "System_CDN_NetOut" : "System_CDN_UpdateFailed") + ":" + error.ToString());
}

void CDNEventInterface::EndUpdateStageRes(E_CDNResType type, std::vector<CDNResVersionNum> versions,
                                          bool isRestart) {
  State()->SetUpdateState(E_CDNUpdateStage::StageUpdateEnd);
  HideWaitUI();
  // With a restart due, the method returns before any manifest or catalogue is loaded, and
  // confirming the dialog quits the game.
  if (isRestart) {
    State()->IsRestart = true;
    return DialogUIManager::ShowUpdateDialog(Text("System_CDN_Restart"), "System_CDN_OK", &Quit);
  }
  const bool is_prepare = type == E_CDNResType::PrepareRes;
  std::string default_version;
  if (!versions.empty()) {
    std::ranges::sort(versions);
    // The list is sorted so that its ends are the lowest and highest versions. PrepareRes takes
    // the highest and other types the lowest: of versions 1 and 3, PrepareRes gets 3 and GameRes
    // gets 1. An empty list passes on an empty string.
    default_version = (is_prepare ? versions.back() : versions.front()).ToString();
    Note(fmt::format("CDN -> 阶段更新结束  资源类型：{}  版本号：{}  是否重启：{}", NameOf(type),
                     ListVersions(versions, ", "), BoolText(isRestart)));
  }
  CDNManager::InitManifest(type, default_version);
  CatalogResourceManager::UpdateCataLog();
  // The script kernel is reset last, so the scripts start afresh only after the manifest and
  // catalogue calls above.
  if (is_prepare)
    LuaKernelProxy::ResetLuaKernel(kEnterBySceneSwitch, static_cast<int>(TargetSceneType::LoginScene));
}

void CDNEventInterface::StartDownload(float progress) {
  State()->SetUpdateState(E_CDNUpdateStage::Downloading);
  // With an error_code, exists() reports a failed check as false instead of throwing. No local
  // manifest folder for GameRes marks this as a first download.
  std::error_code ignored;
  analytics_->OnStartDownload(progress,
                              !exists(CDNResourcePath::LocalManifestDir(E_CDNResType::GameRes), ignored));
}

void CDNEventInterface::UpdateProgress(const CDNProgress& progress) {
  const auto state = State();
  // Progress that arrives after UpdateEnd is dropped, since the line below would otherwise move a
  // finished update back to an earlier stage.
  if (state->UpdateState() == E_CDNUpdateStage::UpdateEnd) return;
  state->SetUpdateState(progress.UpdateStage);
  state->Progress = progress.Progress;
  state->Name = progress.Name;
  state->DownloadedSize = progress.DownloadedSize;
  state->TotalSizes = progress.TotalSize;
  state->RemainTime = progress.RemainTime;
  state->DownloadSpeed = progress.DownloadSpeed;
  if (progress.UpdateStage == E_CDNUpdateStage::Downloading ||
      progress.UpdateStage == E_CDNUpdateStage::Unzip)
    analytics_->OnProgress(progress.Progress, progress.TotalSize);
}

void CDNEventInterface::DiskNotEnough(const std::string& size) {
  OfferRetry(CDNLanguageManager::GetLanguageWith("System_CDN_DiskNotEnough", size));
}

void CDNEventInterface::MobileNetworkDownload(const std::string& size, Callback<void()> onAccept) {
  // Wraps an action so that the player's choice is reported before it is carried out. The inner
  // lambda captures by value because it is called after this one has returned. Accepting runs
  // onAccept, and declining quits the game.
  const auto answer = [](E_CDNReportLog id, Callback<void()> action) {
    return [=] {
      CDNAnalytics::ReportEvent(id);
      action();
    };
  };
  CDNAnalytics::ReportEvent(E_CDNReportLog::MobileNetworkShowDialog);
  DialogUIManager::ShowUpdateDialog(
      CDNLanguageManager::GetLanguageWith("System_CDN_MobileNetworkDownload", size), "System_CDN_OK",
      answer(E_CDNReportLog::MobileNetworkOK, onAccept), answer(E_CDNReportLog::MobileNetworkCancle, &Quit));
}

void CDNEventInterface::NotReachableNetwork() { OfferRetry(Text("System_CDN_NetOut")); }

// Displays nothing itself: it starts a timer whose callback runs onEnd and ignores the number it
// is given.
void CDNEventInterface::ShowCountdown(int seconds, Callback<void()> onEnd) {
  TimerTask::NewTimer(static_cast<float>(seconds), 1, [onEnd](int) { onEnd(); });
}

void CDNEventInterface::ShowWaitUI(bool isShow, E_CDNErrorLogCode reason) {
  // The reason is stored even when nothing is to be shown, so GetWaitingReason can still report
  // it. A false isShow does not hide a screen that is up; HideWaitUI does that.
  State()->WaitingReason = static_cast<int>(reason);
  if (!isShow) return;
  // Marked only where the scripts were told, so that they hear of a hide only after a show.
  if (const auto scripts = Scripts()) {
    mIsShowWaitUI = true;
    scripts->CDNShowUIWaiting();
  }
}

// Clears the reason on every call but tells the scripts only while the mark is set. If no scripts
// are there, the mark stays, so a later call can still deliver the hide.
void CDNEventInterface::HideWaitUI() {
  State()->WaitingReason = static_cast<int>(E_CDNErrorLogCode::None);
  if (!mIsShowWaitUI) return;
  if (const auto scripts = Scripts()) {
    mIsShowWaitUI = false;
    scripts->CDNHideUIWaiting();
  }
}

void CDNEventInterface::ForceUpdate(bool isForceUpdate) { Note(isForceUpdate ? "强更" : "无需强更"); }

std::string CDNEventInterface::GetLanguage(E_CDNLanguage which) {
  return CDNLanguageManager::GetPermissionText(which);
}

void CDNEventInterface::DownloadTotalSize(E_CDNResType type, double bytes) {
  Note(fmt::format("CDN -> 下载总大小 类型：{}  大小:{}", NameOf(type), bytes / 1024 / 1024));
  // The limit is 300 × 1048576 = 314572800 bytes, and a download of exactly that size does not
  // switch scenes. The scene check avoids entering the creation scene a second time.
  if (type == E_CDNResType::GameRes && bytes > kLongDownloadBytes &&
      GameSceneManager::CurrentSceneType != TargetSceneType::CreateRoleScene) {
    GameSceneManager::EnterCreateRoleScene();
  }
}

void CDNEventInterface::ReportErrorLog(E_CDNErrorLogCode code, const std::string& message) {
  CDNAnalytics::ReportError(code, message);
}

void CDNEventInterface::ReportErrorLog(const std::string& message) { CDNAnalytics::ReportError(message); }

// Writes to the log alone, and only while printing is on, whereas the ReportErrorLog methods send
// to analytics regardless of that switch.
void CDNEventInterface::ReportLog(const std::string& message) {
  if (CDNLogManager::PrintCDNLog) LogSubsystem::LogError("CDN -> {}", message);
}

// Whole seconds, with the rest of the milliseconds dropped: 1999 gives 1.
int64_t CDNEventInterface::GetGameTimestamp() { return Time::UnixMilliseconds() / 1000; }
int CDNEventInterface::GetWaitingReason() { return State()->WaitingReason; }

}  // namespace qx
