#include <cstring>

#include "engine/animation/animator.h"
#include "engine/animation/blending.h"
#include "engine/animation/ik_solvers.h"
#include "engine/animation/shared_table.h"
#include "engine/animation/spring_bone.h"
#include "engine/assets/catalogue.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "tests/support/allocations.h"
#include "tests/support/clips.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct EventLog : Component, ClipEventReceiver {
  void OnClipEvent(const ClipEvent& event) override { texts.push_back(event.text); }
  std::vector<std::string> texts;
};

// Notes where another model's bone stands when an event arrives.
struct Witness : Component, ClipEventReceiver {
  void OnClipEvent(const ClipEvent&) override { seen.push_back(watched->LocalPosition().x); }
  Handle<SceneObject> watched;
  std::vector<float> seen;
};

class Playback : public EngineTest {
 protected:
  SceneObject& Bone(const char* name, SceneObject& parent, const Vector3& position = kZero) {
    SceneObject& bone = SceneObject::Create(name, parent);
    bone.SetLocalPosition(position);
    return bone;
  }
  float HipsX() const { return hips_.LocalPosition().x; }

  SceneObject& model_ = SceneObject::Create("Model");
  SceneObject& hips_ = Bone("Hips", model_);
  SceneObject& spine_ = Bone("Spine", hips_, kUp);
  SceneObject& head_ = Bone("Head", spine_, kUp);
  Animator& animator_ = model_.AddComponent<Animator>();
  EventLog& events_ = model_.AddComponent<EventLog>();
};

TEST_F(Playback, MixerWeightsAreUsedAsSetAndMasksKeepALayerToItsBones) {
  PoseGraph graph(3);
  MixerNode mixer(50);
  ClipNode a(SlideClip({"Hips", "Spine", "Missing"}, 4, 4)), b(SlideClip({"Hips", "Spine"}, 8, 8));
  ClipNode upper(SlideClip({"Hips", "Spine", "Head"}, 20, 20)), sway(SlideClip({"Hips"}, 5, 6));
  mixer.Connect(3, a), mixer.SetWeight(3, 0.25f);
  mixer.Connect(49, b), mixer.SetWeight(49, 0.25f);
  graph.Layers().Connect(0, mixer), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 3);  // The missing half is the rest pose.
  EXPECT_EQ(head_.LocalPosition(), kUp);

  const Ref<BoneMask> mask = MakeAsset<BoneMask>();
  mask->include = {"Spine"}, mask->exclude = {"Head"};
  graph.SetMask(1, mask);
  graph.Layers().Connect(1, upper), graph.Layers().SetWeight(1, 0.5f);
  graph.SetAdditive(2, true);
  graph.Layers().Connect(2, sway), graph.Layers().SetWeight(2, 1);
  sway.SetTime(0.5f);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 3.5f);
  EXPECT_FLOAT_EQ(spine_.LocalPosition().x, 11.5f);
  EXPECT_EQ(head_.LocalPosition(), kUp);
  Step();
  EXPECT_EQ(AllocationsIn([&] { animator_.Advance(0.02f); }), 0u);
}

// Bones are posed four at a time and then marked one after another, in the order of the clip's tracks, each
// mark reaching down the tree below its bone: so that is the order in which watchers hear, and they hear only
// of what moved or was moved.
TEST_F(Playback, PosedBonesTellTheirWatchersInTheOrderOfTheirMarksAndRefuseWhatIsNotFinite) {
  static std::string heard;
  struct Watcher : Component {
    void OnCreate() override { WatchPose(true); }
    void OnPoseChanged() override { heard += Object().Name() + " "; }
  };
  Bone("Hand", Bone("Arm", spine_, kRight), kRight).AddComponent<Watcher>();
  Bone("Tail", hips_).AddComponent<Watcher>();
  Bone("Hat", head_, kUp).AddComponent<Watcher>();
  spine_.AddComponent<Watcher>(), head_.AddComponent<Watcher>();
  // Three frames of six tracks, out of the order of the tree. The tail stays where it rests, and the head's
  // last frame is not finite.
  const std::vector<std::string> tracks{"Tail", "Head", "Hand", "Spine", "Hips", "Arm"};
  std::vector<BonePose> keys;
  for (const float x : {1.0f, 2.0f, 4.0f}) {
    for (const std::string& track : tracks) {
      keys.push_back({{track == "Tail" ? 0 : x, 0, 0}});
      if (track == "Head" && x == 4) keys.back().position.y = NAN;
    }
  }
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  clip->SetKeys(tracks, std::move(keys), 2);
  PoseGraph graph(1);
  ClipNode node(clip);
  graph.Layers().Connect(0, node), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  const auto heard_at = [&](float time) {
    model_.Walk(Inactive::Include, [](SceneObject& object) { return object.LocalToWorld(), true; });
    heard.clear();
    node.SetTime(time), Step();
    return heard;
  };

  EXPECT_EQ(heard_at(0.5f), "Head Hat Hand Spine Tail ");
  EXPECT_EQ(head_.LocalPosition(), Vector3(1.5f, 0, 0));
  EXPECT_EQ(heard_at(1.5f), "Hand Spine Head Hat Tail ");
  EXPECT_EQ(head_.LocalPosition(), Vector3(1.5f, 0, 0));
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("\"Model/Hips/Spine/Head\" was given a pose that is not finite")));
  EXPECT_EQ(heard_at(1.5f), "");
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST(SharedTables, EqualTablesAreReadFromOneCopyThatNoOwnerCanChangeUnderAnother) {
  SharedTable<int> a, b, c;
  for (SharedTable<int>* table : {&a, &b, &c}) table->Reserve(4);
  std::vector<int> mine{1, 2, 3}, theirs{1, 2, 3}, other{1, 2, 4};
  EXPECT_EQ(AllocationsIn([&] { a.Share(mine), b.Share(theirs), c.Share(other); }), 0u);
  EXPECT_EQ(a.View().data(), b.View().data());
  EXPECT_NE(a.View().data(), c.View().data());
  EXPECT_NE(a.View().data(), mine.data());

  // The copy that the first one made is read by the second, so the first now reads its own table.
  mine = {9, 9, 9};
  EXPECT_EQ(AllocationsIn([&] { a.Share(mine); }), 0u);
  EXPECT_THAT(a.View(), ElementsAre(9, 9, 9));
  EXPECT_THAT(b.View(), ElementsAre(1, 2, 3));
  // Until it has room for a copy again.
  a.Reserve(4);
  mine.push_back(9);
  a.Share(mine);
  EXPECT_NE(a.View().data(), mine.data());
  EXPECT_THAT(a.View(), ElementsAre(9, 9, 9, 9));
  EXPECT_THAT(b.View(), ElementsAre(1, 2, 3));

  // Tables are told apart by their bits.
  SharedTable<float> plus, minus;
  plus.Reserve(1), minus.Reserve(1);
  const std::vector<float> positive{0.0f}, negative{-0.0f};
  plus.Share(positive), minus.Share(negative);
  EXPECT_FALSE(std::signbit(plus.View()[0]));
  EXPECT_TRUE(std::signbit(minus.View()[0]));
}

