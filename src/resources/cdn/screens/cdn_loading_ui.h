#pragma once

#include "engine/scene/component.h"

namespace qx {

// The update's progress, for when the scripts that should show it have failed. Once open, it stays until the
// player restarts the game.
struct CDNLoadingUIManager {
  static void ShowLoadingUI();
  static void HideLoadingUI();
};

// Opens that screen if a script error occurs while an update runs.
class CDNCheckLuaException : public Component {
 public:
  static void CreateCheckLuaException();
  static void DestroyCheckLuaException();
  void Update() override;
};

// Widens the text widget of its object to its text.
class CDNTextAdaptive : public Component {
 public:
  void Update() override;

  float Padding = 32;

 private:
  std::string mLastText;
};

}  // namespace qx
