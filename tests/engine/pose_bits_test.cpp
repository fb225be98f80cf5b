#include "engine/animation/animator.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// Numbers made with integer steps and exact float operations alone, so that every processor draws the same,
// in an order that no compiler may change.
class Draws {
 public:
  float Next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<float>(static_cast<int32_t>(state_ >> 40) % 2001 - 1000) / 256.0f;
  }
  Vector3 Point() { return {Next(), Next(), Next()}; }
  Quaternion Turn() {
    const float z = Next(), y = Next(), x = Next(), w = Next();
    return Normalized(Quaternion(w, x, y, z));
  }
  // A turn drawn before a place.
  std::pair<Vector3, Quaternion> Pose() {
    const Quaternion turn = Turn();
    return {Point(), turn};
  }

 private:
  uint64_t state_ = 7;
};

uint64_t Mix(uint64_t hash, const void* data, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211u;
  return hash;
}

using PoseBits = EngineTest;

// Every path through blending and the world pose, stepped for a while, must give these bits on every
// processor: clips whose tracks reach the bones in order and out of order, tracks without a bone, two tracks
// on one bone, parts that stay and parts that move, a masked layer, a lone clip and an additive layer.
TEST_F(PoseBits, AModelPosedByEveryKindOfLayerComesOutTheSameToTheBit) {
  constexpr int kBones = 23;
  Draws draws;
  SceneObject& model = SceneObject::Create("Model");
  const auto [place, turn] = draws.Pose();
  model.SetLocalPose(place, turn, {1.5f, -0.5f, 2});
  std::vector<SceneObject*> bones;
  std::vector<std::string> names;
  for (int i = 0; i < kBones; ++i) {
    names.push_back(fmt::format("B{}", i));
    bones.push_back(&SceneObject::Create(names.back(), i ? *bones[i % 5 == 1 ? i / 5 : i - 1] : model));
    const auto [position, rotation] = draws.Pose();
    bones.back()->SetLocalPose(position, rotation, kOne);
  }
  const auto clip = [&](const std::vector<std::string>& tracks, int frames, bool moves) {
    std::vector<BonePose> keys;
    const std::vector<BonePose> first = [&] {
      std::vector<BonePose> poses;
      for (size_t i = 0; i < tracks.size(); ++i)
        poses.push_back({draws.Point(), draws.Turn(), draws.Point()});
      return poses;
    }();
    for (int frame = 0; frame < frames; ++frame) {
      for (size_t i = 0; i < tracks.size(); ++i) {
        BonePose key = first[i];
        key.rotation = draws.Turn();
        if (moves && i % 3 != 0) key.position = draws.Point();
        if (moves && i % 4 == 1) key.scale = draws.Point();
        if (i % 7 == 2) key.position.y = -0.0f;
        keys.push_back(key);
      }
    }
    const Ref<AnimationClip> made = MakeAsset<AnimationClip>();
    made->SetKeys(tracks, std::move(keys), 0.5f * static_cast<float>(frames - 1));
    made->loops = true;
    return made;
  };
  std::vector<std::string> shuffled = names;
  std::reverse(shuffled.begin() + 3, shuffled.end());
  shuffled[5] = "Nobody", shuffled[9] = shuffled[10];
  const std::vector<std::string> some(names.begin() + 2, names.begin() + 13);

  PoseGraph graph(4);
  MixerNode mixer(3);
  ClipNode all(clip(names, 9, true)), mixed(clip(shuffled, 5, true)), few(clip(some, 7, false));
  ClipNode alone(clip(names, 4, true)), motion(clip(some, 6, true));
  mixer.Connect(0, all), mixer.SetWeight(0, 0.5f);
  mixer.Connect(1, mixed), mixer.SetWeight(1, 0.3f);
  mixer.Connect(2, few), mixer.SetWeight(2, 0.15f);
  mixed.SetSpeed(1.3f), few.SetSpeed(-0.7f);
  graph.Layers().Connect(0, mixer), graph.Layers().SetWeight(0, 1);
  graph.Layers().Connect(1, alone), graph.Layers().SetWeight(1, 0.6f);
  const Ref<BoneMask> mask = MakeAsset<BoneMask>();
  mask->include = {"B1", "B14"}, mask->exclude = {"B3"};
  graph.SetMask(1, mask);
  graph.Layers().Connect(2, motion), graph.Layers().SetWeight(2, 0.4f);
  graph.SetAdditive(2, true);
  Animator& animator = model.AddComponent<Animator>();
  animator.Play(graph);

  uint64_t hash = 14695981039346656037u;
  for (int frame = 0; frame < 60; ++frame) {
    animator.Advance(0.037f);
    for (const SceneObject* bone : bones) {
      hash = Mix(hash, &bone->LocalPosition(), sizeof(Vector3));
      hash = Mix(hash, &bone->LocalRotation(), sizeof(Quaternion));
      hash = Mix(hash, &bone->LocalScale(), sizeof(Vector3));
      hash = Mix(hash, &bone->LocalToWorld(), sizeof(Matrix4));
      const Quaternion rotation = bone->Rotation();
      hash = Mix(hash, &rotation, sizeof rotation);
    }
  }
  EXPECT_EQ(hash, 0x9639c46909235c51u);
}

}  // namespace
}  // namespace qx
