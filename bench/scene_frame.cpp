/*
 * Compares a frame of the engine's loop over 10,000 components with plain virtual calls to as many
 * in a vector, which belong to no scene object.
 */
#include "bench/frame_meter.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr int kComponents = 10000;

struct Ticker : Component {
  void Update() override { ++ticks; }
  int ticks = 0;
};

void Ours(benchmark::State& state) {
  SceneObject& root = SceneObject::Create("Tickers");
  for (int i = 0; i < kComponents; ++i) SceneObject::Create("Ticker", root).AddComponent<Ticker>();
  // The first frame after the components are made is left out of the measurement.
  FrameLoop::Step(0.016);
  FrameMeter meter(state);
  for (auto _ : state) meter.Measure([] { FrameLoop::Step(0.016); });
  root.DestroyNow();
}
BENCHMARK(Ours)->Name("SceneFrame/ours");

void Floor(benchmark::State& state) {
  std::vector<std::unique_ptr<Component>> tickers;
  for (int i = 0; i < kComponents; ++i) tickers.push_back(std::make_unique<Ticker>());
  for (auto _ : state) {
    for (const auto& ticker : tickers) ticker->Update();
    // Makes the compiler write the counts back in every pass.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor)->Name("SceneFrame/floor");

}  // namespace
}  // namespace qx
