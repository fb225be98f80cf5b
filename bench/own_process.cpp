#include "bench/own_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "tests/support/folders.h"

extern char** environ;

namespace qx {
namespace {

constexpr std::string_view kFlag = "--in-own-process";
bool own_process = false;

double SecondsPer(std::string_view unit) {
  if (unit == "ns") return 1e-9;
  if (unit == "us") return 1e-6;
  if (unit == "ms") return 1e-3;
  return 1;
}

// Runs this program with `arguments` and its output thrown away, and gives its exit code, or 128 plus the
// signal that ended it.
int Run(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), std::filesystem::read_symlink("/proc/self/exe"));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure) return 127;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool IsOwnProcess() { return own_process; }

void TakeOwnProcessFlag(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != kFlag) continue;
    own_process = true;
    std::memmove(argv + i, argv + i + 1, sizeof(char*) * static_cast<size_t>(argc - i));
    --argc;
    --i;
  }
}

// An error is reported from inside the measured loop: the library checks that every repetition of a benchmark
// ran as many iterations, errors among them, and one that ended before its loop began would stop the whole
// run.
void RunInOwnProcess(benchmark::State& state, const std::string& name) {
  const TemporaryFolder folder;
  const Path results = folder / "results.json";
  const int code =
      Run({std::string(kFlag), fmt::format("--benchmark_filter=^{}/", name), "--benchmark_repetitions=1",
           fmt::format("--benchmark_out={}", results.string()), "--benchmark_out_format=json"});
  std::string error;
  double seconds = 0;
  if (code != 0) {
    error = fmt::format("{} ended with {}", name, code);
  } else {
    try {
      // A child that ran nothing, or stopped while it wrote, leaves an empty or broken file.
      const Json report = Json::Parse(ReadTextFile(results));
      const Json::Array& runs = report["benchmarks"].Items();
      const Json* failed = runs.size() == 1 ? runs[0].Find("error_message") : nullptr;
      if (failed) {
        error = fmt::format("{}: {}", name, failed->AsString());
      } else if (runs.size() != 1 || runs[0].Find("error_occurred")) {
        error = fmt::format("{} measured nothing", name);
      } else {
        const Json& run = runs[0];
        seconds = run["real_time"].AsDouble() * SecondsPer(run["time_unit"].AsString());
        // What is left beside Google Benchmark's own members are the counters.
        constexpr std::string_view kOwn[] = {"name",
                                             "family_index",
                                             "per_family_instance_index",
                                             "run_name",
                                             "run_type",
                                             "repetitions",
                                             "repetition_index",
                                             "threads",
                                             "iterations",
                                             "real_time",
                                             "cpu_time",
                                             "time_unit"};
        for (const auto& [key, value] : run.Members()) {
          if (std::ranges::find(kOwn, key) == std::end(kOwn) && value.IsNumber())
            state.counters[key] = value.AsDouble();
        }
      }
    } catch (const std::exception& failure) {
      error = fmt::format("{} left results that cannot be read: {}", name, failure.what());
    }
  }
  for (auto _ : state) {
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace qx
