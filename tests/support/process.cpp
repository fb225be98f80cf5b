#include "tests/support/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/base/text.h"

namespace qx {
namespace {

bool Poll(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(280);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

Process::Process(const std::string& program, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), BuildFolder() / "bin" / program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int out = open((folder_ / "out").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  const int log = open((folder_ / "log").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);

  id_ = fork();
  if (id_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // A test that crashes leaves no server behind.
    dup2(out, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out);
  close(log);
  if (id_ < 0) throw std::runtime_error("cannot start " + program);
}

Process::~Process() { Stop(SIGKILL); }

bool Process::HasEnded() {
  if (int status = 0; !exit_code_ && waitpid(id_, &status, WNOHANG) == id_) {
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return exit_code_.has_value();
}

int Process::Wait() {
  return Poll([this] { return HasEnded(); }) ? *exit_code_ : Stop(SIGKILL);
}

int Process::Stop(int signal) {
  if (!HasEnded()) kill(id_, signal);
  return Wait();
}

void Process::Signal(int signal) {
  if (!HasEnded()) kill(id_, signal);
}

bool Process::WaitFor(std::string_view text) {
  const auto is_written = [&] { return Contains(Output(), text) || Contains(LogText(), text); };
  return Poll([&] { return HasEnded() || is_written(); }) && is_written();
}

}  // namespace qx