// A clip that plays alone on its layer is laid straight on the pose. Each bone must come out exactly as it
// does when the clip is first added up like any other, or a model would twitch when a second clip fades in.
TEST(Blending, AClipLaidOnAloneGivesExactlyWhatAddingItUpGives) {
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  clip->SetKeys(std::vector<std::string>{"A", "B", "C", "D"},
                {{{1, 2, 3}, Euler(10, 20, 30), {1, 1, 1}},
                 {{-1, 0, 4}, Euler(170, 0, 5), {2, 1, 1}},
                 {{0.3f, 0.1f, 0}, Euler(0, 90, 0)},
                 {{7, 7, 7}, Euler(1, 2, 3)},
                 {{2, 2, 3}, Euler(15, 25, 30), {1, 1, 2}},
                 {{-2, 1, 4}, Euler(175, 3, 5), {2, 2, 1}},
                 {{0.6f, 0.2f, 0}, Euler(0, 95, 0)},
                 {{7, 7, 7}, Euler(1, 2, 3)}},
                2);
  // Tracks reach the slots out of order, one bone is missing, and one bone below is half a turn away.
  const int slots[] = {2, 0, 1, -1};
  const std::vector<BonePose> below = {{{0.5f, 0, 0}, Euler(0, 180, 10)},
                                       {{0, 1, 0}, Euler(30, 0, 0), {3, 3, 3}},
                                       {{0, 0, 1}, Euler(-170, 5, 0)}};
  const std::vector<float> masks[] = {{1, 1, 1}, {0, 0.7f, 1}, {0.3f, 0, 0.9f}};
  for (const std::vector<float>& mask : masks) {
    for (const float weight : {1.0f, 0.45f}) {
      for (const float time : {0.0f, 0.37f, 2.0f}) {
        std::vector<BonePose> added = below, laid = below;
        std::vector<PoseSum> sums(below.size());
        AddClipPose(*clip, time, weight, slots, added, sums);
        ResolveSums(sums, mask, added);
        BlendClipPose(*clip, time, weight, slots, mask, laid);
        for (size_t slot = 0; slot < below.size(); ++slot) {
          SCOPED_TRACE(fmt::format("slot {}, weight {}, time {}, mask {}", slot, weight, time, mask[slot]));
          EXPECT_EQ(laid[slot].position, added[slot].position);
          EXPECT_EQ(laid[slot].rotation, added[slot].rotation);
          EXPECT_EQ(laid[slot].scale, added[slot].scale);
        }
      }
    }
  }
}

// Clips blended one group of bones at a time, through all of them, must give what adding them up one clip
// after another and then laying the sums on gives, to the bit: with lanes that a clip leaves out, a clip that
// reaches fewer groups than the others, turns that lie either side of the pose below and of the sum, and
// masks that leave a bone out or take part of it.
TEST(Blending, ClipsBlendedOneGroupAtATimeGiveWhatAddingThemUpGives) {
  constexpr size_t kSlots = 10, kGroups = (kSlots + 3) / 4;
  uint64_t state = 11;
  const auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<float>(static_cast<int32_t>(state >> 40) % 2001 - 1000) / 256.0f;
  };
  const auto pose = [&] {
    const float x = next(), y = next(), z = next(), w = next();
    return BonePose{{next(), -0.0f, next()}, Normalized(Quaternion(w, x, y, z)), {next(), 1, next()}};
  };
  std::vector<std::string> names;
  for (size_t slot = 0; slot < kSlots; ++slot) names.push_back(fmt::format("B{}", slot));
  struct Played {
    Ref<AnimationClip> clip;
    std::vector<int> slots;
    std::vector<TrackGroupBinding> groups;
    float weight;
  };
  const auto play = [&](size_t tracks, std::vector<size_t> left_out, float weight) {
    const std::span<const std::string> named(names.data(), tracks);
    std::vector<BonePose> keys;
    for (int frame = 0; frame < 3; ++frame) {
      for (size_t track = 0; track < tracks; ++track) keys.push_back(pose());
    }
    Played played{MakeAsset<AnimationClip>(), {}, {}, weight};
    played.clip->SetKeys(named, std::move(keys), 1);
    for (size_t track = 0; track < tracks; ++track)
      played.slots.push_back(std::ranges::count(left_out, track) ? -1 : static_cast<int>(track));
    BindTrackGroups(played.slots, played.groups);
    return played;
  };
  const std::vector<Played> played = {play(kSlots, {}, 0.4f), play(kSlots, {1, 2, 9}, 0.35f),
                                      play(5, {0}, 0.2f), play(kSlots, {4, 5, 6, 7}, 0.05f)};
  std::vector<PoseLanes> below(kGroups);
  for (size_t slot = 0; slot < kGroups * 4; ++slot)
    SetLane(below[slot / 4], slot % 4, slot < kSlots ? PoseOfBone(pose()) : kRestingLane);
  const std::vector<float> masks[] = {std::vector<float>(kSlots, 1),
                                      {1, 0, 0.5f, 1, 1, 0.25f, 0, 1, 1, 0.75f}};

  uint64_t hash = 14695981039346656037u;
  for (const std::vector<float>& mask : masks) {
    for (const float time : {0.0f, 0.3f, 0.71f}) {
      for (size_t clips = 1; clips <= played.size(); ++clips) {
        std::vector<PoseLanes> added = below, blended = below;
        std::vector<SumLanes> sums(kGroups);
        std::vector<ClipLanes> lanes;
        for (size_t i = 0; i < clips; ++i) {
          const Played& clip = played[i];
          AddClipLanes(*clip.clip, time, clip.weight, clip.slots, clip.groups, added, sums);
          lanes.push_back({*clip.clip, clip.clip->FramesAt(time), clip.weight, clip.groups});
        }
        ResolveLanes(sums, mask, added);
        BlendClipLanes(lanes, mask, blended);
        SCOPED_TRACE(fmt::format("{} clips at {}", clips, time));
        EXPECT_EQ(std::memcmp(added.data(), blended.data(), kGroups * sizeof(PoseLanes)), 0);
        for (const PoseLanes& group : blended) {
          for (size_t byte = 0; byte < sizeof group; ++byte)
            hash = (hash ^ reinterpret_cast<const unsigned char*>(&group)[byte]) * 1099511628211u;
        }
      }
    }
  }
  EXPECT_EQ(hash, 0x284c63813c631ee3u);
}

