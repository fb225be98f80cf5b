#include <imgui.h>

#include "core/debug/debug_console.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"
#include "engine/scene/component.h"

namespace qx {
namespace {

constexpr size_t kKeptEntries = 500;

ImVec4 ColorOf(LogType type) {
  if (type == LogType::Info) return {0.9f, 0.9f, 0.9f, 1};
  return type == LogType::Warning ? ImVec4(1, 0.8f, 0.3f, 1) : ImVec4(1, 0.4f, 0.4f, 1);
}

// The log and a command line. The backquote key opens and closes it.
class DebugConsoleWindow : public Component {
 public:
  void OnEnable() override { Log::Written().Add({this, &DebugConsoleWindow::Remember}); }
  void OnDisable() override { Log::Written().Remove({this, &DebugConsoleWindow::Remember}); }

  void Update() override {
    if (!Input::WasPressed(Key::Backquote)) return;
    wants_focus_ = open_ = !open_;
    line_.fill(0);
  }

  void OnDebugPanel() override {
    if (!open_) return;
    ImGui::SetNextWindowPos({20, 60}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({720, 400}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Console", &open_)) {
      DrawButtons();
      DrawEntries();
      DrawCommandLine();
    }
    ImGui::End();
  }

 private:
  void Remember(const LogEntry& entry) {
    if (entries_.size() == kKeptEntries) entries_.pop_front();
    entries_.push_back(entry);
  }

  void DrawButtons() {
    if (ImGui::Button("Clear")) entries_.clear();
    ImGui::SameLine();
    if (ImGui::Button("Commands")) {
      for (const std::string& usage : DebugConsole::Usages(line_.data())) Remember({LogType::Info, usage});
    }
    ImGui::SameLine();
    if (ImGui::Button("Server bean")) DebugConsole::ServerBean().FireGuarded();
  }

  void DrawEntries() {
    ImGui::BeginChild("entries", {0, -ImGui::GetFrameHeightWithSpacing()}, true);
    for (const LogEntry& entry : entries_) {
      ImGui::TextColored(ColorOf(entry.type), "%s", entry.text.c_str());
      if (!entry.stack_trace.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", entry.stack_trace.c_str());
    }
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1);
    ImGui::EndChild();
  }

  void DrawCommandLine() {
    if (std::exchange(wants_focus_, false)) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1);
    if (!ImGui::InputText("##line", line_.data(), line_.size(), ImGuiInputTextFlags_EnterReturnsTrue)) return;
    const std::string line = line_.data();
    line_.fill(0);
    wants_focus_ = true;
    Log::Info("> {}", line);
    DebugConsole::Execute(line);
  }

  std::deque<LogEntry> entries_;
  std::array<char, 256> line_{};
  bool open_ = false, wants_focus_ = false;
};

}  // namespace

QX_TYPE(DebugConsoleWindow, Component) {}

}  // namespace qx
