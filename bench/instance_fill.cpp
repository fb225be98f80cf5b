/*
 * Times how a batcher turns packed grass patches into one matrix per tuft, against a bare loop
 * that writes as many matrices. Meadow builds the terrain, the patch data and the grass asset by
 * hand, adds the asset to the shared resource manager and plays three frames, so both benchmarks
 * start from filled buffers. A frame has a fixed order: prepare, render and clear the batcher,
 * step the engine, then pick the layer and fill it. Unless the process is already a benchmark's
 * own, what gets registered is a launcher that runs the benchmark in one.
 */
#include <benchmark/benchmark.h>

#include "bench/frame_meter.h"
#include "bench/instance_fill.h"
#include "bench/own_process.h"
#include "core/util/string_hash.h"
#include "engine/base/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/frame_loop.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/matrix_helper.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "world/terrain/hexagon_grid.h"
#include "world/terrain/terrain_height_map.h"

// One render task's fill of a full meadow: 2,304 patches of the densest grass, which grow about 110,000
// tufts, on rolling ground, with distance fades on.
namespace qx {
namespace {

constexpr int kSide = 48;  // Patches along each side of the meadow.
constexpr std::string_view kMeadowId = "bench-meadow";

struct Meadow {
  Meadow() {
    ground->HeightmapWidth = ground->HeightmapHeight = 129;
    // i % 129 is the column and i / 129, an integer division, the row. Heights stay within 100 to
    // 700, so the cast to uint16_t loses only the fraction.
    for (int i = 0; i < 129 * 129; ++i)
      ground->Heights.push_back(
          static_cast<uint16_t>(400 + 300 * std::sin(i % 129 * 0.2f) * std::cos(i / 129 * 0.15f)));
    ground->TerrainSize = {1250, 100, 1250};
    // 129 samples a side have 128 gaps between them, hence the division by 128.
    ground->HeightmapScale = {1250.0f / 128, 1.0f / 64, 1250.0f / 128};
    ground->Init();

    tile->DelatilHToTerrainW = 1250.0f / 512;
    GameAssetLayerCell& cell = tile->AssetChunks.emplace_back();
    cell.ChunkID = 101;
    GameAssetLayerItems& item = cell.ChunkAssetItems.emplace_back();
    // The hash of kMeadowId ties this item to the asset below, and Filled looks the layer up by
    // it.
    item.AssetGUID = StringHash(kMeadowId);
    item.TotalCount = kSide * kSide;
    for (int z = 0; z < kSide; ++z) {
      for (int x = 0; x < kSide; ++x) {
        // The index holds x in its low 9 bits and the low 7 bits of z above them. The cast drops
        // the rest of z, which goes into the low bits of the resource byte instead. For z = 0, 200
        // is 128 + 72, so 72 lands here and 1 there.
        cell.BatchedVegetationIndex.push_back(static_cast<uint16_t>((x + 200) | (z + 200) << 9));
        cell.BatchedVegetationRes.push_back(static_cast<uint8_t>(((z + 200) >> 7) | 7 << 2 | 7 << 5));
      }
    }
    cell.BatchedArcIndexLength = {0, 0, 0, 0, 0, 0, kSide * kSide, 0, 0, 0, 0, 0};

    collection->Type = AssetType::Asset_Grass;
    collection->MaxGrassRes = 16;
    collection->AssetMaterial = MakeAsset<Material>(Shader::BuiltIn("vegetation"));
    AssetInfo& info = collection->Assets.emplace_back();
    info.AssetID = kMeadowId;
    info.AssetLOD = info.AssetLOD1 = info.AssetLOD2 = Mesh::Of(Primitive::Quad);
    // The sample's resources, if they have loaded, or else a set of the benchmark's own.
    GameAssetResources::ConfigGameAssetResource(MakeAsset<GameAssetResources>());
    GameAssetResources::Manager()->GameAssets.push_back(collection);

    // These are squared distances. The patches begin 200 steps of 1250 / 512 along each axis, at
    // about 488, and span about 117, so from the camera at 560 they all lie well within 400.
    std::ranges::fill(GameGlobalSetting::AssetLODDistance2, 400.0f * 400);
    EngineRenderSettings::EnableVegetationDistFade = true;
    CameraHelper::CameraPosition = CameraHelper::CameraPositionPre = CameraHelper::RealCameraPosition =
        Vector3(560, 20, 560);
    // Floor never fills the layer itself: the tufts it counts are those that these frames leave
    // behind.
    for (int frame = 1; frame < 4; ++frame) Frame(frame);
  }
  ~Meadow() {
    batcher.DestoryInstanceBatcher();
    // The manager is shared by the whole process and would otherwise keep the collection after the
    // meadow is gone.
    std::erase(GameAssetResources::Manager()->GameAssets, collection);
  }