// A clip of two frames a second apart whose tracks B0, B1, ... all move, each its own way, and whose
// scales end in a zero below 0; the second frame's keys are those of the first moved on by `frame_step`.
Ref<AnimationClip> ClipOfTwoFrames(size_t tracks, int frame_step) {
  std::vector<std::string> names;
  std::vector<BonePose> keys;
  for (size_t track = 0; track < tracks; ++track) names.push_back(fmt::format("B{}", track));
  for (int frame = 0; frame < 2; ++frame) {
    for (size_t track = 0; track < tracks; ++track) {
      const float f = static_cast<float>(frame * frame_step + static_cast<int>(track));
      keys.push_back({{f, -f, 0.5f * f}, Euler(7 * f, -3 * f, f), {1, 1 + f / 8, -0.0f}});
    }
  }
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  clip->SetKeys(names, std::move(keys), 1);
  return clip;
}

// Laid on a pose below that lies apart, clips blended one group at a time must write what blending in place
// writes, and the pose below itself where no clip or no mask reaches: a group that no clip reaches, one that
// the mask leaves out, one partly masked, and one a clip reaches in some lanes.
TEST(Blending, ClipsLaidOnAPoseBelowThatLiesApartWriteWhatBlendingInPlaceWrites) {
  constexpr size_t kSlots = 14, kGroups = (kSlots + 3) / 4;
  const Ref<AnimationClip> clip = ClipOfTwoFrames(10, 10);
  // Group 2 reaches slots 8 and 9 only; group 3 is reached by no clip.
  const std::vector<int> slots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<TrackGroupBinding> groups;
  BindTrackGroups(slots, groups);
  std::vector<PoseLanes> below(kGroups);
  for (size_t slot = 0; slot < kGroups * 4; ++slot) {
    const float f = static_cast<float>(slot);
    SetLane(below[slot / 4], slot % 4, PoseOfBone({{-f, f, 1}, Euler(0, 180 - f, 3 * f), {2, f, 1}}));
  }
  std::vector<float> mask(kSlots, 1);
  std::fill_n(mask.begin() + 4, 4, 0.0f);  // Group 1 left out.
  mask[9] = 0.5f;
  for (const float time : {0.0f, 0.6f}) {
    const ClipLanes lanes[] = {{*clip, clip->FramesAt(time), 0.7f, groups}};
    std::vector<PoseLanes> in_place = below;
    BlendClipLanes(lanes, mask, in_place);
    std::vector<PoseLanes> apart(kGroups);
    std::memset(apart.data(), 0xff, kGroups * sizeof(PoseLanes));
    BlendClipLanes(lanes, mask, below, apart);
    SCOPED_TRACE(fmt::format("at {}", time));
    EXPECT_EQ(std::memcmp(apart.data(), in_place.data(), kGroups * sizeof(PoseLanes)), 0);
    EXPECT_EQ(std::memcmp(&apart[3], &below[3], sizeof(PoseLanes)), 0);
    EXPECT_NE(std::memcmp(&apart[0], &below[0], sizeof(PoseLanes)), 0);
  }
}

// Handed over a few groups at a time, as the last layer gives them to the bones, a pose must come in order,
// each group once, with the bits of the pose written apart: the pose below where no clip or no mask reaches,
// in a group that no clip reaches, one that the mask leaves out, one partly masked, and lanes left out.
TEST(Blending, APoseHandedOverAFewGroupsAtATimeIsThePoseWrittenApart) {
  constexpr size_t kSlots = 23, kGroups = (kSlots + 3) / 4;
  const Ref<AnimationClip> clip = ClipOfTwoFrames(18, 20);
  std::vector<int> slots;
  for (int track = 0; track < 18; ++track) slots.push_back(track == 9 || track == 14 ? -1 : track);
  std::vector<TrackGroupBinding> groups;
  BindTrackGroups(slots, groups);
  std::vector<PoseLanes> below(kGroups);
  for (size_t slot = 0; slot < kGroups * 4; ++slot) {
    const float f = static_cast<float>(slot);
    SetLane(below[slot / 4], slot % 4, PoseOfBone({{-f, f, 1}, Euler(0, 180 - f, 3 * f), {2, f, 1}}));
  }
  std::vector<float> mask(kSlots, 1);
  std::fill_n(mask.begin() + 4, 4, 0.0f);
  mask[13] = 0.5f;
  for (const float time : {0.0f, 0.6f}) {
    const ClipLanes lanes[] = {{*clip, clip->FramesAt(time), 0.7f, groups}};
    std::vector<PoseLanes> apart(kGroups), taken;
    BlendClipLanes(lanes, mask, below, apart);
    BlendClipLanes(lanes, mask, below, [&](size_t first, std::span<const PoseLanes> run) {
      EXPECT_EQ(first, taken.size());
      EXPECT_FALSE(run.empty());
      taken.insert(taken.end(), run.begin(), run.end());
    });
    SCOPED_TRACE(fmt::format("at {}", time));
    ASSERT_EQ(taken.size(), kGroups);
    EXPECT_EQ(std::memcmp(taken.data(), apart.data(), kGroups * sizeof(PoseLanes)), 0);
    EXPECT_EQ(std::memcmp(&taken[5], &below[5], sizeof(PoseLanes)), 0);
  }
}

