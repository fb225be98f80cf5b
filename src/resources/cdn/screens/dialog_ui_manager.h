#pragma once

#include <string>

#include "engine/base/callback.h"

namespace qx {

// The one dialog of the launcher request and the update. It needs no scripts.
struct DialogUIManager {
  // Replaces what it was showing. With a cancel action it has two buttons, otherwise one.
  static void ShowDialog(std::string_view title, std::string_view content, std::string_view ok,
                         Callback<void()> okCallback, std::string_view cancel = {},
                         Callback<void()> cancelCallback = {});
  // The same under the update's title, with the buttons named by their keys in the language table.
  static void ShowUpdateDialog(std::string_view content, std::string_view okKey, Callback<void()> okCallback,
                               Callback<void()> cancelCallback = {});
  static void HideDialog();
  static void DestroyDialog();
};

}  // namespace qx
