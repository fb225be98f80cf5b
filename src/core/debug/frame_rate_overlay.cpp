#include "core/debug/frame_rate_overlay.h"

#include <imgui.h>

#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr float kRefreshSeconds = 0.5f;
// Nobody empties the shared text while there is no overlay.
constexpr size_t kLongestCustomText = 4096;

}  // namespace

QX_TYPE(FrameRateOverlay, Component) { type.Field("shown", &FrameRateOverlay::shown); }

void CustomCounterData::AddData(std::string_view text) {
  if (DataContent.size() < kLongestCustomText) DataContent += text;
}

void CustomCounterData::UpdateValue() {
  text_.swap(DataContent);
  DataContent.clear();
}

void FrameRateOverlay::Update() {
  ++frames_;
  elapsed_ += Time::UnscaledDelta();
  longest_frame_ = std::max(longest_frame_, Time::UnscaledDelta());
  if (elapsed_ < kRefreshSeconds) return;
  rate_text_.clear();
  fmt::format_to(std::back_inserter(rate_text_), "FPS {:.0f}  worst {:.1f} ms",
                 static_cast<float>(frames_) / elapsed_, longest_frame_ * 1000);
  custom_counter.UpdateValue();
  frames_ = 0;
  elapsed_ = longest_frame_ = 0;
}

void FrameRateOverlay::OnDebugPanel() {
  if (!shown) return;
  ImGui::SetNextWindowPos({8, 8});
  ImGui::SetNextWindowBgAlpha(0.4f);
  if (ImGui::Begin("Frame rate", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    if (counts_frames) ImGui::TextUnformatted(rate_text_.c_str());
    ImGui::TextColored(ImColor(85, 218, 102, 200), "%s", custom_counter.Text().c_str());
  }
  ImGui::End();
}

}  // namespace qx
