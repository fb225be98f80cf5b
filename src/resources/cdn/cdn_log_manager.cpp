#include "resources/cdn/cdn_log_manager.h"

#include <span>

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "resources/cdn/cdn_event_manager.h"

namespace qx {
namespace {

// Lines that keep their room, and that of their texts, once they have been reported.
struct Lines {
  void Add(std::string_view text) {
    if (count == texts.size()) texts.emplace_back();
    texts[count++].assign(text);
  }
  std::span<const std::string> Used() const { return {texts.data(), count}; }
  // Takes as much room as `other` has, line by line.
  void Match(const Lines& other) {
    if (texts.size() < other.texts.size()) texts.resize(other.texts.size());
    for (size_t i = 0; i < other.texts.size(); ++i) texts[i].reserve(other.texts[i].capacity());
  }

  std::vector<std::string> texts;
  size_t count = 0;
};

struct Collected {
  void Clear() {
    ErrorMessage.clear();
    ErrorLogMessage.count = WarningLogMessage.count = LogMessage.count = 0;
  }
  void Match(const Collected& other) {
    ErrorLogMessage.Match(other.ErrorLogMessage);
    WarningLogMessage.Match(other.WarningLogMessage);
    LogMessage.Match(other.LogMessage);
  }

  OrderedMap<E_CDNErrorLogCode, std::string> ErrorMessage;
  Lines ErrorLogMessage, WarningLogMessage, LogMessage;
};

struct State {
  std::mutex mutex;
  Collected collected;
  std::string LogSB;
  double timer = 0;
};
State& state = *new State;

void Print(LogType type, std::string_view message) {
  if (!CDNLogManager::PrintCDNLog) return;
  Log::Write(type, message);
  const CalendarTime now = Time::LocalCalendar();
  const std::lock_guard lock(state.mutex);
  state.LogSB += fmt::format("{}/{}/{} {}:{:02}:{:02} | {}\n", now.year, now.month, now.day, now.hour,
                             now.minute, now.second, message);
}

void Collect(Lines Collected::*lines, std::string_view message) {
  const std::lock_guard lock(state.mutex);
  if (CDNLogManager::OpenCDNLogReport) (state.collected.*lines).Add(message);
}

}  // namespace

void CDNLogManager::Init(bool isPrintLog) {
  state.timer = Time::Real();
  PrintCDNLog = isPrintLog;
}

void CDNLogManager::LogError(E_CDNErrorLogCode code, std::string_view message) {
  Print(LogType::Error, fmt::format("ErrorCode: {}  Msg: {}", Describe(code).name, message));
  const std::lock_guard lock(state.mutex);
  if (OpenCDNLogReport) state.collected.ErrorMessage.try_emplace(code, message);
}

void CDNLogManager::LogError(std::string_view message) {
  Print(LogType::Error, message);
  Collect(&Collected::ErrorLogMessage, message);
}

void CDNLogManager::LogWarning(std::string_view message) {
  Print(LogType::Warning, message);
  Collect(&Collected::WarningLogMessage, message);
}

void CDNLogManager::Log(std::string_view message) { Print(LogType::Info, message); }
void CDNLogManager::ReportLog(std::string_view message) { Collect(&Collected::LogMessage, message); }

void CDNLogManager::OnUpdate() {
  // Lends its room, and takes the reported lines' back; a report that comes in between makes its own.
  static Collected& spare = *new Collected;
  Collected collected = std::move(spare);
  {
    const std::lock_guard lock(state.mutex);
    std::swap(collected, state.collected);
    // The two sets of lines take turns, so the one that gathers next is given the room that these needed,
    // and a frame that logs no more than one before it allocates nothing.
    state.collected.Match(collected);
  }
  const auto sink = CDNEventManager::Sink();
  for (const auto& [code, text] : collected.ErrorMessage) sink->ReportErrorLog(code, text);
  for (const std::string& text : collected.ErrorLogMessage.Used()) sink->ReportErrorLog(text);
  for (const std::string& text : collected.WarningLogMessage.Used()) sink->ReportLog(text);
  for (const std::string& text : collected.LogMessage.Used()) sink->ReportLog(text);
  collected.Clear();
  spare = std::move(collected);
}

void CDNLogManager::WriteLogFile() {
  const std::lock_guard lock(state.mutex);
  if (Time::Real() - state.timer <= 1 || state.LogSB.empty()) return;
  AppendToFile(Device::DataFolder() / "G.Log", state.LogSB);
  state.LogSB.clear();
}

}  // namespace qx
