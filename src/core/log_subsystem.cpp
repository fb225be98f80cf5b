#include "core/log_subsystem.h"

#include "core/game_util.h"
#include "engine/base/time.h"
#include "engine/device/device.h"

namespace qx {
namespace {

struct LogChunk {
  LogType mType;
  std::string mLog;
};

std::mutex mutex;
auto& mLogs = *new std::vector<LogChunk>;
auto& mCachedError = *new std::unordered_set<std::string>;

void CaptureError(const LogEntry& entry) {
  if (entry.type != LogType::Error && entry.type != LogType::Exception) return;
  Log::Write(LogType::Error, entry.text);
  if (!entry.stack_trace.empty()) Log::Write(LogType::Error, entry.stack_trace);
  LogSubsystem::WriteLOG(fmt::format("\n{}\n{}", entry.text, entry.stack_trace));
}

}  // namespace

void LogSubsystem::Collect(LogType type, std::string text) {
  if (text.empty()) return;
  if (bPrintLogImmediate) return qx::Log::Write(type, std::move(text));
  const std::lock_guard lock(mutex);
  mLogs.push_back({type, std::move(text)});
}

void LogSubsystem::WriteException(std::string_view description, const std::exception& exception) {
  const auto* ours = dynamic_cast<const qx::Error*>(&exception);
  const std::string text =
      fmt::format("{}\n{}\n{}\n", description, exception.what(), ours ? ours->StackTrace() : "");
  WriteLOG(text);
  LogError("{}", text);
}

void LogSubsystem::WriteException(std::string_view title, std::string_view text) {
  WriteLOG(fmt::format("[{}]\n{}", title, text));
}

void LogSubsystem::WriteLOG(const std::string& text) {
  if (!s_bUseErrorCache) return;
  if (const std::lock_guard lock(mutex); !mCachedError.insert(text).second) return;
  const CalendarTime today = Time::LocalCalendar();
  const std::string name = fmt::format("Exception_{}_{}_{}.log", today.year, today.month, today.day);
  GameUtil::SaveStringToFile(Device::DataFolder() / name, text, true);
}

void LogSubsystem::Init() {
  qx::Log::Written().Add(&CaptureError);
  bActiveLog = Device::IsDevelopmentBuild();
}

void LogSubsystem::Exit() { qx::Log::Written().Remove(&CaptureError); }

void LogSubsystem::Update() {
  // Printing calls listeners, which may log in turn.
  std::vector<LogChunk> due;
  if (const std::lock_guard lock(mutex); !mLogs.empty()) due.swap(mLogs);
  for (LogChunk& chunk : due) qx::Log::Write(chunk.mType, std::move(chunk.mLog));
}

}  // namespace qx
