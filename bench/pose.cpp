/*
 * Times one animation step of a skeleton, through the Animator and as a bare loop over the same
 * keys. MakeClips draws the keys from a fixed seed, and ParentOf gives both sides the same
 * hierarchy. Ours plays the clips through a mixer onto scene objects and reads every bone's world
 * matrix; Floor interpolates, blends and composes straight into an array.
 */
#include <benchmark/benchmark.h>

#include "bench/frame_meter.h"
#include "engine/animation/animator.h"
#include "engine/math/matrix.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"

// Three clips of 67 bones, sampled, blended and taken to model space.
namespace qx {
namespace {

constexpr int kBones = 67, kFrames = 31;
constexpr float kWeights[] = {0.5f, 0.3f, 0.2f};
constexpr float kStep = 1.0f / 60;

// Chains of six, as limbs and fingers are.
int ParentOf(int bone) { return bone == 0 ? -1 : bone % 6 == 1 ? bone / 6 : bone - 1; }

std::vector<Ref<AnimationClip>> MakeClips() {
  Random random(1);
  std::vector<std::string> names;
  for (int bone = 0; bone < kBones; ++bone) names.push_back(std::to_string(bone));
  std::vector<Ref<AnimationClip>> clips;
  while (clips.size() < std::size(kWeights)) {
    // All bones of one frame lie together: bone b of frame f is at f * 67 + b, which Floor relies
    // on.
    std::vector<BonePose> keys(kBones * kFrames);
    for (BonePose& key : keys) key = {random.InsideUnitSphere(), Euler(random.InsideUnitSphere() * 60.0f)};
    clips.push_back(MakeAsset<AnimationClip>());
    clips.back()->SetKeys(names, std::move(keys), 1);
    clips.back()->loops = true;
  }
  return clips;
}

void Ours(benchmark::State& state) {
  SceneObject& model = SceneObject::Create("Model");
  std::vector<SceneObject*> bones;
  for (int i = 0; i < kBones; ++i)
    bones.push_back(&SceneObject::Create(std::to_string(i), i ? *bones[ParentOf(i)] : model));
  PoseGraph graph(6);
  MixerNode mixer(50);
  // A deque keeps its elements in place as it grows, so the references given to the mixer stay
  // valid.
  std::deque<ClipNode> nodes;
  for (int i = 0; const Ref<AnimationClip>& clip : MakeClips()) {
    mixer.Connect(i, nodes.emplace_back(clip));
    mixer.SetWeight(i, kWeights[i]);
    ++i;
  }
  graph.Layers().Connect(0, mixer);
  graph.Layers().SetWeight(0, 1);
  auto& animator = model.AddComponent<Animator>();
  animator.Play(graph);
  // What the first step allocates falls before the count.
  animator.Advance(kStep);

  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    animator.Advance(kStep);
    for (const SceneObject* bone : bones) benchmark::DoNotOptimize(&bone->LocalToWorld());
  }
  const double allocations = static_cast<double>(AllocationCount() - before);
  state.counters["allocs"] = {allocations, benchmark::Counter::kAvgIterations};
  model.DestroyNow();
}

void Floor(benchmark::State& state) {
  const std::vector<Ref<AnimationClip>> clips = MakeClips();
  const BonePose* keys[] = {clips[0]->Keys().data(), clips[1]->Keys().data(), clips[2]->Keys().data()};
  std::vector<Matrix4> model(kBones);
  float time = 0;
  for (auto _ : state) {
    time = Repeat(time + kStep, 1);
    // Thirty intervals span the second: at 0.51 the position is 15.3, so frame 15 and blend 0.3.
    // The bound of 29 keeps the frame after it inside the keys.
    const int frame = std::min(static_cast<int>(time * (kFrames - 1)), kFrames - 2);
    const float blend = time * (kFrames - 1) - static_cast<float>(frame);
    for (int bone = 0; bone < kBones; ++bone) {
      BonePose sum{kZero, {0, 0, 0, 0}, kZero};
      for (int clip = 0; clip < 3; ++clip) {
        const BonePose &a = keys[clip][frame * kBones + bone], &b = (&a)[kBones];
        const Quaternion rotation = a.rotation + (b.rotation - a.rotation) * blend;
        // A quaternion and its negative are the same rotation, so the weight takes the sign that
        // keeps the sum from cancelling. For the first clip the sum is zero and either sign
        // serves.
        sum.rotation += rotation * std::copysign(kWeights[clip], glm::dot(rotation, sum.rotation));
        sum.position += LerpUnclamped(a.position, b.position, blend) * kWeights[clip];
        sum.scale += LerpUnclamped(a.scale, b.scale, blend) * kWeights[clip];
      }
      const Matrix4 local = Compose(sum.position, Normalized(sum.rotation), sum.scale);
      // A parent's number is always below its child's, so its matrix is already done: bone 7 hangs
      // from 1, bone 8 from 7.
      model[bone] = bone ? model[ParentOf(bone)] * local : local;
    }
    benchmark::DoNotOptimize(model.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Ours)->Name("Pose/ours");
BENCHMARK(Floor)->Name("Pose/floor");

}  // namespace
}  // namespace qx
