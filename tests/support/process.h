#pragma once

#include <optional>

#include "tests/support/folders.h"

namespace qx {

// One of the programs in build/bin, running beside the test. It is killed if it outlives this object.
class Process {
 public:
  Process(const std::string& program, std::vector<std::string> arguments);
  ~Process();

  // Gives the exit code, or 128 plus the signal that ended it. One that takes absurdly long is killed.
  int Wait();
  int Stop(int signal);
  // Sends the signal and does not wait, as for SIGSTOP and SIGCONT.
  void Signal(int signal);
  // False if the program ends, or takes absurdly long, without having written `text` to either stream.
  [[nodiscard]] bool WaitFor(std::string_view text);

  std::string Output() const { return ReadTextFile(folder_ / "out"); }
  std::string LogText() const { return ReadTextFile(folder_ / "log"); }

 private:
  bool HasEnded();

  TemporaryFolder folder_;
  int id_ = 0;
  std::optional<int> exit_code_;
};

}  // namespace qx
