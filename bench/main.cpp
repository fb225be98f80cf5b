#include <benchmark/benchmark.h>

#include "app/subsystems.h"
#include "bench/crowd.h"
#include "bench/instance_fill.h"
#include "bench/message_fill.h"
#include "bench/own_process.h"
#include "engine/base/huge_pages.h"
#include "engine/device/device.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/folders.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The library's CSV reporter takes its columns from the first benchmark that reports and stops the process
// when a later one brings a counter it has no column for. Ours report different counters (the floors of plain
// loops count no allocations), so this one holds every run back and writes them at the end, with a column for
// each counter that any of them reported and an empty field where a run has none. The library marks its CSV
// output as one day to be removed; while it has it, it serves here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
class WholeCsvReporter final : public benchmark::CSVReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    runs_.insert(runs_.end(), runs.begin(), runs.end());
  }
  void Finalize() override {
    if (!runs_.empty()) CSVReporter::ReportRuns(runs_);
    runs_.clear();
    CSVReporter::Finalize();
  }

 private:
  std::vector<Run> runs_;
};
#pragma GCC diagnostic pop

bool HasArgument(int argc, char** argv, const char* argument) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], argument) == 0) return true;
  }
  return false;
}

bool HasArgumentStarting(int argc, char** argv, const char* start) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], start, std::strlen(start)) == 0) return true;
  }
  return false;
}

}  // namespace

// All benchmarks share one headless client on the sample's content, so each takes down what it set up.
int main(int argc, char** argv) {
  using namespace qx;
  RestartOnHugePages(argv);
  TakeOwnProcessFlag(argc, argv);
  // Read before the library takes its flags out of the command line. A reporter left empty is the library's
  // own.
  std::unique_ptr<benchmark::BenchmarkReporter> display, file;
  if (HasArgument(argc, argv, "--benchmark_format=csv")) display = std::make_unique<WholeCsvReporter>();
  if (HasArgument(argc, argv, "--benchmark_out_format=csv") &&
      HasArgumentStarting(argc, argv, "--benchmark_out="))
    file = std::make_unique<WholeCsvReporter>();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  const TemporaryFolder data;
  Device::Set("data", data.Get());
  Device::Set("content", BuildFolder() / "sample/content");
  RegisterSubsystems();
  RegisterCrowdBenchmarks();
  RegisterMessageFillBenchmarks();
  RegisterInstanceFillBenchmarks();
  benchmark::RunSpecifiedBenchmarks(display.get(), file.get());
  FrameLoop::Shutdown();
}
