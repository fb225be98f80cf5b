#include "engine/base/log.h"

#include <cstdio>

#include "engine/base/thread_pool.h"

namespace qx {
namespace {

constexpr const char* kTypeNames[] = {"error", "assert", "warning", "info", "exception"};

void Announce(const LogEntry& entry) {
  static bool announcing = false;
  if (std::exchange(announcing, true)) return;
  Log::Written().FireGuarded(entry);
  announcing = false;
}

}  // namespace

void Log::Write(LogType type, std::string text, std::string stack_trace) {
  const std::string_view shown(text.data(), text.find_last_not_of("\r\n") + 1);
  // One write a line keeps the lines of different threads apart.
  const std::string line = fmt::format("[{}] {}\n{}{}", kTypeNames[static_cast<int>(type)], shown,
                                       stack_trace, stack_trace.empty() ? "" : "\n");
  std::fwrite(line.data(), 1, line.size(), stderr);

  LogEntry entry{type, std::move(text), std::move(stack_trace)};
  if (MainThread::IsCurrent()) return Announce(entry);
  MainThread::Post([entry = std::move(entry)] { Announce(entry); });
}

Event<const LogEntry&>& Log::Written() {
  static auto& written = *new Event<const LogEntry&>;  // Static destructors may still log.
  return written;
}

void LogException(const std::exception& error) {
  const auto* ours = dynamic_cast<const Error*>(&error);
  Log::Write(LogType::Exception, error.what(), ours ? ours->StackTrace() : std::string());
}

}  // namespace qx
