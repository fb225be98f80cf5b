#include "engine/base/log.h"

#include <cstdio>
#include <deque>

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

void Log::Write(LogType type, std::string_view text, std::string_view stack_trace) {
  const std::string_view shown = text.substr(0, text.find_last_not_of("\r\n") + 1);
  // One write a line keeps the lines of different threads apart. The buffers keep their size, so that
  // logging allocates nothing once it has warmed up.
  thread_local std::string line;
  line.clear();
  fmt::format_to(std::back_inserter(line), "[{}] {}\n{}{}", kTypeNames[static_cast<int>(type)], shown,
                 stack_trace, stack_trace.empty() ? "" : "\n");
  std::fwrite(line.data(), 1, line.size(), stderr);

  if (!MainThread::IsCurrent()) {
    LogEntry entry{type, std::string(text), std::string(stack_trace)};
    return MainThread::Post([entry = std::move(entry)] { Announce(entry); });
  }
  // Listeners are not told of what they log themselves, but they may write it: that takes the next entry.
  static auto& entries = *new std::deque<LogEntry>;  // Growing keeps the outer entries where they are.
  static size_t depth = 0;
  if (entries.size() <= depth) entries.resize(depth + 1);
  LogEntry& entry = entries[depth];
  entry.type = type;
  entry.text.assign(text);
  entry.stack_trace.assign(stack_trace);
  ++depth;
  Announce(entry);
  --depth;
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
