/*
 * Counts frames and unscaled time in each Update, and once half a second has gathered turns them
 * into the text that OnDebugPanel draws. The same refresh takes over the shared custom text, so
 * both lines change together.
 */
#include "core/debug/frame_rate_overlay.h"

#include "engine/base/time.h"
#include "engine/graphics/panel.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr float kRefreshSeconds = 0.5f;
constexpr Color kCustomColor{85 / 255.0f, 218 / 255.0f, 102 / 255.0f, 200 / 255.0f};
// Nobody empties the shared text while there is no overlay.
constexpr size_t kLongestCustomText = 4096;

}  // namespace

QX_TYPE(FrameRateOverlay, Component) { type.Field("shown", &FrameRateOverlay::shown); }

void CustomCounterData::AddData(std::string_view text) {
  // The length is checked before appending, so a piece goes in whole or not at all.
  if (DataContent.size() < kLongestCustomText) DataContent += text;
}

void CustomCounterData::UpdateValue() {
  text_.swap(DataContent);
  DataContent.clear();
}

void FrameRateOverlay::Update() {
  s_shown = shown;
  ++frames_;
  elapsed_ += Time::UnscaledDelta();
  longest_frame_ = std::max(longest_frame_, Time::UnscaledDelta());
  if (elapsed_ < kRefreshSeconds) return;
  // 30 frames in 0.5 seconds give 60 FPS, and a longest frame of 0.025 seconds gives 25.0 ms.
  rate_text_.clear();
  fmt::format_to(std::back_inserter(rate_text_), "FPS {:.0f}  worst {:.1f} ms",
                 static_cast<float>(frames_) / elapsed_, longest_frame_ * 1000);
  custom_counter.UpdateValue();
  frames_ = 0;
  elapsed_ = longest_frame_ = 0;
}

void FrameRateOverlay::OnDebugPanel() {
  if (!shown) return;
  Panel::Overlay("Frame rate", {8, 8}, [&] {
    if (counts_frames) Panel::Text(rate_text_);
    Panel::Text(custom_counter.Text(), kCustomColor);
  });
}

}  // namespace qx
