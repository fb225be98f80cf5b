#include "resources/cdn/cdn_log_manager.h"

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "resources/cdn/cdn_event_manager.h"

namespace qx {
namespace {

using Lines = std::vector<std::string>;

struct Collected {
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

void Print(LogType type, const std::string& message) {
  if (!CDNLogManager::PrintCDNLog) return;
  Log::Write(type, message);
  const CalendarTime now = Time::LocalCalendar();
  const std::lock_guard lock(state.mutex);
  state.LogSB += fmt::format("{}/{}/{} {}:{:02}:{:02} | {}\n", now.year, now.month, now.day, now.hour,
                             now.minute, now.second, message);
}

void Collect(Lines Collected::*lines, const std::string& message) {
  const std::lock_guard lock(state.mutex);
  if (CDNLogManager::OpenCDNLogReport) (state.collected.*lines).push_back(message);
}

}  // namespace

void CDNLogManager::Init(bool isPrintLog) {
  state.timer = Time::Real();
  PrintCDNLog = isPrintLog;
}

void CDNLogManager::LogError(E_CDNErrorLogCode code, const std::string& message) {
  Print(LogType::Error, fmt::format("ErrorCode: {}  Msg: {}", Describe(code).name, message));
  const std::lock_guard lock(state.mutex);
  if (OpenCDNLogReport) state.collected.ErrorMessage.try_emplace(code, message);
}

void CDNLogManager::LogError(const std::string& message) {
  Print(LogType::Error, message);
  Collect(&Collected::ErrorLogMessage, message);
}

void CDNLogManager::LogWarning(const std::string& message) {
  Print(LogType::Warning, message);
  Collect(&Collected::WarningLogMessage, message);
}

void CDNLogManager::Log(const std::string& message) { Print(LogType::Info, message); }
void CDNLogManager::ReportLog(const std::string& message) { Collect(&Collected::LogMessage, message); }

void CDNLogManager::OnUpdate() {
  std::unique_lock lock(state.mutex);
  const Collected collected = std::exchange(state.collected, {});
  lock.unlock();
  const auto sink = CDNEventManager::Sink();
  for (const auto& [code, text] : collected.ErrorMessage) sink->ReportErrorLog(code, text);
  for (const std::string& text : collected.ErrorLogMessage) sink->ReportErrorLog(text);
  for (const std::string& text : collected.WarningLogMessage) sink->ReportLog(text);
  for (const std::string& text : collected.LogMessage) sink->ReportLog(text);
}

void CDNLogManager::WriteLogFile() {
  const std::lock_guard lock(state.mutex);
  if (Time::Real() - state.timer <= 1 || state.LogSB.empty()) return;
  AppendToFile(Device::DataFolder() / "G.Log", state.LogSB);
  state.LogSB.clear();
}

}  // namespace qx
