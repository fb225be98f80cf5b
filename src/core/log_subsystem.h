#pragma once

#include <atomic>
#include <exception>

#include "core/subsystem.h"
#include "engine/base/log.h"

namespace qx {

// The game's log, for any thread. Entries are collected, and printed to the engine's log once a frame. Before
// Init, and outside development builds, a call is a flag test. Outside text goes in as an argument. Entries
// are written into kept buffers, so that a game that logs as much each frame allocates nothing for it.
class LogSubsystem : public ISubsystem {
 public:
  template <class... Args>
  static void Log(fmt::format_string<Args...> format, Args&&... args) {
    Add(LogType::Info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    Add(LogType::Warning, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Add(LogType::Error, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void LogWarningStack(fmt::format_string<Args...> format, Args&&... args) {
    LogWarning(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogErrorStack(fmt::format_string<Args...> format, Args&&... args) {
    LogError(format, std::forward<Args>(args)...);
  }

  static void WriteException(std::string_view description, const std::exception& exception);
  static void WriteException(std::string_view title, std::string_view text);
  // Appends to today's exception file, each distinct text once, while the error cache is on.
  static void WriteLOG(const std::string& text);

  // As a log sink for the platform SDK.
  virtual void Debug(std::string_view text) { Log("{}", text); }
  virtual void Error(std::string_view text) { LogError("{}", text); }

  void Init() override;
  void Exit() override;
  void Update() override;
  void OnApplicationQuit() override { Update(); }

  static inline std::atomic<bool> bActiveLog = false, bPrintLogImmediate = false, s_bUseErrorCache = false;

 private:
  static void Add(LogType type, fmt::string_view format, fmt::format_args args) {
    if (bActiveLog || bPrintLogImmediate) Collect(type, format, args);
  }
  static void Collect(LogType type, fmt::string_view format, fmt::format_args args);
};

}  // namespace qx