// A rig of many groups of bones is blended a run of groups at a time, each run's turns normalised after the
// run is summed. Across the ends of runs it must still give what adding the clips up gives, in place and laid
// on a pose below that lies apart: with clips that leave lanes and whole groups out or end early, and a mask
// that leaves bones out or takes part of them.
TEST(Blending, ARigOfManyGroupsBlendedOneGroupAtATimeGivesWhatAddingThemUpGives) {
  uint64_t state = 5;
  const auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<float>(static_cast<int32_t>(state >> 40) % 2001 - 1000) / 256.0f;
  };
  const auto pose = [&] {
    const float x = next(), y = next(), z = next(), w = next();
    return BonePose{{next(), next(), next()}, Normalized(Quaternion(w, x, y, z)), {next(), 1, next()}};
  };
  for (const size_t slots : {67u, 150u}) {
    const size_t groups = (slots + 3) / 4;
    std::vector<std::string> names;
    for (size_t slot = 0; slot < slots; ++slot) names.push_back(fmt::format("B{}", slot));
    std::vector<Ref<AnimationClip>> clips;
    std::vector<std::vector<int>> reached;
    std::vector<std::vector<TrackGroupBinding>> bindings;
    // All tracks; every fifth left out, and the whole of groups 15 and 17; the first 66 only.
    for (const size_t tracks : {slots, slots, size_t{66}}) {
      std::vector<BonePose> keys;
      for (size_t key = 0; key < 2 * tracks; ++key) keys.push_back(pose());
      clips.push_back(MakeAsset<AnimationClip>());
      clips.back()->SetKeys(std::span(names.data(), tracks), std::move(keys), 1);
      std::vector<int>& slots_of = reached.emplace_back();
      for (size_t track = 0; track < tracks; ++track) {
        const bool out = clips.size() == 2 && (track % 5 == 0 || track / 4 == 15 || track / 4 == 17);
        slots_of.push_back(out ? -1 : static_cast<int>(track));
      }
      BindTrackGroups(slots_of, bindings.emplace_back());
    }
    std::vector<PoseLanes> below(groups);
    for (size_t slot = 0; slot < groups * 4; ++slot)
      SetLane(below[slot / 4], slot % 4, slot < slots ? PoseOfBone(pose()) : kRestingLane);
    std::vector<float> mask(slots, 1);
    for (size_t slot = 58; slot < 67; ++slot) mask[slot] = slot % 3 == 0 ? 0.0f : slot % 3 == 1 ? 0.5f : 1;
    std::fill_n(mask.begin() + 32, 4, 0.0f);
    for (const float time : {0.0f, 0.4f}) {
      std::vector<PoseLanes> added = below, in_place = below, apart(groups);
      std::vector<SumLanes> sums(groups);
      std::vector<ClipLanes> lanes;
      const float weights[] = {0.45f, 0.35f, 0.2f};
      for (size_t i = 0; i < clips.size(); ++i) {
        AddClipLanes(*clips[i], time, weights[i], reached[i], bindings[i], added, sums);
        lanes.push_back({*clips[i], clips[i]->FramesAt(time), weights[i], bindings[i]});
      }
      ResolveLanes(sums, mask, added);
      BlendClipLanes(lanes, mask, in_place);
      BlendClipLanes(lanes, mask, below, apart);
      SCOPED_TRACE(fmt::format("{} slots at {}", slots, time));
      EXPECT_EQ(std::memcmp(in_place.data(), added.data(), groups * sizeof(PoseLanes)), 0);
      EXPECT_EQ(std::memcmp(apart.data(), added.data(), groups * sizeof(PoseLanes)), 0);
    }
  }
}

// Positions and scales that stay the same all through a clip, and those that move, sample to the bit as the
// keys would, whichever lane of four a track lies in, alone or four at once; and so do the scales of a clip
// in which no scale moves, a zero below 0 among them.
TEST(Blending, AClipSamplesWhatItsKeysGiveWhetherAPartMovesOrStays) {
  const Vector3 zero_below(-0.0f, 0, 0);
  const BonePose frames[][3] = {
      {{{1, 2, 3}, Euler(0, 10, 0)}, {{0, 0, 0}, Euler(5, 0, 0), {2, 2, 2}}, {zero_below, kIdentity}},
      {{{1, 2, 3}, Euler(0, 20, 0)}, {{0, 1, 0}, Euler(5, 0, 0), {2, 2, 2}}, {kZero, kIdentity, {1, 3, 1}}},
      {{{1, 2, 3}, Euler(0, 40, 0)}, {{0, 0, 0}, Euler(5, 0, 0), {2, 2, 2}}, {zero_below, kIdentity}}};
  const auto bits = [](const auto& value) {
    return std::vector<char>(reinterpret_cast<const char*>(&value),
                             reinterpret_cast<const char*>(&value + 1));
  };
  for (const bool scales_stay : {false, true}) {
    std::vector<BonePose> poses(&frames[0][0], &frames[0][0] + 9);
    if (scales_stay) {
      poses[5].scale = kOne;
      for (size_t frame = 0; frame < 3; ++frame) poses[frame * 3 + 1].scale = zero_below;
    }
    const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
    clip->SetKeys(std::vector<std::string>{"Turns", "Bobs", "Flips"}, std::move(poses), 2);
    const std::span<const BonePose> keys = clip->Keys();
    for (const float time : {0.0f, 0.3f, 0.5f, 1.0f, 1.7f, 2.0f}) {
      const AnimationClip::FramePair pair = clip->FramesAt(time);
      for (size_t track = 0; track < 3; ++track) {
        SCOPED_TRACE(fmt::format("track {} at {} s, scales {}", track, time, scales_stay ? "stay" : "move"));
        const BonePose &a = keys[pair.before * 3 + track], &b = keys[pair.after * 3 + track];
        const BonePose sampled = clip->Between(pair, track);
        EXPECT_EQ(bits(sampled.position), bits(LerpUnclamped(a.position, b.position, pair.blend)));
        EXPECT_EQ(bits(sampled.rotation),
                  bits(Quaternion(a.rotation + (b.rotation - a.rotation) * pair.blend)));
        EXPECT_EQ(bits(sampled.scale), bits(LerpUnclamped(a.scale, b.scale, pair.blend)));
        const BonePose in_group = BoneOfPose(LaneOf(clip->SampleGroup(pair, 0), static_cast<int>(track)));
        EXPECT_EQ(bits(in_group), bits(sampled));
      }
    }
  }
}

TEST_F(Playback, AClipThatNamesABoneTwiceCountsBothTracksAsTwoClipsWould) {
  PoseGraph graph(1);
  ClipNode twice(SlideClip({"Hips", "Hips"}, 4, 4));
  MixerNode mixer(1);
  mixer.Connect(0, twice), mixer.SetWeight(0, 0.25f);
  graph.Layers().Connect(0, mixer), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 2);
}

