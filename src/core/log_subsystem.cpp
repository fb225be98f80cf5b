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

// Each keeps its chunks, with their texts' room, for the next frame; only the first `count` are in use.
struct LogChunks {
  std::vector<LogChunk> chunks;
  size_t count = 0;
};

std::mutex mutex;
auto& mLogs = *new LogChunks;
auto& mDue = *new LogChunks;
auto& mCachedError = *new std::unordered_set<std::string>;

void CaptureError(const LogEntry& entry) {
  if (entry.type != LogType::Error && entry.type != LogType::Exception) return;
  Log::Write(LogType::Error, entry.text);
  if (!entry.stack_trace.empty()) Log::Write(LogType::Error, entry.stack_trace);
  LogSubsystem::WriteLOG(fmt::format("\n{}\n{}", entry.text, entry.stack_trace));
}

}  // namespace

void LogSubsystem::Collect(LogType type, fmt::string_view format, fmt::format_args args) {
  if (bPrintLogImmediate) {
    thread_local std::string text;
    text.clear();
    fmt::vformat_to(std::back_inserter(text), format, args);
    if (!text.empty()) qx::Log::Write(type, text);
    return;
  }
  const std::lock_guard lock(mutex);
  if (mLogs.count == mLogs.chunks.size()) mLogs.chunks.emplace_back();
  LogChunk& chunk = mLogs.chunks[mLogs.count];
  chunk.mType = type;
  chunk.mLog.clear();
  fmt::vformat_to(std::back_inserter(chunk.mLog), format, args);
  if (!chunk.mLog.empty()) ++mLogs.count;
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
  // Printing calls listeners, which may log in turn: that waits for the next frame.
  static bool printing = false;
  if (std::exchange(printing, true)) return;
  if (const std::lock_guard lock(mutex); mLogs.count > 0) std::swap(mLogs, mDue);
  for (size_t i = 0; i < mDue.count; ++i) qx::Log::Write(mDue.chunks[i].mType, mDue.chunks[i].mLog);
  mDue.count = 0;
  printing = false;
}

}  // namespace qx
