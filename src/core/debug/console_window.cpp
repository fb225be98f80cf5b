/*
 * Collects log entries while enabled and, once opened, draws them above a text field for commands.
 * A submitted line is echoed to the log and handed to DebugConsole::Execute, and what that logs
 * comes back through Remember into the same list. The list fills whether or not the window is
 * open, so earlier entries are there when it opens.
 */
#include "core/debug/debug_console.h"
#include "engine/base/log.h"
#include "engine/graphics/panel.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"
#include "engine/scene/component.h"

namespace qx {
namespace {

constexpr size_t kKeptEntries = 500;
constexpr float kCommandLineHeight = 28;

Color ColorOf(LogType type) {
  if (type == LogType::Info) return {0.9f, 0.9f, 0.9f, 1};
  return type == LogType::Warning ? Color{1, 0.8f, 0.3f, 1} : Color{1, 0.4f, 0.4f, 1};
}

// The log and a command line. The backquote key opens and closes it.
class DebugConsoleWindow : public Component {
 public:
  void OnEnable() override { Log::Written().Add({this, &DebugConsoleWindow::Remember}); }
  void OnDisable() override { Log::Written().Remove({this, &DebugConsoleWindow::Remember}); }

  void Update() override {
    if (!Input::WasPressed(Key::Backquote)) return;
    // Closing withdraws the focus request too, and a half-typed line is dropped either way.
    wants_focus_ = open_ = !open_;
    line_.fill(0);
  }

  void OnDebugPanel() override {
    if (!open_) return;
    Panel::Window("Console", {20, 60, 720, 400}, &open_, [&] {
      DrawButtons();
      Panel::Box("entries", -kCommandLineHeight, [&] { DrawEntries(); });
      DrawCommandLine();
    });
  }

 private:
  void Remember(const LogEntry& entry) {
    // The 501st entry pushes out the oldest.
    if (entries_.size() == kKeptEntries) entries_.pop_front();
    entries_.push_back(entry);
  }

  void DrawButtons() {
    if (Panel::Button("Clear")) entries_.clear();
    Panel::SameLine();
    if (Panel::Button("Commands")) {
      // The text typed so far is the prefix, so an empty line lists all commands. The usages go
      // into this window only, not to the log.
      for (const std::string& usage : DebugConsole::Usages(line_.data())) Remember({LogType::Info, usage});
    }
    Panel::SameLine();
    if (Panel::Button("Server bean")) DebugConsole::ServerBean().FireGuarded();
  }

  void DrawEntries() {
    for (const LogEntry& entry : entries_) {
      Panel::Text(entry.text, ColorOf(entry.type));
      Panel::Tooltip(entry.stack_trace);
    }
    Panel::KeepAtBottom();
  }

  void DrawCommandLine() {
    if (std::exchange(wants_focus_, false)) Panel::FocusNext();
    if (!Panel::TextField(nullptr, line_)) return;
    // Copied out, because the field is emptied before the command runs.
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