// The last layer that lays anything on the pose writes the bones itself; one before it writes the pose that
// the bones are then written from. Either way they must get the same bits, as a layer that reaches no bone
// of the model comes after the others and goes again, from a layer that begins from the rest pose and from
// one that lays a mask on another.
TEST_F(Playback, BonesGetTheSameBitsWhicheverLayerIsTheLastToLayAnythingOn) {
  SceneObject& other = SceneObject::Create("Other");
  SceneObject& other_hips = Bone("Hips", other);
  Bone("Head", Bone("Spine", other_hips, kUp), kUp);
  Animator& other_animator = other.AddComponent<Animator>();
  std::vector<BonePose> keys;
  for (int frame = 0; frame < 3; ++frame) {
    for (int track = 0; track < 3; ++track) {
      const float f = static_cast<float>(frame * 3 + track);
      keys.push_back({{f, 1 - f, 0.25f * f}, Euler(11 * f, 5 - f, 3 * f), {1 + f / 4, -1, 0.5f}});
    }
  }
  const Ref<AnimationClip> walk = MakeAsset<AnimationClip>();
  walk->SetKeys(std::vector<std::string>{"Hips", "Spine", "Head"}, std::move(keys), 1);
  const Ref<AnimationClip> wave = SlideClip({"Spine", "Head"}, -3, 5);
  const Ref<BoneMask> upper = MakeAsset<BoneMask>();
  upper->include = {"Spine"}, upper->exclude = {"Head"};
  struct Graph {
    explicit Graph(const Ref<AnimationClip>& walk, const Ref<AnimationClip>& wave, const Ref<BoneMask>& upper)
        : walk(walk), wave(wave) {
      graph.Layers().Connect(0, this->walk), graph.Layers().Connect(1, this->wave);
      graph.Layers().Connect(2, elsewhere);
      graph.SetMask(1, upper);
    }
    void Weigh(const float (&weights)[3]) {
      for (int layer = 0; layer < 3; ++layer) graph.Layers().SetWeight(layer, weights[layer]);
    }
    PoseGraph graph{3};
    ClipNode walk, wave, elsewhere{SlideClip({"Tail"}, 1, 2)};
  } mine(walk, wave, upper), theirs(walk, wave, upper);
  animator_.Play(mine.graph);
  other_animator.Play(theirs.graph);
  const auto bits = [](const SceneObject& bone) {
    const BonePose pose{bone.LocalPosition(), bone.LocalRotation(), bone.LocalScale()};
    return std::vector<char>(reinterpret_cast<const char*>(&pose), reinterpret_cast<const char*>(&pose + 1));
  };
  // Mine never has the layer that reaches no bone; theirs has it in some steps.
  const struct {
    float mine[3], theirs[3];
  } steps[] = {{{1, 0, 0}, {1, 0, 1}},       {{1, 0.5f, 0}, {1, 0.5f, 1}}, {{1, 0.5f, 0}, {1, 0.5f, 0}},
               {{0, 0.5f, 0}, {0, 0.5f, 1}}, {{1, 1, 0}, {1, 1, NAN}},     {{0.3f, 2, 0}, {0.3f, 2, 0.4f}},
               {{1, -1, 0}, {1, -1, 1}},     {{1, 0.5f, 0}, {1, 0.5f, -2}}};
  for (const auto& step : steps) {
    mine.Weigh(step.mine), theirs.Weigh(step.theirs);
    Step();
    for (const char* name : {"Hips", "Hips/Spine", "Hips/Spine/Head"}) {
      SCOPED_TRACE(
          fmt::format("{} with weights {} {} {}", name, step.theirs[0], step.theirs[1], step.theirs[2]));
      EXPECT_EQ(bits(*model_.Find(name)), bits(*other.Find(name)));
      EXPECT_EQ(model_.Find(name)->LocalToWorld(), other.Find(name)->LocalToWorld());
    }
  }
  EXPECT_NE(hips_.LocalPosition(), kZero);
}

// Models of one kind read one copy of their rest pose and slots. One that then brings in a bone of its own
// must neither lose it nor lend it to the others.
TEST_F(Playback, ModelsOfOneKindShareTheirTablesButEachPosesOnlyTheBonesOfItsOwnClips) {
  SceneObject& other = SceneObject::Create("Other");
  SceneObject& other_hips = Bone("Hips", other);
  SceneObject& other_head = Bone("Head", Bone("Spine", other_hips, kUp), kUp);
  Animator& other_animator = other.AddComponent<Animator>();
  PoseGraph mine(2), theirs(2);
  const Ref<AnimationClip> walk = SlideClip({"Hips", "Spine"}, 4, 4);
  ClipNode my_walk(walk), their_walk(walk), nod(SlideClip({"Head"}, 7, 7));
  mine.Layers().Connect(0, my_walk), mine.Layers().SetWeight(0, 1);
  theirs.Layers().Connect(0, their_walk), theirs.Layers().SetWeight(0, 1);
  animator_.Play(mine);
  other_animator.Play(theirs);
  Step();

  // The first to be posed, whose copies the other reads, nods on a masked layer.
  const Ref<BoneMask> mask = MakeAsset<BoneMask>();
  mask->include = {"Spine"};
  mine.SetMask(1, mask);
  mine.Layers().Connect(1, nod), mine.Layers().SetWeight(1, 0.5f);
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    EXPECT_THAT(head_.LocalPosition(), IsNear(Vector3(3.5f, 0.5f, 0)));
    EXPECT_EQ(other_head.LocalPosition(), kUp);
    EXPECT_FLOAT_EQ(HipsX(), 4);
    EXPECT_FLOAT_EQ(other_hips.LocalPosition().x, 4);
  }
  // And now the other nods too, with a mask that leaves the head out.
  ClipNode their_nod(nod.Clip());
  const Ref<BoneMask> without_head = MakeAsset<BoneMask>();
  without_head->include = {"Spine"}, without_head->exclude = {"Head"};
  theirs.SetMask(1, without_head);
  theirs.Layers().Connect(1, their_nod), theirs.Layers().SetWeight(1, 1);
  Step();
  EXPECT_THAT(head_.LocalPosition(), IsNear(Vector3(3.5f, 0.5f, 0)));
  EXPECT_EQ(other_head.LocalPosition(), kUp);
}

// All graphs blend in one workspace, one after the other.
TEST_F(Playback, ModelsPosedOneAfterAnotherEachGetOnlyTheirOwnClips) {
  SceneObject& other = SceneObject::Create("Other");
  SceneObject& tail = Bone("Tail", Bone("Hips", other), kUp);
  Animator& other_animator = other.AddComponent<Animator>();
  PoseGraph mine(1), theirs(1);
  MixerNode fade(2);
  ClipNode a(SlideClip({"Hips", "Spine", "Head"}, 4, 4)), b(SlideClip({"Hips"}, 8, 8));
  fade.Connect(0, a), fade.SetWeight(0, 0.5f);
  fade.Connect(1, b), fade.SetWeight(1, 0.5f);
  mine.Layers().Connect(0, fade), mine.Layers().SetWeight(0, 1);
  ClipNode c(SlideClip({"Hips", "Tail"}, 100, 100));
  theirs.Layers().Connect(0, c), theirs.Layers().SetWeight(0, 1);
  animator_.Play(mine);
  other_animator.Play(theirs);
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    EXPECT_FLOAT_EQ(HipsX(), 6);
    EXPECT_THAT(spine_.LocalPosition(), IsNear(Vector3(2, 0.5f, 0)));
    EXPECT_THAT(head_.LocalPosition(), IsNear(Vector3(2, 0.5f, 0)));
    EXPECT_THAT(tail.LocalPosition(), IsNear(Vector3(100, 0, 0)));
  }
}

