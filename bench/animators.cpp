/*
 * Measures a frame of animation for a crowd by ticking every character's controller and then
 * posing its skeleton. Each character joins a model, its animator, a graph on that animator and a
 * simulater set up with the graph. Both benchmarks share one setup and warm-up and differ only in
 * the measured ticks, so their gap is the controllers' cost.
 */
#include <benchmark/benchmark.h>

#include "animation/state_machine/animator_simulater.h"
#include "bench/frame_meter.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/scene/frame_loop.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/sync_catalog.h"

// Fifty of the sample's characters: a fifth stand, and the others walk or run, each in his own direction.
namespace qx {
namespace {

constexpr int kCharacters = 50;
constexpr float kStep = 1.0f / 60;

struct Character {
  explicit Character(int index) {
    simulater.Init(
        Catalogue::Require<QXAnimatorControllerResource>("Figures/Character/Controller.asset.json"),
        Catalogue::Require<QXAnimationSet>("Figures/Character/AnimationSet.asset.json"), graph);
    graph.Play();
    QXParamMgr& params = simulater.QXAnimatorCtrl().m_rParamMgr;
    // By index modulo 5: character 10 stands, 11 moves with Pose_Speed set, and 12 to 14 move
    // without it.
    params.SetValue(AnimUtil::IsMove, index % 5 != 0);
    params.SetValue(AnimUtil::Pose_Speed, index % 5 == 1);
    params.SetValue(AnimUtil::DirX, std::sin(static_cast<float>(index)));
    params.SetValue(AnimUtil::DirY, std::cos(static_cast<float>(index)));
  }
  ~Character() { model.DestroyNow(); }

  void Pose() {
    animator.Advance(kStep);
    // The matrices are read but not used, so DoNotOptimize keeps the compiler from dropping the
    // reads.
    model.Walk(Inactive::Include,
               [](SceneObject& bone) { return benchmark::DoNotOptimize(&bone.LocalToWorld()), true; });
  }

  SceneObject& model = Catalogue::Require<Template>("Figures/Character/Bones.glb")->Instantiate();
  Animator& animator = model.AddComponent<Animator>();
  PlayableGraphHandler graph{"bench", animator};
  QXAnimatorSimulater simulater;
};

// Without ticks the same clips play on by themselves, with the same weights.
void Animators(benchmark::State& state, bool ticks) {
  SyncCatalog::s_Initialized = true;
  // A deque builds the characters in place and never moves them, so the graph that each simulater
  // was given stays at its address.
  std::deque<Character> characters;
  for (int i = 0; i < kCharacters; ++i) characters.emplace_back(i);
  // Waits for 60 idle frames in a row: one busy frame at calm 59 puts the count back to 0. The
  // floor gets its weights from these ticks, as it has no others.
  for (int calm = 0; calm < 60; calm = QXAnimationPool::Instance().Loader().IsIdle() ? calm + 1 : 0) {
    for (Character& character : characters) character.simulater.Tick(kStep);
    FrameLoop::Step(kStep);
  }

  FrameMeter meter(state);
  for (auto _ : state) {
    meter.Measure([&] {
      for (Character& character : characters) {
        if (ticks) character.simulater.Tick(kStep);
      }
      for (Character& character : characters) character.Pose();
    });
  }
}

BENCHMARK_CAPTURE(Animators, ours, true);
BENCHMARK_CAPTURE(Animators, floor, false);

}  // namespace
}  // namespace qx
