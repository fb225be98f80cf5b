#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/base/event.h"

namespace qx {

enum class LogType { Error, Assert, Warning, Info, Exception };

struct LogEntry {
  LogType type;
  std::string text;
  std::string stack_trace;
};

// The engine's log, on standard error. Any thread may write. Outside text goes in as an argument, never as
// the format.
class Log {
 public:
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Info, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  // Allocates nothing on the main thread once lines of this length have been written.
  static void Write(LogType type, std::string_view text, std::string_view stack_trace = {});

  // Every entry, on the main thread: at once if it was written there, otherwise in the next frame. What a
  // listener itself logs is printed but not announced.
  static Event<const LogEntry&>& Written();
};

}  // namespace qx