TEST_F(Playback, EventsArriveOnceEachAfterEveryModelHasBeenPosed) {
  const Ref<AnimationClip> clip = SlideClip({"Hips"}, 0, 10);
  clip->SetEvents({{.time = 0.5f, .text = "middle"}});
  PoseGraph mine(1), theirs(1);
  ClipNode with_event(clip), plain(SlideClip({"Hips"}, 0, 10));
  mine.Layers().Connect(0, with_event), mine.Layers().SetWeight(0, 1);
  theirs.Layers().Connect(0, plain), theirs.Layers().SetWeight(0, 1);
  animator_.Play(mine);
  // Posed after this one, and without events of its own.
  SceneObject& other = SceneObject::Create("Other");
  SceneObject& other_hips = Bone("Hips", other);
  other.AddComponent<Animator>().Play(theirs);
  Witness& witness = model_.AddComponent<Witness>();
  witness.watched = other_hips;
  for (const float time : {0.0f, 0.3f, 0.6f, 0.9f}) with_event.SetTime(time), plain.SetTime(time), Step();
  EXPECT_THAT(events_.texts, ElementsAre("middle"));
  EXPECT_THAT(witness.seen, ElementsAre(6));
}

TEST_F(Playback, ABoneThatIsDestroyedWhileItsModelPlaysIsLeftAloneFromThenOn) {
  PoseGraph graph(1);
  ClipNode walk(SlideClip({"Hips", "Spine", "Head"}, 4, 4));
  graph.Layers().Connect(0, walk), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  Step();
  head_.Destroy();
  Step();
  spine_.DestroyNow();
  Step(3);
  EXPECT_FLOAT_EQ(HipsX(), 4);
  EXPECT_EQ(hips_.ChildCount(), 0);
}

// The rig looks its bones up again only when its model's tree changes shape. A bone that has left the tree
// is still posed, but it may then be destroyed elsewhere with no change to the model's tree.
TEST_F(Playback, ABoneMovedOutOfItsModelIsStillPosedAndMayThenGoUnnoticedByTheModel) {
  PoseGraph graph(1);
  ClipNode walk(SlideClip({"Hips", "Spine", "Head"}, 4, 4));
  graph.Layers().Connect(0, walk), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  Step();
  SceneObject& elsewhere = SceneObject::Create("Elsewhere");
  head_.SetParent(elsewhere, Keep::Local);
  head_.SetLocalPosition(kZero);
  Step();
  EXPECT_FLOAT_EQ(head_.LocalPosition().x, 4);

  head_.DestroyNow();
  Step();
  // Most often made where the bone was, once its memory is reclaimed.
  std::vector<SceneObject*> decoys;
  for (int i = 0; i < 8; ++i) decoys.push_back(&SceneObject::Create("Decoy", elsewhere));
  Step(2);
  for (const SceneObject* decoy : decoys) EXPECT_EQ(decoy->LocalPosition(), kZero);
  EXPECT_FLOAT_EQ(HipsX(), 4);

  spine_.SetParent(elsewhere, Keep::Local);
  spine_.SetParent(hips_, Keep::Local);
  spine_.SetLocalPosition(kZero);
  Step();
  EXPECT_FLOAT_EQ(spine_.LocalPosition().x, 4) << "it came back";
}

// Branches of the graph that hold no clip are passed over, so each mixer must learn of clips that come and go
// however deep below it.
TEST_F(Playback, ClipsThatJoinOrLeaveDeepInTheGraphPlayFromTheNextStep) {
  PoseGraph graph(1);
  MixerNode outer(2), inner(3);
  graph.Layers().Connect(0, outer), graph.Layers().SetWeight(0, 1);
  outer.Connect(1, inner), outer.SetWeight(1, 1);
  animator_.Play(graph);
  Step();
  EXPECT_EQ(HipsX(), 0);

  ClipNode near(SlideClip({"Hips"}, 4, 4)), far(SlideClip({"Hips"}, 8, 8));
  inner.Connect(2, near), inner.SetWeight(2, 1);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 4) << "a clip joined below a mixer already in the graph";
  {
    MixerNode deeper(1);
    deeper.Connect(0, far), deeper.SetWeight(0, 1);
    inner.Disconnect(2);
    inner.Connect(0, deeper), inner.SetWeight(0, 1);
    Step();
    EXPECT_FLOAT_EQ(HipsX(), 8) << "a branch with a clip joined";
    outer.Connect(0, near), outer.SetWeight(0, 1);
    Step();
    EXPECT_FLOAT_EQ(HipsX(), 12) << "a clip joined higher up";  // Full weights add up.
  }
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 4) << "the branch died";
  inner.Connect(1, far), inner.SetWeight(1, 1);
  inner.Connect(2, near), inner.SetWeight(2, 1);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 12) << "a clip moved from one mixer to another";
  graph.Layers().Connect(0, inner);
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 12) << "a mixer moved with its clips";
  inner.Disconnect(1), inner.Disconnect(2);
  Step();
  EXPECT_EQ(HipsX(), 0);
}

// As a unit in a crowd that first comes into view long after it was made. Out of sight its bones are not
// posed, but its clips play on and their events come.
TEST_F(Playback, AModelOutOfSightIsNotPosedButPlaysOnAndComesIntoViewWithoutAllocating) {
  model_.AddComponent<MeshRenderer>();  // No camera sees it.
  animator_.culling = Animator::Culling::StopWhenUnseen;
  PoseGraph graph(1);
  const Ref<AnimationClip> clip = SlideClip({"Hips", "Spine", "Head"}, 4, 4);
  clip->SetEvents({{.time = 0.05f, .text = "step"}});
  ClipNode walk(clip);
  graph.Layers().Connect(0, walk), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  Step(3);
  EXPECT_EQ(HipsX(), 0);
  EXPECT_GT(walk.Time(), 0);
  EXPECT_THAT(events_.texts, ElementsAre("step"));

  animator_.culling = Animator::Culling::AlwaysAnimate;
  EXPECT_EQ(AllocationsIn([] { Step(); }), 0u);
  EXPECT_GT(HipsX(), 0);
}

TEST_F(Playback, AClipThatIsDrivenFromOutsideDoesNotAdvanceTwiceAndFiresEachCrossingOnce) {
  const Ref<AnimationClip> clip = SlideClip({"Hips"}, 0, 10, 1, true);
  clip->SetEvents({{.time = 0.5f, .text = "middle"}, {.time = 0, .text = "start"}});
  PoseGraph graph(1);
  ClipNode node(clip);
  graph.Layers().Connect(0, node), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  for (const float time : {0.0f, 0.3f, 0.5f, 0.5f, 0.9f, 1.25f}) node.SetTime(time), Step();
  EXPECT_FLOAT_EQ(HipsX(), 2.5f);
  EXPECT_THAT(std::exchange(events_.texts, {}), ElementsAre("start", "middle", "start"));

  Step(5);
  EXPECT_NEAR(HipsX(), 3.5f, 1e-3f);

  // Joining in mid-flight does not replay what lies behind.
  graph.Layers().Connect(0, node);
  node.SetTime(7.7f), Step();
  EXPECT_THAT(events_.texts, IsEmpty());

  clip->loops = false;
  Step();
  EXPECT_FLOAT_EQ(HipsX(), 10);
}

