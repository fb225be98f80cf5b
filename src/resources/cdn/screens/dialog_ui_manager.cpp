/*
 * Fills and shows a single dialog, which is loaded on first use and then reused. InitDialog ties
 * the buttons to two fixed handlers, and these run whatever callbacks the latest ShowDialog has
 * stored in UI. A new call therefore replaces an open dialog along with its actions, without
 * running the old ones.
 */
#include "resources/cdn/screens/dialog_ui_manager.h"

#include "engine/base/log.h"
#include "engine/canvas/ui_controls.h"
#include "resources/cdn/screens/built_in_screen.h"
#include "resources/cdn/screens/cdn_language_manager.h"

namespace qx {
namespace {

struct CDNDialogUI : BuiltInScreen {
  Callback<void()> OKCallback, CancelCallback;
  std::string content;  // What it shows, or showed last.
};
CDNDialogUI& UI = *new CDNDialogUI;

void OnClick_OK() {
  // Hidden before the action runs, because the action may open the dialog again, and hiding it
  // afterwards would close the new one.
  DialogUIManager::HideDialog();
  UI.OKCallback();
}

void OnClick_Cancel() {
  DialogUIManager::HideDialog();
  UI.CancelCallback();
}

bool InitDialog() {
  if (UI.root) return true;
  if (!UI.Load("GUI/Template/CDNDiaLogFrame")) return false;
  for (const auto& [name, handler] :
       {std::pair("OKBtn", &OnClick_OK), {"SingleOKBtn", &OnClick_OK}, {"CancelBtn", &OnClick_Cancel}}) {
    if (const Handle button = UI.Find<UiButton>(name)) button->on_click.Add(handler);
  }
  return true;
}

}  // namespace

void DialogUIManager::ShowDialog(std::string_view title, std::string_view content, std::string_view ok,
                                 Callback<void()> okCallback, std::string_view cancel,
                                 Callback<void()> cancelCallback) {
  // If the template cannot be loaded, neither callback is kept or run.
  if (!InitDialog()) return;
  // The fallback screen shows its last dialog again in every frame.
  if (!UI.root->IsActiveSelf() || content != UI.content) Log::Info("Dialog: {}", content);
  UI.content = content;
  UI.root->SetActive(true);
  UI.SetText("TitleText", title);
  UI.SetText("ContentLab", content);
  UI.SetText("OKLab", ok);
  UI.SetText("SingleOKLab", ok);
  UI.SetText("CancelLab", cancel);
  // The callback decides, not the text: a cancel text without a callback still gives the single
  // button. This has to be read before the callback is moved away below.
  const bool has_choice = static_cast<bool>(cancelCallback);
  UI.Show<UiButton>("OKBtn", has_choice);
  UI.Show<UiButton>("CancelBtn", has_choice);
  UI.Show<UiButton>("SingleOKBtn", !has_choice);
  UI.OKCallback = std::move(okCallback);
  UI.CancelCallback = std::move(cancelCallback);
}

void DialogUIManager::ShowUpdateDialog(std::string_view content, std::string_view okKey,
                                       Callback<void()> okCallback, Callback<void()> cancelCallback) {
  const auto text = [](std::string_view key) { return CDNLanguageManager::GetLanguage(key); };
  const std::string cancel = cancelCallback ? text("System_CDN_Cancel") : std::string();
  ShowDialog(text("System_CDN_DialogTitle"), content, text(okKey), std::move(okCallback), cancel,
             std::move(cancelCallback));
}

void DialogUIManager::HideDialog() {
  if (UI.root) UI.root->SetActive(false);
}

void DialogUIManager::DestroyDialog() {
  // UI is blank by the time the instance is destroyed, so the next ShowDialog loads the template
  // and ties the buttons anew. The stored callbacks are released as well.
  ResourceManager::DestroyResourceInstance(std::exchange(UI, {}).root, true);
}

}  // namespace qx
