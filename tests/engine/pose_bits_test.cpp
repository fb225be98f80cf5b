#include <cstring>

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

// A clip of these tracks whose keys are drawn: turns that move, and places and scales that move or stay.
Ref<AnimationClip> DrawnClip(Draws& draws, const std::vector<std::string>& tracks, int frames, bool moves) {
  std::vector<BonePose> keys;
  const std::vector<BonePose> first = [&] {
    std::vector<BonePose> poses;
    for (size_t i = 0; i < tracks.size(); ++i) poses.push_back({draws.Point(), draws.Turn(), draws.Point()});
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
}

// The bits of each bone's local and world pose.
uint64_t MixPoses(uint64_t hash, const std::vector<SceneObject*>& bones) {
  for (const SceneObject* bone : bones) {
    hash = Mix(hash, &bone->LocalPosition(), sizeof(Vector3));
    hash = Mix(hash, &bone->LocalRotation(), sizeof(Quaternion));
    hash = Mix(hash, &bone->LocalScale(), sizeof(Vector3));
    hash = Mix(hash, &bone->LocalToWorld(), sizeof(Matrix4));
    const Quaternion rotation = bone->Rotation();
    hash = Mix(hash, &rotation, sizeof rotation);
  }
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
    return DrawnClip(draws, tracks, frames, moves);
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
    hash = MixPoses(hash, bones);
  }
  EXPECT_EQ(hash, 0x9639c46909235c51u);
}

// A graph whose first layers lay nothing on the rest pose for a while, then whose first layer to do so is
// blended one group of bones at a time, under a masked layer and an additive one; and a layer that first
// plays later and brings bones of its own in, so that the rest pose grows.
TEST_F(PoseBits, LayersThatBeginFromTheRestPoseOnlyLaterComeOutTheSameToTheBit) {
  constexpr int kBones = 18;
  Draws draws;
  SceneObject& model = SceneObject::Create("Model");
  std::vector<SceneObject*> bones;
  std::vector<std::string> names;
  for (int i = 0; i < kBones; ++i) {
    names.push_back(fmt::format("B{}", i));
    bones.push_back(&SceneObject::Create(names.back(), i ? *bones[i % 4 == 1 ? i / 4 : i - 1] : model));
    const auto [position, rotation] = draws.Pose();
    bones.back()->SetLocalPose(position, rotation, {1, -0.0f, 2});
  }
  const std::vector<std::string> first(names.begin(), names.begin() + 9),
      last(names.begin() + 9, names.end());
  PoseGraph graph(4);
  ClipNode empty(DrawnClip(draws, first, 3, true)), base(DrawnClip(draws, first, 5, true));
  ClipNode masked(DrawnClip(draws, first, 4, true)), added(DrawnClip(draws, first, 6, true));
  ClipNode late(DrawnClip(draws, last, 7, true));
  graph.Layers().Connect(0, empty), graph.Layers().SetWeight(0, 0);
  graph.Layers().Connect(1, base), graph.Layers().SetWeight(1, 0.8f);
  graph.Layers().Connect(2, masked), graph.Layers().SetWeight(2, 0.5f);
  const Ref<BoneMask> mask = MakeAsset<BoneMask>();
  mask->include = {"B1"}, mask->exclude = {"B5"};
  graph.SetMask(2, mask);
  graph.Layers().Connect(3, added), graph.Layers().SetWeight(3, 0.3f);
  graph.SetAdditive(3, true);
  Animator& animator = model.AddComponent<Animator>();
  animator.Play(graph);

  uint64_t hash = 14695981039346656037u;
  for (int frame = 0; frame < 40; ++frame) {
    // Nothing at first; the first layer alone; then the others; then a clip of bones not driven so far.
    graph.Layers().SetWeight(1, frame < 5 ? 0 : 0.8f);
    graph.Layers().SetWeight(2, frame < 10 ? 0 : 0.5f);
    graph.Layers().SetWeight(3, frame < 15 ? 0 : 0.3f);
    if (frame == 25) graph.Layers().Connect(0, late), graph.Layers().SetWeight(0, 1);
    animator.Advance(0.041f);
    hash = MixPoses(hash, bones);
  }
  EXPECT_EQ(hash, 0xecd7403b977b54fau);
}