// A clip keeps each frame's tracks in groups of four, so a file of one track is held to a quarter of the
// frames.
TEST_F(Playback, AClipWithMoreFramesThanItsTracksAllowIsRefusedBeforeAnythingIsMadeForIt) {
  UseContent({{"Under.glb", SlideModel(0, 1, 4000)}, {"Over.glb", SlideModel(0, 1, 4200)}});
  EXPECT_EQ(Catalogue::Require<AnimationClip>("Under.glb")->Keys().size(), 120'001u);
  std::string error;
  const uint64_t largest =
      LargestAllocationIn([&] { error = ErrorOf([] { Catalogue::Require<AnimationClip>("Over.glb"); }); });
  EXPECT_THAT(error, HasSubstr("the animation is too long"));
  EXPECT_LT(largest, 1 << 20);
}

TEST_F(Playback, AChartCrossFadesOnATriggerAndReturnsAtItsExitTime) {
  UseContent(
      {{"Rest.glb", SlideModel(0, 0)},
       {"Lean.glb", SlideModel(10, 10)},
       {"Clips/Bite.clip.json", R"({"source": "Lean.glb#Slide", "events": [{"time": 0, "text": "snap"}],
                  "curves": [{"parameter": "Jaw", "curve": {"keys": [{"value": 7}]}}]})"},
       {"Wolf.controller.json", R"({
    "parameters": [{"name": "Go", "kind": "Trigger"}, {"name": "Gear"}, {"name": "Jaw"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "clips": ["Rest.glb", "Lean.glb"], "thresholds": [0, 2], "blendParameter": "Gear",
       "transitions": [{"to": "Bite", "duration": 0.2, "conditions": [{"parameter": "Go"}]}]},
      {"name": "Bite", "clips": ["Clips/Bite.clip.json"], "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}]}]})"},
       {"Bad.controller.json", R"({"layers": [{"states": [{"transitions": [{"to": "Nowhere"}]}]}]})"}});
  animator_.SetController(Catalogue::Require<StateChart>("Wolf.controller.json"));
  Scripts().Globals().Set("animator", Handle(animator_));
  RunScript("animator:SetTrigger('Go')");
  Step(6);
  EXPECT_NEAR(HipsX(), 5, 1e-3f);
  EXPECT_FALSE(animator_.GetBool("Go"));
  Step(10);
  EXPECT_TRUE(animator_.CurrentState(0).IsName("Base.Bite"));
  EXPECT_EQ(animator_.GetFloat("Jaw"), 7);

  RunScript("animator:SetFloat(Animator.NameHash('Gear'), 0.5)");
  Step(40);
  EXPECT_TRUE(RunScript("return animator:GetCurrentState(0):IsName('Idle')").As<bool>());
  EXPECT_NEAR(HipsX(), 2.5f, 1e-3f);
  EXPECT_THAT(events_.texts, ElementsAre("snap"));
  EXPECT_THAT(ErrorOf([] { Catalogue::Require<StateChart>("Bad.controller.json"); }),
              HasSubstr("no state \"Nowhere\""));
}

// Both clips slide the hips from 0 to 10 over their own lengths, so while they keep in step, at the same
// share of their lengths, the hips stand at ten times the state's time, as often as the state is shown again.
TEST_F(Playback, BlendedClipsKeepInStepEachTimeTheirStateIsShownAgain) {
  UseContent({{"Rest.glb", SlideModel(0, 0)},
              {"Short.glb", SlideModel(0, 10, 1)},
              {"Long.glb", SlideModel(0, 10, 2)},
              {"Walker.controller.json", R"({
    "parameters": [{"name": "Stop", "kind": "Trigger"}, {"name": "Go", "kind": "Trigger"}, {"name": "Gear"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "clips": ["Short.glb", "Long.glb"], "thresholds": [0, 2], "blendParameter": "Gear",
       "transitions": [{"to": "Stand", "duration": 0, "conditions": [{"parameter": "Stop"}]}]},
      {"name": "Stand", "clips": ["Rest.glb"],
       "transitions": [{"to": "Walk", "duration": 0, "conditions": [{"parameter": "Go"}]}]}]}]})"}});
  animator_.SetController(Catalogue::Require<StateChart>("Walker.controller.json"));
  animator_.SetFloat("Gear", 1);
  for (const auto& [trigger, frames] : {std::pair("", 12), {"Stop", 5}, {"Go", 7}, {"Stop", 3}, {"Go", 20}}) {
    if (*trigger) animator_.SetTrigger(trigger);
    Step(frames);
    const StateInfo state = animator_.CurrentState(0);
    if (state.IsName("Stand")) continue;
    ASSERT_TRUE(state.IsName("Walk"));
    ASSERT_LT(state.normalized_time, 1);
    EXPECT_NEAR(HipsX(), 10 * state.normalized_time, 1e-3f) << "after " << frames << " frames";
  }
}

TEST_F(Playback, AnAnimatorThatStopsWhenUnseenFollowsTheRenderersBelowItAsTheyComeAndGo) {
  SceneObject::Create("Camera").AddComponent<Camera>().Object().SetPosition(kBack * 10.0f);
  PoseGraph graph(1);
  ClipNode node(SlideClip({"Hips"}, 0, 10, 100));
  graph.Layers().Connect(0, node), graph.Layers().SetWeight(0, 1);
  animator_.Play(graph);
  animator_.culling = Animator::Culling::StopWhenUnseen;
  // Whether it moves once what was seen in the frame before has had its effect.
  const auto moves = [&] {
    Step();
    const float before = HipsX();
    Step(2);
    return HipsX() != before;
  };
  const auto put = [&](const Vector3& position, SceneObject& parent) -> SceneObject& {
    MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, parent);
    renderer.Object().SetPosition(position);
    return renderer.Object();
  };
  EXPECT_TRUE(moves()) << "it has no renderer";

  SceneObject& behind = put(kBack * 50.0f, model_);
  EXPECT_FALSE(moves());
  behind.SetPosition(kZero);
  EXPECT_TRUE(moves());
  behind.SetPosition(kBack * 50.0f);
  EXPECT_FALSE(moves());
  behind.SetActive(false);
  EXPECT_FALSE(moves()) << "its only renderer is on an inactive object";
  behind.SetActive(true);
  behind.GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_FALSE(moves()) << "its only renderer is switched off";
  behind.DestroyNow();
  EXPECT_TRUE(moves()) << "its last renderer is gone";

  SceneObject& deep = put(kBack * 50.0f, head_);
  EXPECT_FALSE(moves());
  deep.SetParent(nullptr);
  EXPECT_TRUE(moves()) << "its renderer went elsewhere";
  deep.SetParent(spine_);
  EXPECT_FALSE(moves());
  put(kZero, deep);
  EXPECT_TRUE(moves()) << "one of its two renderers is seen";
  deep.DestroyNow();
  EXPECT_TRUE(moves());

  put(kBack * 50.0f, hips_);
  SceneObject& seen = put(kZero, hips_);
  EXPECT_TRUE(moves());
  seen.SetParent(nullptr);
  EXPECT_FALSE(moves()) << "the renderer that was seen went elsewhere";
  seen.DestroyNow();
  EXPECT_FALSE(moves()) << "and was destroyed there";
}

