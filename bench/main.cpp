#include <benchmark/benchmark.h>

#include "app/subsystems.h"
#include "bench/crowd.h"
#include "bench/own_process.h"
#include "engine/base/huge_pages.h"
#include "engine/device/device.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/folders.h"

// All benchmarks share one headless client on the sample's content, so each takes down what it set up.
int main(int argc, char** argv) {
  using namespace qx;
  RestartOnHugePages(argv);
  TakeOwnProcessFlag(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  const TemporaryFolder data;
  Device::Set("data", data.Get());
  Device::Set("content", BuildFolder() / "sample/content");
  RegisterSubsystems();
  RegisterCrowdBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  FrameLoop::Shutdown();
}
