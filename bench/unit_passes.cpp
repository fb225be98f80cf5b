/*
 * Measures what one frame of unit updates costs, next to the least work the same crowd could need.
 * Both benchmarks fill the UnitManager singleton through CreateCrowd and then hand Measure a
 * callable that stands for one frame, so the callable is what differs between them. Measure
 * destroys the manager after its last frame, so each benchmark builds a crowd of its own.
 */
#include <benchmark/benchmark.h>

#include "avatar/model_info.h"
#include "bench/frame_meter.h"
#include "engine/base/time.h"
#include "engine/scene/frame_loop.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "resources/sync_catalog.h"
#include "units/kinds/world_unit.h"
#include "units/sync/frame_clock.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

// The two unit passes over 50 characters and 500 world units, one in ten of those a monster, with their
// models.
namespace qx {
namespace {

constexpr int kCharacters = 50, kUnits = 550;
constexpr int kFrameMilliseconds = 16;

void CreateUnit(int index) {
  // From index 50 on, each tenth unit is a monster and the others are items: 50, 60 and 70 are
  // monsters, 51 to 59 are not.
  const bool is_character = index < kCharacters, is_monster = index % 10 == 0;
  CreateUnitModelInfoCollection models;
  if (is_character) {
    models.Add("Figures/Character/Character", "", true);
    for (const char* part : {"Head", "UpperBody", "LowerBody", "Hands", "Feet"})
      models.Add(fmt::format("Figures/Character/Parts/{}", part), "", false);
  } else {
    models.Add(is_monster ? "Figures/Boar/Boar" : "Items/Logs", "", true);
  }
  // The integer division makes rows of 24 units, 5 apart: index 50 stands at (10, 0, 10).
  UnitBase& unit = *UnitManager::Instance().CreateUnit(
      std::to_string(index), index,
      is_character ? UnitTypeDefine::RemoteCharacter : UnitTypeDefine::WorldUnit,
      Vector3(index % 24, 0, index / 24) * 5.0f, kZero, 0, &models);
  unit.InitStateMap();
  if (is_character) {
    unit.AddController(ControllerType::CT_SyncCommonMove);
  } else {
    // The cast holds because an index that is no character was created above as a WorldUnit.
    static_cast<WorldUnit&>(unit).AddUnitComponent(is_monster ? WorldUnitComponentType::Monster
                                                              : WorldUnitComponentType::Item);
  }
  unit.StartLoadVisual();
}

void RunPasses() {
  EventSyncFrameCounter::Instance().Tick();
  UnitManager::Instance().Update(kFrameMilliseconds);
  UnitManager::Instance().LateUpdate(kFrameMilliseconds);
}

void CreateCrowd() {
  SyncCatalog::s_Initialized = true;
  for (int index = 0; index < kUnits; ++index) CreateUnit(index);
  const auto is_loaded = [](const auto& unit) { return unit->GetUnitVisual()->Initialized(); };
  // Adds 1 after a frame that finds all visuals initialized and 0 otherwise, so 60 such frames
  // must pass and loading stays out of the measurement.
  for (int calm = 0; calm < 60; calm += std::ranges::all_of(UnitManager::Instance().GetUnits(), is_loaded)) {
    FrameLoop::Step(kFrameMilliseconds / 1000.0);
    RunPasses();
  }
}

template <class Frame>
void Measure(benchmark::State& state, Frame frame) {
  {
    // The inner scope ends the meter before the units are torn down.
    FrameMeter meter(state);
    for (auto _ : state) {
      Time::BeginFrame(kFrameMilliseconds / 1000.0);
      meter.Measure(frame);
    }
  }
  UnitManager::DestroyUnitManager();
  FrameLoop::Step(0);
}

void Ours(benchmark::State& state) {
  CreateCrowd();
  Measure(state, RunPasses);
}

// What no unit can do without: its model's level of detail and visibility.
void Floor(benchmark::State& state) {
  CreateCrowd();
  std::vector<const SceneObject*> models;
  // Gathered once, before timing. The raw pointers are last used in Measure's loop, ahead of the
  // destruction of the units.
  for (const auto& unit : UnitManager::Instance().GetUnits()) models.push_back(unit->MainObj().Get());
  Measure(state, [&] {
    for (const SceneObject* model : models) {
      const float distance2 = SqrLength(model->Position() - CameraHelper::CameraPosition);
      benchmark::DoNotOptimize(ViewLodAt(distance2, GameGlobalSetting::MonsterLODDistance2));
      benchmark::DoNotOptimize(model->IsActiveSelf());
    }
  });
}

// With a fixed count the library does not search for one by calling the function, and so building
// the crowd, several times.
BENCHMARK(Ours)->Name("UnitPasses/ours")->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Floor)->Name("UnitPasses/floor")->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace qx