// Two like trees, one posed four bones at a time and one bone by bone, with setters, re-parenting, switching
// off and reads of poses between the poses, must keep the same bits in their world poses and the same order
// of watchers' calls.
TEST_F(PoseBits, BonesWrittenFourAtATimeMatchBonesWrittenOneByOne) {
  constexpr int kBones = 14, kRounds = 400;
  static std::vector<std::string>* log = nullptr;
  struct Watcher : Component {
    void OnCreate() override { WatchPose(true); }
    void OnPoseChanged() override { log->push_back(Object().Name()); }
  };
  std::vector<std::string> logs[2];
  std::vector<SceneObject*> trees[2];
  // Parents drawn from anywhere in the tree, so that a bone may be written before its parent or after.
  std::vector<int> parents(kBones, -1);
  Draws draws;
  for (int i = 1; i < kBones; ++i) parents[i] = static_cast<int>(std::abs(draws.Next()) * 256) % i;
  for (int side = 0; side < 2; ++side) {
    log = &logs[side];
    SceneObject& root = SceneObject::Create(fmt::format("Root{}", side));
    for (int i = 0; i < kBones; ++i) trees[side].push_back(&SceneObject::Create(fmt::format("B{}", i), root));
    for (int i = 1; i < kBones; ++i) trees[side][i]->SetParent(*trees[side][parents[i]], Keep::Local);
    // Slots out of the order of the tree.
    std::reverse(trees[side].begin(), trees[side].end());
    for (int i = 0; i < kBones; i += 2) trees[side][i]->AddComponent<Watcher>();
  }
  Step();
  uint64_t state = 99;
  const auto pick = [&](uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  std::vector<PoseOf<float>> now(kBones);
  for (int round = 0; round < kRounds; ++round) {
    // New poses for some bones; the rest keep theirs, some bit for bit, some with a zero of the other sign.
    for (int i = 0; i < kBones; ++i) {
      const uint64_t kind = pick(8);
      if (kind < 3) continue;
      const auto [place, turn] = draws.Pose();
      if (kind == 3) {
        now[i].position.y = -now[i].position.y;
      } else {
        now[i] = {{place.x, place.y, place.z}, {turn.x, turn.y, turn.z, turn.w}, {1, 1, 1}};
        if (kind == 5) now[i].scale = {draws.Next(), 1, -0.0f};
        if (kind == 6 && pick(4) == 0) now[i].rotation.w = pick(2) ? NAN : INFINITY;
      }
    }
    std::vector<int> moved[2];
    for (int side = 0; side < 2; ++side) {
      log = &logs[side];
      std::vector<SceneObject*>& bones = trees[side];
      if (side == 0) {
        for (int first = 0; first < kBones; first += 4) {
          SceneObject* objects[4] = {};
          PoseLanes lanes{};
          for (int lane = 0; lane < 4 && first + lane < kBones; ++lane) {
            objects[lane] = bones[first + lane];
            SetLane(lanes, lane, now[first + lane]);
          }
          const unsigned written = SceneObject::WriteLocalPoses(objects, lanes);
          for (int lane = 0; lane < 4; ++lane)
            if (written & (1u << lane)) moved[side].push_back(first + lane);
        }
      } else {
        for (int i = 0; i < kBones; ++i) {
          const auto& [p, r, s] = now[i];
          if (bones[i]->WriteLocalPose({p.x, p.y, p.z}, Quaternion(r.w, r.x, r.y, r.z), {s.x, s.y, s.z}))
            moved[side].push_back(i);
        }
      }
      for (const int i : moved[side]) bones[i]->MarkLocalPoseWritten();
    }
    ASSERT_EQ(moved[0], moved[1]) << round;
    // The same changes to both, between the poses.
    const uint64_t changes = pick(4);
    for (uint64_t change = 0; change < changes; ++change) {
      const int a = static_cast<int>(pick(kBones)), b = static_cast<int>(pick(kBones));
      const uint64_t what = pick(9);
      const auto [place, turn] = draws.Pose();
      const bool stays = pick(2);
      for (int side = 0; side < 2; ++side) {
        log = &logs[side];
        SceneObject& one = *trees[side][a];
        SceneObject& other = *trees[side][b];
        switch (what) {
          case 0:
            one.SetLocalPosition(place);
            break;
          case 1:
            one.SetLocalRotation(turn);
            break;
          case 2:
            one.SetLocalScale({2, 0.5f, 1});
            break;
          case 3:
            one.SetPosition(place);
            break;
          case 4:
            one.SetRotation(turn);
            break;
          case 5:
            if (!other.IsWithin(one)) one.SetParent(other, stays ? Keep::World : Keep::Local);
            break;
          case 6:
            one.SetActive(!one.IsActiveSelf());
            break;
          case 7:
            (void)one.LocalToWorld();
            break;
          default:
            (void)one.Rotation();
            break;
        }
      }
    }
    for (int i = 0; i < kBones; ++i) {
      if (pick(3) != 0) continue;
      const Matrix4 world[2] = {trees[0][i]->LocalToWorld(), trees[1][i]->LocalToWorld()};
      const Quaternion turn[2] = {trees[0][i]->Rotation(), trees[1][i]->Rotation()};
      ASSERT_EQ(std::memcmp(&world[0], &world[1], sizeof(Matrix4)), 0) << round << " B" << i;
      ASSERT_EQ(std::memcmp(&turn[0], &turn[1], sizeof(Quaternion)), 0) << round << " B" << i;
    }
    ASSERT_EQ(logs[0], logs[1]) << round;
  }
  TakeErrors();
}

// Marks reach the watchers depth first in the order of the children, through chains and forks, and the world
// poses read between changes keep their bits: places, turns and scales set on any object, world places,
// re-parenting either way, switching off, and places that are not finite, which are refused.
TEST_F(PoseBits, MarksAndWorldPosesThroughChainsAndForksComeOutTheSameToTheBit) {
  static uint64_t* heard = nullptr;
  struct Watcher : Component {
    void OnCreate() override { WatchPose(true); }
    void OnPoseChanged() override { *heard = Mix(*heard, Object().Name().data(), Object().Name().size()); }
  };
  uint64_t hash = 14695981039346656037u;
  heard = &hash;
  Draws draws;
  uint64_t state = 77;
  const auto pick = [&](uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  SceneObject& root = SceneObject::Create("Root");
  std::vector<SceneObject*> all;
  for (int i = 0; i < 40; ++i) {
    // Half of them go on the last one made, so that chains grow between the forks.
    SceneObject* parent = all.empty() || pick(5) == 0 ? &root : all[pick(all.size())];
    if (pick(2) && !all.empty()) parent = all.back();
    all.push_back(&SceneObject::Create(fmt::format("O{}", i), *parent));
    const auto [place, turn] = draws.Pose();
    all.back()->SetLocalPose(place, turn, pick(3) ? kOne : draws.Point());
    if (pick(2)) all.back()->AddComponent<Watcher>();
  }
  Step();
  size_t refused = 0;
  for (int round = 0; round < 200; ++round) {
    SceneObject& one = *all[pick(all.size())];
    SceneObject& other = *all[pick(all.size())];
    const auto [place, turn] = draws.Pose();
    switch (pick(8)) {
      case 0:
        one.SetLocalPosition(place);
        break;
      case 1:
        one.SetLocalRotation(turn);
        break;
      case 2:
        one.SetLocalScale({place.x, -0.0f, 1});
        break;
      case 3:
        one.SetPosition(place);
        break;
      case 4:
        if (&one != &other && !other.IsWithin(one)) one.SetParent(other, pick(2) ? Keep::World : Keep::Local);
        break;
      case 5:
        one.SetActive(!one.IsActiveSelf());
        break;
      case 6:
        root.SetLocalRotation(turn);
        break;
      default:
        one.SetLocalPosition({NAN, 0, 0});
        ++refused;
        break;
    }
    for (int read = 0; read < 4; ++read) {
      const SceneObject& object = *all[pick(all.size())];
      hash = Mix(hash, &object.LocalToWorld(), sizeof(Matrix4));
      const Quaternion rotation = object.Rotation();
      hash = Mix(hash, &rotation, sizeof rotation);
    }
  }
  EXPECT_EQ(TakeErrors().size(), refused);
  EXPECT_EQ(hash, 0xe556cf0fc8446558u);
}

// Two trees that are given the same changes, one of which has all its world poses made afresh before each
// read, from the top: whatever an object's pose is read after, a new place alone, four poses written at once
// and then a place before their marks, a turn above it, it has the bits of the pose made in full.
TEST_F(PoseBits, APoseReadAfterANewPlaceHasTheBitsOfOneMadeInFull) {
  Draws draws;
  uint64_t state = 5;
  const auto pick = [&](uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  std::vector<SceneObject*> trees[2];
  for (int side = 0; side < 2; ++side) {
    SceneObject& root = SceneObject::Create(fmt::format("Root{}", side));
    for (int i = 0; i < 12; ++i) {
      SceneObject& parent = i == 0 ? root : *trees[side][i / 3];
      trees[side].push_back(&SceneObject::Create(fmt::format("O{}", i), parent));
    }
  }
  Draws poses = draws;
  for (int side = 0; side < 2; ++side) {
    draws = poses;
    for (SceneObject* object : trees[side]) {
      const auto [place, turn] = draws.Pose();
      object->SetLocalPose(place, turn, draws.Point());
    }
  }
  const auto made_in_full = [&](SceneObject& root) {
    const Vector3 scale = root.LocalScale();
    root.SetLocalScale(scale * 2.0f);
    root.SetLocalScale(scale);
  };
  for (int round = 0; round < 600; ++round) {
    const size_t one = pick(12), other = pick(12);
    const auto [place, turn] = draws.Pose();
    const uint64_t kind = pick(5);
    for (int side = 0; side < 2; ++side) {
      std::vector<SceneObject*>& objects = trees[side];
      switch (kind) {
        case 0:
        case 1:
          objects[one]->SetLocalPosition(place);
          break;
        case 2:
          objects[one]->SetPosition(place);
          break;
        case 3: {
          // Written, and given a place before the marks.
          SceneObject* four[4] = {objects[one], one == other ? nullptr : objects[other], nullptr, nullptr};
          PoseLanes lanes{};
          SetLane(lanes, 0, {{place.x, place.y, place.z}, {turn.x, turn.y, turn.z, turn.w}, {1, 1, 1}});
          SetLane(lanes, 1, {{place.z, place.x, place.y}, {turn.y, turn.x, turn.w, turn.z}, {2, 1, 1}});
          const unsigned written = SceneObject::WriteLocalPoses(four, lanes);
          objects[one]->SetLocalPosition(place * 0.5f);
          for (int lane = 0; lane < 2; ++lane) {
            if (written & (1u << lane)) four[lane]->MarkLocalPoseWritten();
          }
          break;
        }
        default:
          objects[one]->SetLocalRotation(turn);
          break;
      }
    }
    const size_t read = pick(12);
    if (pick(2)) (void)trees[0][read]->Position();
    made_in_full(trees[1][0]->Root());
    for (size_t i : {one, other, read}) {
      const Matrix4 &mine = trees[0][i]->LocalToWorld(), &full = trees[1][i]->LocalToWorld();
      ASSERT_EQ(std::memcmp(&mine, &full, sizeof mine), 0) << "round " << round << ", object " << i;
      const Quaternion rotation = trees[0][i]->Rotation(), full_rotation = trees[1][i]->Rotation();
      ASSERT_EQ(std::memcmp(&rotation, &full_rotation, sizeof rotation), 0) << "round " << round;
    }
  }
}

// The same, over a forest whose shape changes too: every kind of change to a pose, its parent or those above
// it, made in any order between a new place and the next read, among objects destroyed, made and copied
// along the way. The second forest has every world pose made afresh before each step.
TEST_F(PoseBits, PosesReadAfterAnyMixOfChangesHaveTheBitsOfOnesMadeInFull) {
  Draws draws;
  uint64_t state = 23;
  const auto pick = [&](uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  // Scales within 1/2 and 1, now and then with a zero, so that poses stay finite down the deepest chain.
  const auto scale = [&] {
    const auto part = [&] { return 0.5f + std::abs(draws.Next()) / 8.0f; };
    Vector3 drawn{part(), part(), part()};
    if (pick(10) == 0) drawn[static_cast<int>(pick(3))] = 0.0f;
    return drawn;
  };
  const auto depth = [](const SceneObject& object) {
    int levels = 0;
    for (Handle<SceneObject> above = object.Parent(); above; above = above->Parent()) ++levels;
    return levels;
  };
  std::vector<SceneObject*> forests[2];
  const auto make = [&] {
    const size_t count = forests[0].size();
    const uint64_t parent = pick(count + 1);
    const auto [place, turn] = draws.Pose();
    const Vector3 size = scale();
    for (auto& objects : forests) {
      SceneObject* above = parent < count && depth(*objects[parent]) < 4 ? objects[parent] : nullptr;
      SceneObject& made = SceneObject::Create(fmt::format("O{}", count), above);
      made.SetLocalPose(place, turn, size);
      objects.push_back(&made);
    }
  };
  while (forests[0].size() < 16) make();
  const auto made_in_full = [&] {
    for (SceneObject* object : forests[1]) {
      const Vector3 kept = object->LocalScale();
      object->SetLocalScale(kept == Vector3(7) ? Vector3(8) : Vector3(7));
      object->SetLocalScale(kept);
    }
  };
  const auto same = [&](size_t i, int round) {
    const SceneObject &mine = *forests[0][i], &full = *forests[1][i];
    const Matrix4 &matrix = mine.LocalToWorld(), &full_matrix = full.LocalToWorld();
    ASSERT_EQ(std::memcmp(&matrix, &full_matrix, sizeof matrix), 0) << "round " << round << ", object " << i;
    const Quaternion rotation = mine.Rotation(), full_rotation = full.Rotation();
    ASSERT_EQ(std::memcmp(&rotation, &full_rotation, sizeof rotation), 0) << "round " << round;
    const Vector3 lossy = mine.LossyScale(), full_lossy = full.LossyScale();
    ASSERT_EQ(std::memcmp(&lossy, &full_lossy, sizeof lossy), 0) << "round " << round;
  };

  for (int round = 0; round < 3000; ++round) {
    const size_t count = forests[0].size();
    const size_t one = pick(count), other = pick(count);
    const auto [place, turn] = draws.Pose();
    const Vector3 size = scale();
    const uint64_t kind = pick(16);
    const bool keep_world = pick(2), to_top = pick(4) == 0;
    const float degrees = draws.Next() * 10.0f;
    made_in_full();
    if (kind == 13) {
      // Destroyed with all below it, and others made in its stead.
      std::vector<bool> going(count);
      for (size_t i = 0; i < count; ++i) going[i] = forests[0][i]->IsWithin(*forests[0][one]);
      for (auto& objects : forests) {
        objects[one]->DestroyNow();
        for (size_t i = count; i-- > 0;) {
          if (going[i]) objects.erase(objects.begin() + static_cast<ptrdiff_t>(i));
        }
      }
      Step();
      while (forests[0].size() < 16) make();
    } else if (kind == 14) {
      if (count < 28 && depth(*forests[0][one]) < 3) {
        for (auto& objects : forests) {
          SceneObject& copy = objects[one]->Clone(to_top ? nullptr : objects[one]->Parent());
          copy.Walk(Inactive::Include, [&](SceneObject& object) { return objects.push_back(&object), true; });
        }
      }
    } else {
      for (auto& objects : forests) {
        SceneObject& object = *objects[one];
        switch (kind) {
          case 0:
          case 1:
          case 2:
            object.SetLocalPosition(place);
            break;
          case 3:
            object.SetPosition(place);
            break;
          case 4:
            object.SetLocalRotation(turn);
            break;
          case 5:
            object.SetRotation(turn);
            break;
          case 6:
            object.SetLocalScale(size);
            break;
          case 7:
            object.SetLocalPose(place, turn, size);
            break;
          case 8:
            if (object.WriteLocalPose(place, turn, size)) object.MarkLocalPoseWritten();
            break;
          case 9: {
            // Written four at a time, and a place given to the first of them or to one below before the
            // marks.
            SceneObject* four[4] = {&object, one == other ? nullptr : objects[other], nullptr, nullptr};
            PoseLanes lanes{};
            SetLane(
                lanes, 0,
                {{place.x, place.y, place.z}, {turn.x, turn.y, turn.z, turn.w}, {size.x, size.y, size.z}});
            SetLane(lanes, 1,
                    {{place.z, place.x, place.y}, {turn.y, turn.x, turn.w, turn.z}, {1, size.z, 1}});
            const unsigned written = SceneObject::WriteLocalPoses(four, lanes);
            object.SetLocalPosition(place * 0.5f);
            for (int lane = 0; lane < 2; ++lane) {
              if (written & (1u << lane)) four[lane]->MarkLocalPoseWritten();
            }
            break;
          }
          case 10: {
            SceneObject* above = to_top ? nullptr : objects[other];
            if (above && (above->IsWithin(object) || depth(*above) > 3)) break;
            object.SetParent(above, keep_world ? Keep::World : Keep::Local);
            break;
          }
          case 11:
            object.SetActive(!object.IsActiveSelf());
            break;
          default:
            object.RotateAround(place, place + Vector3(1.0f / 512), degrees);
            break;
        }
      }
    }
    // The one under test is read only now and then, so that changes pile up between its reads.
    if (pick(3) == 0) {
      made_in_full();
      for (size_t i : {one, other, static_cast<size_t>(pick(forests[0].size()))}) {
        if (i < forests[0].size()) same(i, round);
        if (HasFatalFailure()) return;
      }
    }
  }
  made_in_full();
  for (size_t i = 0; i < forests[0].size(); ++i) {
    same(i, -1);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace qx