TEST_F(Playback, SolversReachTheirTargets) {
  SceneObject& target = SceneObject::Create("Target");
  auto& limb = model_.AddComponent<LimbSolver>();
  limb.upper = hips_, limb.lower = spine_, limb.end = head_, limb.target = target;
  limb.bend_goal = Bone("Knee", model_, kForward * 5.0f);
  const std::pair<Vector3, Vector3> reaches[] = {
      {{1, 1, 0}, {1, 1, 0}}, {{0, -9, 0}, {0, -2, 0}}, {kUp, kUp}};
  for (const auto& [wanted, reached] : reaches) {
    target.SetPosition(wanted);
    limb.Solve();
    EXPECT_THAT(head_.Position(), IsNear(reached));
  }
  EXPECT_GT(spine_.Position().z, 0.8f);

  target.SetPosition({6, 5, 8});
  auto& aim = model_.AddComponent<AimSolver>();
  aim.bones = {{hips_}, {spine_}}, aim.aimed = head_, aim.target = target;
  auto& look = model_.AddComponent<LookAtSolver>();
  look.spine = {spine_}, look.head = head_, look.target = target, look.head_weight = 1;
  for (IkSolver* solver : std::initializer_list<IkSolver*>{&aim, &look}) {
    for (SceneObject* bone : {&hips_, &spine_, &head_}) bone->SetLocalRotation(kIdentity);
    solver->Solve();
    EXPECT_LT(Angle(head_.Forward(), target.Position() - head_.Position()), 1);
  }

  // Once a chain is where its solver wants it, solving again leaves every bone exactly as it is, so that
  // nothing below has its pose worked out anew for a turn too small to see. Under a turned parent, rounding
  // alone would turn them a little each time.
  model_.SetRotation(Euler(13, 37, 5));
  for (int i = 0; i < 20; ++i) aim.Solve();
  EXPECT_LT(Angle(head_.Forward(), target.Position() - head_.Position()), 1);
  const Quaternion hips = hips_.LocalRotation(), spine = spine_.LocalRotation();
  aim.Solve();
  EXPECT_EQ(hips_.LocalRotation(), hips);
  EXPECT_EQ(spine_.LocalRotation(), spine);
}

TEST_F(Playback, SpringBonesTrailSettleAndStayOutOfColliders) {
  auto& spring = spine_.AddComponent<SpringBone>();
  Step();
  model_.SetPosition(kRight * 0.5f);
  Step();
  EXPECT_LT(head_.Position().x, 0.2f);
  EXPECT_NEAR(Distance(head_.Position(), spine_.Position()), 1, 1e-4f);
  Step(200);
  EXPECT_THAT(head_.Position(), IsNear(Vector3(0.5f, 2, 0)));

  auto& ball = hips_.AddComponent<SpringBoneCollider>();
  ball.center = {0.05f, 2, 0}, ball.radius = 0.3f;
  spring.colliders = {ball};
  Step(50);
  EXPECT_GT(Distance(head_.Position(), Vector3(0.55f, 2, 0)), 0.29f);
}

TEST_F(Playback, SolversAndSpringBonesLeaveTheBonesAtRestWhileTheirAnimatorIsCulled) {
  model_.AddComponent<MeshRenderer>();  // No camera sees it.
  animator_.culling = Animator::Culling::StopWhenUnseen;
  SceneObject& target = SceneObject::Create("Target");
  target.SetPosition({1, 1, 0});
  auto& limb = model_.AddComponent<LimbSolver>();
  limb.upper = hips_, limb.lower = spine_, limb.end = head_, limb.target = target;
  Step(2);
  EXPECT_THAT(head_.Position(), IsNear(Vector3(0, 2, 0)));
  animator_.culling = Animator::Culling::AlwaysAnimate;
  Step();
  EXPECT_THAT(head_.Position(), IsNear(Vector3(1, 1, 0)));
  limb.SetEnabled(false);
  for (SceneObject* bone : {&hips_, &spine_}) bone->SetLocalRotation(kIdentity);

  spine_.AddComponent<SpringBone>();
  Step();
  model_.SetPosition(kRight * 0.5f);
  Step();
  EXPECT_LT(head_.Position().x, 0.2f) << "it trails";
  animator_.culling = Animator::Culling::StopWhenUnseen;
  Step();
  EXPECT_THAT(head_.Position(), IsNear(Vector3(0.5f, 2, 0))) << "it hangs at rest";
  model_.SetPosition(kRight * 1.5f);
  Step(3);
  EXPECT_THAT(head_.Position(), IsNear(Vector3(1.5f, 2, 0)));
  animator_.culling = Animator::Culling::AlwaysAnimate;
  Step();
  EXPECT_THAT(head_.Position(), IsNear(Vector3(1.5f, 2, 0))) << "it comes back without the old sway";
}

// Whatever tree the object moves into, and wherever that tree goes, it asks the animator that poses it now.
TEST_F(Playback, ASolverAsksTheAnimatorOfTheModelThatHoldsItNow) {
  model_.AddComponent<MeshRenderer>();  // No camera sees it.
  animator_.culling = Animator::Culling::StopWhenUnseen;
  SceneObject& other = SceneObject::Create("Other");
  Animator& seen = other.AddComponent<Animator>();
  SceneObject& loose = SceneObject::Create("Loose");
  Step();
  PosingAnimator posing;
  EXPECT_FALSE(posing.IsCulled(loose)) << "nothing poses it";
  loose.SetParent(spine_);
  EXPECT_TRUE(posing.IsCulled(loose));
  spine_.SetParent(other);
  EXPECT_FALSE(posing.IsCulled(loose));
  spine_.SetParent(hips_);
  EXPECT_TRUE(posing.IsCulled(loose));
  animator_.DestroyNow();
  EXPECT_FALSE(posing.IsCulled(loose)) << "nothing poses it";
  other.AddComponent<MeshRenderer>();
  seen.culling = Animator::Culling::StopWhenUnseen;
  Step();
  model_.SetParent(other);
  EXPECT_TRUE(posing.IsCulled(loose));
}

}  // namespace
}  // namespace qx
