#pragma once

#include "engine/scene/component.h"

namespace qx {

// The overlay's line for the client's own text: what was added since the overlay's last update.
class CustomCounterData {
 public:
  static void AddData(std::string_view text);
  static void AddData(char character) { AddData({&character, 1}); }
  static void NewLine() { AddData('\n'); }
  static void ClearData() { DataContent.clear(); }

  void UpdateValue();
  const std::string& Text() const { return text_; }

 private:
  static inline std::string DataContent;
  std::string text_;
};

// The frame rate and the custom counter, in a corner of the screen. The console's "stats" shows it.
class FrameRateOverlay : public Component {
 public:
  void Update() override;
  void OnDisable() override { s_shown = false; }
  void OnDebugPanel() override;
  // Whether an overlay is on the screen, so that the custom counter's text is worth writing.
  static bool IsShown() { return s_shown; }

  bool shown = false, counts_frames = true;
  CustomCounterData custom_counter;

 private:
  float elapsed_ = 0, longest_frame_ = 0;
  int frames_ = 0;
  std::string rate_text_;
  static inline bool s_shown = false;
};

}  // namespace qx
