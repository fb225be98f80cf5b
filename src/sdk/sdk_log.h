#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>

namespace qx {

// Where the SDK layer's lines go. They are finished texts, never formats.
class ISDKLog {
 public:
  virtual ~ISDKLog() = default;
  virtual void Debug(std::string_view text) = 0;
  virtual void Error(std::string_view text) = 0;
};

// Writes "<tag>: <line>" to a sink, once it has one.
struct TaggedLog {
  template <class... Args>
  void Debug(fmt::format_string<Args...> format, Args&&... args) const {
    if (SDKLog) SDKLog->Debug(Tagged(fmt::format(format, std::forward<Args>(args)...)));
  }
  template <class... Args>
  void Error(fmt::format_string<Args...> format, Args&&... args) const {
    if (SDKLog) SDKLog->Error(Tagged(fmt::format(format, std::forward<Args>(args)...)));
  }
  std::string Tagged(std::string_view line) const { return fmt::format("{}: {}", Tag, line); }

  std::string_view Tag;
  std::shared_ptr<ISDKLog> SDKLog;
};

}  // namespace qx