  // What the main thread and then the render task do with one frame's meadow.
  void Frame(int frame) {
    batcher.RreRenderInstanceBatcher(nullptr, {}, 1.0f / 60, frame);
    batcher.RenderInstanceBatcher({});
    batcher.ClearInstanceBatcher(false);
    FrameLoop::Step(0);
    std::array<EViewLOD, 3> levels{};
    GameAssetLayerItems& item = tile->AssetChunks[0].ChunkAssetItems[0];
    LayerInstanceBatcher& layer =
        *batcher.ProcessInstanceOverrideLOD(levels, *ground, tile->AssetChunks[0], item, cell);
    layer.FillLayerInstanceBatcher(0, true, EViewLOD::LOD0, *ground, *tile, tile->AssetChunks[0], item, cell);
  }

  size_t Filled() const {
    size_t count = 0;
    // LOD0 is the only level summed because it is the only one that the fills here ask for.
    for (const auto& buffer : batcher.FindLayer(StringHash(kMeadowId))->Buffers(EViewLOD::LOD0))
      count += static_cast<size_t>(buffer->Count());
    return count;
  }

  Ref<TerrainHeightMap> ground = MakeAsset<TerrainHeightMap>();
  Ref<GameAssetInstances> tile = MakeAsset<GameAssetInstances>();
  Ref<GameAssets> collection = MakeAsset<GameAssets>();
  HexagonCellInfo cell{101, kZero, Vector3(1250, 100, 1250), Vector3(600, 0, 600), 45};
  AssetInstanceBatcher batcher;
};

void Ours(benchmark::State& state) {
  Meadow meadow;
  {
    FrameMeter meter(state);
    int frame = 4;
    for (auto _ : state) {
      // Only the fill is measured: the draw is the driver's, and the same for the floor.
      state.PauseTiming();
      // The same steps as Meadow::Frame, spelled out so that the clock can start just before the
      // last two. The frame numbers go on above the 1 to 3 used there, so none repeats.
      meadow.batcher.RreRenderInstanceBatcher(nullptr, {}, 1.0f / 60, ++frame);
      meadow.batcher.RenderInstanceBatcher({});
      meadow.batcher.ClearInstanceBatcher(false);
      FrameLoop::Step(0);
      state.ResumeTiming();
      meter.Measure([&] {
        GameAssetLayerItems& item = meadow.tile->AssetChunks[0].ChunkAssetItems[0];
        std::array<EViewLOD, 3> levels{};
        LayerInstanceBatcher& layer = *meadow.batcher.ProcessInstanceOverrideLOD(
            levels, *meadow.ground, meadow.tile->AssetChunks[0], item, meadow.cell);
        layer.FillLayerInstanceBatcher(0, true, EViewLOD::LOD0, *meadow.ground, *meadow.tile,
                                       meadow.tile->AssetChunks[0], item, meadow.cell);
      });
    }
    // Counted after the loop, so that walking the buffers adds nothing to the measured frames.
    state.counters["matrices"] = static_cast<double>(meadow.Filled());
  }
  FrameLoop::Step(0);
}

// As many tufts, each placed on the ground with its normal and written as a matrix, and nothing else.
void Floor(benchmark::State& state) {
  Meadow meadow;
  const size_t count = meadow.Filled();
  state.counters["matrices"] = static_cast<double>(count);
  // Allocated before the meter starts, so it does not show in the allocs counter.
  std::vector<Matrix4> matrices(count);
  {
    FrameMeter meter(state);
    for (auto _ : state) {
      meter.Measure([&] {
        for (size_t i = 0; i < count; ++i) {
          // Rows of 330 tufts set 0.35 apart from 488 cover about the same square as the patches:
          // 110,000 tufts make some 333 rows. Tuft 1000 is column 10 of row 3, at x = 491.5 and z
          // = 489.05.
          const float x = 488 + static_cast<float>(i % 330) * 0.35f,
                      z = 488 + static_cast<float>(i / 330) * 0.35f;
          Vector3 normal;
          // This call also sets normal, so it has to come before the matrix built from it.
          const float y = meadow.ground->SampleHeightAndFastNormal(x, z, normal);
          MatrixHelper::TRS(matrices[i], MatrixHelper::GetNormalMatrix(normal, 1, 1), {x, y, z},
                            {0, 0, 1, 0});
        }
        benchmark::DoNotOptimize(matrices.data());
      });
    }
  }
  FrameLoop::Step(0);
}

}  // namespace

void RegisterInstanceFillBenchmarks() {
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
  } benchmarks[] = {{"InstanceFill/ours", Ours}, {"InstanceFill/floor", Floor}};
  for (const auto& [name, run] : benchmarks) {
    benchmark::internal::Benchmark* benchmark =
        IsOwnProcess()
            ? benchmark::RegisterBenchmark(name, run)
            : benchmark::RegisterBenchmark(name, RunInOwnProcess, std::string(name))->UseManualTime();
    // With a fixed count the library need not rerun the function to find one, which would build
    // the meadow anew each time, and both benchmarks take their worst frame from equally many.
    benchmark->Unit(benchmark::kMillisecond)->Iterations(100);
  }
}

}  // namespace qx
