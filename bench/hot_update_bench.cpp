#include <malloc.h>

#include "bench/frame_meter.h"
#include "engine/base/crypto.h"
#include "engine/base/text.h"
#include "engine/base/zip.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "engine/scene/frame_loop.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_manager.h"
#include "tests/support/folders.h"
#include "tests/support/local_cdn.h"
#include "tools/pack/publisher.h"

namespace qx {
namespace {

constexpr int kFiles = 2000;
constexpr size_t kFileSize = (128 << 20) / kFiles;
constexpr auto kFrame = std::chrono::microseconds(16'667);

// 128 MiB in 2,000 files, on a CDN on loopback.
struct Patch {
  explicit Patch(uint64_t package_size) {
    const TemporaryFolder sources;
    WriteFile(sources / "old/catalog.json", "{}");
    Random random(1);
    Bytes content(kFileSize);
    std::ranges::generate(content, [&] { return static_cast<uint8_t>(random.Next()); });
    for (int i = 0; i < kFiles; ++i) {
      std::memcpy(content.data(), &i, sizeof i);
      WriteFile(sources / fmt::format("new/{}.bundle", i), content);
    }
    Publish({.releases = {{"1.0.0.0", sources / "old"}, {"1.0.0.1", sources / "new"}},
             .package_size = package_size},
            folder.Get());
  }

  TemporaryFolder folder;
  LocalCdn cdn{folder.Get()};
};

struct Game : ICDNEventDispatcher {
  void EndUpdate(E_CDNUpdateStage, const CDNError& error) override { result = error; }
  void ShowCountdown(int, Callback<void()>) override { result = CDNError(E_CDNErrorLogCode::NetworkFail); }
  std::optional<CDNError> result;
};

double HeapMebibytes() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

// The whole update of one resource type, at 60 frames a second. `heap_MiB` is the most that the heap grew by.
void Update(benchmark::State& state, uint64_t package_size) {
  const Patch patch(package_size);
  const std::string usual_data = Device::Setting("data");
  FrameMeter meter(state);
  double most_heap = 0;
  // Into a new data folder; false if it failed.
  const auto update = [&](bool measured) {
    std::optional<TemporaryFolder> data(std::in_place);
    Device::Set("data", data->Get());
    const auto game = std::make_shared<Game>();
    CDNEventManager::RegisteCDNEventHandler(game);
    const double heap_before = HeapMebibytes();
    CDNManager::StartUpdate(
        {*CDNManager::GetUrlInstance(E_CDNResType::GameRes, patch.cdn.Url("game/profile.txt"), "1.0.0")});
    for (auto next = std::chrono::steady_clock::now(); !game->result;
         std::this_thread::sleep_until(next += kFrame)) {
      if (!measured) {
        FrameLoop::Step(1.0 / 60);
        continue;
      }
      meter.Measure([] { FrameLoop::Step(1.0 / 60); });
      most_heap = std::max(most_heap, HeapMebibytes() - heap_before);
    }
    if (measured) state.PauseTiming();
    const bool failed = game->result->Failed() || ListFiles(data->Get()).size() < kFiles;
    data.reset();
    if (measured) state.ResumeTiming();
    return !failed;
  };
  // A first update warms up what the updater keeps for the next, as one in an earlier benchmark would have.
  bool failed = !update(false);
  for (auto _ : state) {
    // The library takes no more timing calls once an error is reported.
    if (failed || (failed = !update(true))) {
      state.SkipWithError("the update failed");
      break;
    }
  }
  state.counters["heap_MiB"] = most_heap;
  CDNEventManager::RegisteCDNEventHandler(nullptr);
  Device::Set("data", usual_data);
}

// Downloads, hashes and extracts one package after the other.
void Download(benchmark::State& state, uint64_t package_size) {
  const Patch patch(package_size);
  const std::string place = "game/1.0.0/1.0.0.1/";
  httplib::Client client("http://" + patch.cdn.Address());
  for (auto _ : state) {
    std::optional<TemporaryFolder> data(std::in_place);
    for (const std::string& name : ListFiles(patch.folder / place)) {
      if (name.size() != 32) continue;
      const auto answer = client.Get("/" + place + name);
      if (!answer) return state.SkipWithError("a package did not come");
      const ByteView package = AsBytes(answer->body);
      if (ToUpper(ToHex(Md5(package))) != name) return state.SkipWithError("a package is damaged");
      const ZipReader archive(package);
      for (const auto& [entry, size] : archive.Entries()) {
        create_directories((*data / entry).parent_path());
        std::ofstream file(*data / entry, std::ios::binary);
        archive.Stream(entry, [&](ByteView piece) { file << AsText(piece); });
      }
    }
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
}

// A folder that cannot be written, as on a full disk, fails only the benchmark that needs it.
//
// Publishing the patch grows the C library's heap by about as much as its largest package (28 MiB for the
// usual size, 137 MiB for one package) and leaves that free under a few live blocks, where the heap's own
// trim of its top does not reach. Kept, it would be the heap that every benchmark after this one takes its
// objects from, so the memory that is free goes back to the system once the patch is gone.
template <void (*Run)(benchmark::State&, uint64_t)>
void Guarded(benchmark::State& state, uint64_t package_size) {
  const std::string usual_data = Device::Setting("data");
  try {
    Run(state, package_size);
  } catch (const std::exception& error) {
    Device::Set("data", usual_data);
    state.SkipWithError(error.what());
  }
  malloc_trim(0);
}
void Ours(benchmark::State& state, uint64_t package_size) { Guarded<Update>(state, package_size); }
void Floor(benchmark::State& state, uint64_t package_size) { Guarded<Download>(state, package_size); }

void Measure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

const uint64_t kUsualPackage = PublishOptions().package_size;
BENCHMARK_CAPTURE(Ours, , kUsualPackage)->Name("HotUpdate/ours")->Apply(Measure);
BENCHMARK_CAPTURE(Floor, , kUsualPackage)->Name("HotUpdate/floor")->Apply(Measure);
// All in one package, to show that memory does not grow with its size.
BENCHMARK_CAPTURE(Ours, , 1 << 30)->Name("HotUpdateInOnePackage/ours")->Apply(Measure);

}  // namespace
}  // namespace qx
