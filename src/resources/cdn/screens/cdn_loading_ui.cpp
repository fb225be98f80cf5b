/*
 * Shows the progress of an update without the scripts once one of them has failed. The watcher
 * checks the error flag and the update's stage in every frame and opens the screen, which from
 * then on copies the shared CDNUpdateStateData into its widgets frame by frame. When the stage is
 * None or UpdateEnd, the screen puts up a dialog whose button quits the game. CDNTextAdaptive
 * works independently of all this.
 */
#include "resources/cdn/screens/cdn_loading_ui.h"

#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "engine/base/numbers.h"
#include "engine/base/text.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_rect.h"
#include "engine/lua/value.h"
#include "engine/reflection/declare.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "resources/cdn/screens/built_in_screen.h"
#include "resources/cdn/screens/cdn_language_manager.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "resources/cdn/screens/dialog_ui_manager.h"

namespace qx {
namespace {

using enum E_CDNUpdateStage;

// A stage without a row, such as None, leaves the state line empty.
constexpr std::pair<E_CDNUpdateStage, std::string_view> kStageKeys[] = {
    {UpdateStart, "System_CDN_UpdateStart"},
    {CheckRes, "System_CDN_CheckRes"},
    {ReadyUpdateRes, "System_CDN_ReadyUpdateRes"},
    {Downloading, "System_CDN_Downloading"},
    {Unzip, "System_CDN_Unzip"},
    {ResOptimize, "System_CDN_ResOptimize"},
    {UpdateEnd, "System_CDN_UpdateFinished"},
};

bool IsUpdating() {
  const E_CDNUpdateStage stage = CDNUpdateStater::CDNUpdateData()->UpdateState();
  return stage != None && stage != UpdateEnd;
}

class CDNLoadingUI : public Component {
 public:
  void OnCreate() override {
    LogSubsystem::LogError("lua出错 启用临时更新UI");
    if (screen_.Load("GUI/Template/CDNUpdateUIFrame")) screen_.root->SetParent(Object(), Keep::Local);
  }

  void Update() override {
    // The update is over, but the scripts cannot go on from here.
    if (!IsUpdating()) {
      // Asked for again in every such frame, so the dialog cannot be dismissed for good: OK hides
      // it and requests the quit, and a further frame would bring it back.
      DialogUIManager::ShowDialog(Text("System_CDN_DialogTitle"), Text("System_CDN_Restart"),
                                  Text("System_CDN_OK"), [] { FrameLoop::RequestQuit(); });
    }
    UpdateCDNProgress(*CDNUpdateStater::CDNUpdateData());
  }

 private:
  // Each is looked up once, since a broken script would fail again in every frame. This screen is there for
  // broken scripts, so a text that they fail to give is the built-in one.
  const std::string& Text(std::string_view key) {
    if (const std::string* text = FindValue(texts_, key)) return *text;
    std::string text = GuardedOr(CDNLanguageManager::GetBuiltInLanguage(key),
                                 [&] { return CDNLanguageManager::GetLanguage(key); });
    // The built-in text is kept too, so a script that recovers later does not change a text this
    // screen has already looked up.
    return texts_.emplace(key, std::move(text)).first->second;
  }

  void UpdateCDNProgress(const CDNUpdateStateData& data) {
    const E_CDNUpdateStage stage = data.UpdateState();
    const auto reason = static_cast<E_CDNErrorLogCode>(data.WaitingReason);
    if (const Handle slider = screen_.Find<UiSlider>("Slider")) slider->SetValue(data.Progress);
    const auto* key = std::ranges::find(kStageKeys, stage, [](const auto& entry) { return entry.first; });
    screen_.SetText("UpdateState", key == std::end(kStageKeys) ? "" : Text(key->second));
    // Cut to one decimal, not rounded: 0.4567 becomes 456.7, then 456, then 45.6%. Thus 0.9999
    // still reads 99.9%, and 100% appears only when the progress is full.
    screen_.SetText("Progress",
                    FloatText(static_cast<float>(TruncateToInt(data.Progress * 1000)) / 10) + "%");

    // The size label and CDNDes take turns, so one of the two is visible at a time. A wait reason
    // hides the figures even while the stage is still Downloading.
    const bool shows_figures = stage == Downloading && reason == E_CDNErrorLogCode::None;
    screen_.Show<UiText>("DownloadSizeLabel", shows_figures);
    screen_.Show<UiText>("CDNDes", !shows_figures);
    if (shows_figures) {
      screen_.SetText("DownloadSizeLabel", Text("System_CDN_DownloadSize"));
      screen_.SetText("DownloadSize", data.DownloadedSize + "/" + data.TotalSizes);
      screen_.SetText("DownloadSpeedLabel", Text("System_CDN_DownloadSpeed"));
      screen_.SetText("DownloadSpeed", data.DownloadSpeed);
    } else if (reason == E_CDNErrorLogCode::NetworkFail) {
      screen_.SetText("CDNDes", Text("System_CDN_NetOut"));
    } else {
      // Clearing matters as well, since the widget would otherwise keep the tip or the network
      // message of an earlier frame. A reason other than NetworkFail gets no text of its own.
      screen_.SetText("CDNDes", stage == Unzip || stage == ResOptimize ? Text("System_CDN_Tips") : "");
    }
  }

  BuiltInScreen screen_;
  TextMap<std::string> texts_;
};

Handle<CDNLoadingUI> fallback_screen;
Handle<CDNCheckLuaException> watcher;

}  // namespace

void CDNLoadingUIManager::ShowLoadingUI() {
  // The watcher calls this in every frame while its condition holds; the check keeps it to one
  // screen.
  if (!fallback_screen) fallback_screen = CreatePersistent<CDNLoadingUI>("_CDNLoadingUI_");
}

void CDNLoadingUIManager::HideLoadingUI() {
  if (fallback_screen) fallback_screen->Object().DestroyNow();
}

void CDNCheckLuaException::CreateCheckLuaException() {
  if (!watcher) watcher = CreatePersistent<CDNCheckLuaException>("_CDNCheckLuaException_");
}

void CDNCheckLuaException::DestroyCheckLuaException() {
  if (watcher) watcher->Object().DestroyNow();
}

void CDNCheckLuaException::Update() {
  // An error from before the update counts too, if the flag is still set when a stage begins.
  if (lua::ScriptError::occurred && IsUpdating()) CDNLoadingUIManager::ShowLoadingUI();
}

QX_TYPE(CDNTextAdaptive, Component) { type.Field("Padding", &CDNTextAdaptive::Padding); }

void CDNTextAdaptive::Update() {
  const Handle label = Object().GetComponent<UiText>();
  // mLastText starts out empty, so an empty label keeps its size until it gets a text. A new
  // Padding likewise takes effect only with the next change of text.
  if (!label || label->text == mLastText) return;
  mLastText = label->text;
  label->GetRect().SetSize({label->PreferredWidth() + Padding, label->GetRect().Size().y});
}

}  // namespace qx
