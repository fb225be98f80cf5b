#include <benchmark/benchmark.h>

#include <thread>

#include "bench/frame_meter.h"
#include "engine/scene/frame_loop.h"
#include "render/settings/game_global_setting.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/tilescene/serializer_handler.h"

// Running to and fro across the border between columns 2 and 3 of the sample's island, each way far enough
// that one column of three tiles loads and another goes.
namespace qx {
namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr float kRunSpeed = 7;  // Metres a second.
const Vector3 kSpawn{3100.5f, 12, 4400.25f};
constexpr float kWest = 3600, kEast = 3900;  // Beyond the margins of both tiles.

void Frame(const Vector3& server_position) {
  GameGlobalSetting::PlayerPosition = SubSceneManager::ServerToClientPosition(server_position);
  SubSceneManager::UpdateSubSceneManager(GameGlobalSetting::PlayerPosition);
  FrameLoop::Step(kFrameSeconds);
}

void Settle(const Vector3& position) {
  for (int quiet = 0; quiet < 30;) {
    Frame(position);
    quiet =
        SubSceneManager::IsAnySubSceneIsLoading() || SubSceneManager::IsSubSceneInitLoading() ? 0 : quiet + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Enter(const Vector3& position) {
  ExternObjectSerializerRegister::InitExternObjectSerializer();
  SubSceneManager::ActivedMapName = "Island";
  SubSceneManager::PrepearInitSubScenes(position, kForward, {});
  Settle(position);
}

// One frame's run, turning at either end.
void RunOn(Vector3& player, float& heading) {
  player.x += heading * kRunSpeed * kFrameSeconds;
  if (player.x > kEast || player.x < kWest) heading = -heading;
}

// What a crossing makes for the first time in a process, such as the entries of paths never read before and
// lists, trees and pools at their largest yet, is made in a crossing there and back before each run is
// measured. Once is not enough: benchmarks that ran since the last run may hold blocks of the pools that a
// crossing takes from, and so leave it fewer spare than it needs at its peak.
void CrossThereAndBack(const Vector3& start) {
  Vector3 player = start;
  float heading = 1;
  for (int turns = 0; turns < 2;) {
    const float before = heading;
    RunOn(player, heading);
    turns += heading != before;
    Frame(player);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Settle(start);
}

void Ours(benchmark::State& state) {
  Vector3 player{kWest, kSpawn.y, kSpawn.z};
  Enter(player);
  CrossThereAndBack(player);
  float heading = 1;
  int arrivals = 0;  // Of the far column, to show that it did load.
  bool far_column = false;
  FrameMeter meter(state);
  for (auto _ : state) {
    RunOn(player, heading);
    meter.Measure([&] { Frame(player); });
    const bool loaded = SubSceneManager::FindTile(HTerrainID::GetTerrainID(4, 3)) != nullptr;
    arrivals += loaded && !std::exchange(far_column, loaded);
    far_column = loaded;
    // The loading threads get what a real frame would leave them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  state.counters["arrivals"] = arrivals;
  SubSceneManager::ReleaseAllSubScenes();
  FrameLoop::Step(kFrameSeconds);
}
// Two crossings at least.
BENCHMARK(Ours)->Name("TileCrossing/ours")->Iterations(8000)->Unit(benchmark::kMillisecond);

// The same world with the player standing still.
void Floor(benchmark::State& state) {
  Enter(kSpawn);
  FrameMeter meter(state);
  for (auto _ : state) meter.Measure([] { Frame(kSpawn); });
  SubSceneManager::ReleaseAllSubScenes();
  FrameLoop::Step(kFrameSeconds);
}
BENCHMARK(Floor)->Name("TileCrossing/floor")->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
