#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "engine/base/handle.h"
#include "engine/base/log.h"

namespace qx {

// Plays timed touches and keys from a text, one command a line; docs/command_line.md describes them.
class InputReplay : public Tracked {
 public:
  // Throws, naming the line, if one is malformed.
  explicit InputReplay(std::string_view text);

  // Injects what is due. Called before each frame.
  void Advance();
  bool IsWaitingForLog() const { return waits_for_log_; }

 private:
  void Parse(std::string_view line);
  void AddTouch(std::string_view action, std::string_view arguments);
  void Hear(const LogEntry& entry);
  // Ends the client with exit code 2 when `until` has waited too long.
  void GiveUp(std::string_view wanted);

  // Each gives true once it is over.
  std::deque<std::function<bool()>> steps_;
  double step_began_ = 0;
  // What has been logged and not yet waited for.
  std::deque<std::string> heard_;
  int log_waits_left_ = 0;
  bool waits_for_log_ = false;
  bool given_up_ = false;
};

}  // namespace qx
