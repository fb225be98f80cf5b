/*
 * Checks the building blocks under the animation state machine one at a time: the parameter store,
 * the registry of parameter names, playable connections, blend weights, blend trees and the
 * lending of clip playables. The stores and weights need no engine and use plain tests, while the
 * others run on an EngineTest fixture. TakeErrors hands over the logged errors, so a refused call
 * is checked by its message as well as by the state it leaves. The blend tree fixture keeps its
 * parameters and workspace between evaluations, as a running controller would.
 */
#include "animation/dynamic_playable_player.h"
#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/blend_tree_method.h"
#include "animation/state_machine/own_playables.h"
#include "animation/state_machine/param_mgr.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "tests/support/clips.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

using Records = EngineTest;

TEST(ParamStore, ReadsForgivinglyAndQueuesEachTriggerOnce) {
  QXParamMgr params;
  const struct {
    float value;
    int as_int;
    // An integer read tolerates a small shortfall: 2.95 gives 3 but 2.85 gives 2, and the same
    // holds below zero. A boolean is true near 1 and not for just any nonzero value, so 2.95 reads
    // as false.
    bool as_bool;
  } cases[] = {{2.95f, 3, false}, {2.85f, 2, false}, {-2.95f, -3, false}, {0, 0, false}, {0.95f, 1, true}};
  for (const auto& [value, as_int, as_bool] : cases) {
    params.SetValue(AnimUtil::DirX, value);
    EXPECT_EQ(params.GetIntValue(AnimUtil::DirX), as_int) << value;
    EXPECT_EQ(params.GetBoolValue(AnimUtil::DirX), as_bool) << value;
  }
  // A parameter that was never written reads as a marker value, not as zero, and the marker
  // differs between the float and the integer read.
  EXPECT_EQ(params.GetFloatValue(AnimUtil::DirY), QXParamMgr::kMissing);
  EXPECT_EQ(params.GetIntValue(AnimUtil::DirY), std::numeric_limits<int>::min());
  // The flag selects a second value under the same id. Writing it creates the parameter, so the
  // plain read now gives 0 instead of the missing marker.
  params.SetValue(AnimUtil::DirY, 1.5f, true);
  EXPECT_EQ(params.GetFloatValue(AnimUtil::DirY), 0);
  EXPECT_EQ(params.GetFloatValue(AnimUtil::DirY, true), 1.5f);

  params.RegistTrigger(AnimUtil::JumpTrig);
  for (const int32_t id : {AnimUtil::JumpTrig, AnimUtil::IsJump, AnimUtil::DoInverseTrig})
    params.SetValue(id, true);
  // Queued twice on purpose: the second request must not leave an entry behind that would clear
  // the trigger again later.
  params.SetTriggerTobeReset(AnimUtil::JumpTrig);
  params.SetTriggerTobeReset(AnimUtil::JumpTrig);
  params.SetTriggerTobeReset(AnimUtil::IsJump);  // Not a trigger.
  params.ResetMaskedTrigger();
  EXPECT_FALSE(params.GetBoolValue(AnimUtil::JumpTrig));
  EXPECT_TRUE(params.GetBoolValue(AnimUtil::IsJump));
  // Reads false although it was set to true and never queued.
  EXPECT_FALSE(params.GetBoolValue(AnimUtil::DoInverseTrig));
  // With the mask emptied, the next ResetMaskedTrigger has nothing to clear, so the trigger set in
  // between survives.
  params.ResetTriggerMask();
  params.SetValue(AnimUtil::JumpTrig, true);
  params.ResetMaskedTrigger();
  EXPECT_TRUE(params.GetBoolValue(AnimUtil::JumpTrig));
}

TEST(ParamStore, MovesAWatchersVersionOnWhateverItsTreesCouldTellApart) {
  QXParamMgr params;
  constexpr int32_t kX = AnimUtil::DirX, kY = AnimUtil::DirY, kOther = AnimUtil::Pose_Speed;
  // Watching comes before the parameter exists, and must take effect once it is added.
  params.Watch(kX, 0);
  params.SetValue(kY, 1.0f);
  params.Watch(kY, 1);
  // A watcher number past the end is folded into the last one, kWatchers - 1, whose version is
  // checked further down.
  params.Watch(kY, QXParamMgr::kWatchers + 5);
  // Compares versions for inequality only, so a test does not depend on how far one change moves
  // the number.
  const auto moved = [&](const std::function<void()>& change, int watcher) {
    const uint64_t before = params.WatchedVersion(watcher);
    change();
    return params.WatchedVersion(watcher) != before;
  };
  EXPECT_TRUE(moved([&] { params.SetValue(kX, 0.5f); }, 0));  // Added.
  EXPECT_TRUE(moved([&] { params.SetValue(kX, 0.25f); }, 0));
  EXPECT_FALSE(moved([&] { params.SetValue(kX, 0.25f); }, 0));
  // From 0.25 to -0.0, and then to 0.0. The two zeros compare equal as floats, yet the version
  // must move, so a plain == would not do as the test for change.
  EXPECT_TRUE(moved([&] { params.SetValue(kX, -0.0f); }, 0));
  EXPECT_TRUE(moved([&] { params.SetValue(kX, 0.0f); }, 0));
  // The second value of a parameter is not watched, so writing it leaves the version alone.
  EXPECT_FALSE(moved([&] { params.SetValue(kX, 0.75f, true); }, 0));
  EXPECT_FALSE(moved([&] { params.SetValue(kX, 0.75f); }, 1));
  EXPECT_TRUE(moved([&] { params.SetValue(kY, 2.0f); }, 1));
  EXPECT_TRUE(moved([&] { params.SetValue(kY, 3.0f); }, QXParamMgr::kWatchers - 1));
  EXPECT_FALSE(moved([&] { params.SetValue(kY, 4.0f); }, 0));
  // Adding a parameter moves even a watcher that does not watch it; a later change of that
  // parameter does not.
  EXPECT_TRUE(moved([&] { params.SetValue(kOther, 1.0f); }, 0));  // Added.
  EXPECT_FALSE(moved([&] { params.SetValue(kOther, 2.0f); }, 0));
  EXPECT_TRUE(moved([&] { params.Clear(); }, 1));
  EXPECT_TRUE(moved([&] { params.SetValue(kY, 4.0f); }, 1));  // Added again, and still watched.
  EXPECT_TRUE(moved([&] { params.SetValue(kY, 5.0f); }, 1));
}

TEST(ParamStore, EachStoreHoldsOnlyItsOwnParametersHoweverManyOthersHold) {
  // The stores share one numbering of ids, so a slot handed out for one store must not look filled
  // in another.
  QXParamMgr first, second, many;
  first.SetValue(AnimUtil::DirX, 1.0f);
  second.SetValue(AnimUtil::DirY, 2.0f);
  second.SetValue(AnimUtil::DirX, 3.0f);
  // Enough ids, some of them far apart and some next to each other, for the shared numbering to grow.
  for (int32_t id = -300; id < 300; id += 3) many.SetValue(id * 7919, static_cast<float>(id));
  EXPECT_EQ(first.GetFloatValue(AnimUtil::DirX), 1);
  EXPECT_FALSE(first.HasParam(AnimUtil::DirY));
  EXPECT_EQ(second.GetFloatValue(AnimUtil::DirX), 3);
  EXPECT_EQ(second.GetFloatValue(AnimUtil::DirY), 2);
  for (int32_t id = -300; id < 300; ++id) {
    // Multiples of 3 were written, with the id itself as the value. The ids between them must read
    // as missing, also below zero, where the remainder of a multiple of 3 is still 0.
    EXPECT_EQ(many.GetFloatValue(id * 7919), id % 3 == 0 ? static_cast<float>(id) : QXParamMgr::kMissing)
        << id;
    EXPECT_FALSE(first.HasParam(id * 7919)) << id;
  }
  many.Clear();
  EXPECT_FALSE(many.HasParam(3 * 7919));
  EXPECT_EQ(second.GetFloatValue(AnimUtil::DirY), 2);
}

// In the game's first frame nothing is known yet.
TEST_F(Records, TheParamRegistryKnowsOnlyWhatIsRegisteredFromTheSecondFrameAndKeepsTheFirstRecord) {
  // The checks before Step depend on this being the first frame, so nothing may advance the engine
  // ahead of them.
  ASSERT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(AnimUtil::GetParamHash("isMove"), 0);
  EXPECT_EQ(AnimUtil::GetParamName(NameHash("isMove")), "Invalid");
  EXPECT_FALSE(AnimUtil::GetParam("isMove"));
  Step();
  EXPECT_EQ(AnimUtil::GetParamHash("isMove"), NameHash("isMove"));
  // An unregistered name gives 0 and not its hash, so 0 can serve as "no such parameter".
  EXPECT_EQ(AnimUtil::GetParamHash("isRunning"), 0);
  EXPECT_EQ(AnimUtil::GetParamName(NameHash("isRunning")), "Invalid");
  // The id is already registered as a Bool; adding it as a Float must leave the first record in
  // place.
  AnimUtil::AddParam(NameHash("isMove"), "isMove", ParameterType::Float);
  EXPECT_EQ(AnimUtil::GetParam("isMove")->PType, ParameterType::Bool);
}

TEST_F(Records, PlayablesConnectOnlyWhereThereArePorts) {
  AnimationMixerPlayable mixer, first, second;
  // The limit is 256 inputs. A count above it changes nothing, so the mixer still has none
  // afterwards.
  mixer.SetInputCount(257);
  EXPECT_EQ(mixer.InputCount(), 0);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Count invalid 257")));
  mixer.SetInputCount(256);
  mixer.SetInputCount(3);
  EXPECT_EQ(mixer.InputCount(), 3);
  mixer.SetInputWeight(1, 0.5f);
  // A negative weight is ignored, so the 0.5 stays.
  mixer.SetInputWeight(1, -0.5f);
  EXPECT_EQ(mixer.GetInputWeight(1), 0.5f);
  // With three inputs the last port is 2, and asking for one beyond it gives -1 instead of a
  // weight.
  EXPECT_EQ(mixer.GetInputWeight(3), -1);

  EXPECT_TRUE(Playable::Connect(&first, &mixer, Playable::kDefaultPort, 0));
  // The output of `first` is already taken by port 0. The refusal must also leave port 1 empty.
  EXPECT_FALSE(Playable::Connect(&first, &mixer, Playable::kDefaultPort, 1));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already connected")));
  EXPECT_EQ(mixer.Inputs()[1].m_rPlayable, nullptr);
  // A default input port means a new one: it is appended as port 3 with weight 1, whereas
  // connecting to the existing port 0 leaves that port's weight at 0.
  EXPECT_TRUE(Playable::Connect(&second, &mixer, Playable::kDefaultPort, Playable::kDefaultPort));
  EXPECT_EQ(mixer.InputCount(), 4);
  EXPECT_EQ(mixer.GetInputWeight(3), 1);
  EXPECT_EQ(mixer.Inputs()[3].m_rPlayable, &second);

  // The count of weighted inputs follows every change.
  const auto weighted = [&] {
    const auto counted =
        std::ranges::count_if(mixer.Inputs(), [](const auto& input) { return input.m_fWeight > 0; });
    EXPECT_EQ(mixer.WeightedInputCount(), counted);
    return mixer.WeightedInputCount();
  };
  // Ports 1 and 3 carry 0.5 and 1. Port 0 then joins them, port 3 drops to zero, and shrinking to
  // one input takes port 1 out of the count as well.
  EXPECT_EQ(weighted(), 2);
  mixer.SetInputWeight(0, 0.25f);
  mixer.SetInputWeight(1, 0.75f);
  EXPECT_EQ(weighted(), 3);
  mixer.SetInputWeight(3, 0);
  EXPECT_EQ(weighted(), 2);
  mixer.SetInputCount(1);
  EXPECT_EQ(weighted(), 1);
  mixer.ClearInputWeights();
  EXPECT_EQ(weighted(), 0);
}

TEST(BlendWeights, OfAOneDimensionalNodeRiseAndFallBetweenThresholds) {
  Blend1DDataConst data;
  data.m_afChildThresholds = {0, 1, 2};
  const struct {
    float at;
    std::vector<float> weights;
  } cases[] = {{1.5f, {0, 0.5f, 0.5f}}, {5, {0, 0, 1}}, {-3, {1, 0, 0}}, {0.25f, {0.75f, 0.25f, 0}}};
  // At 1.5 the value lies halfway between thresholds 1 and 2, so each gets 0.5; at 0.25 the nearer
  // child gets 0.75. Beyond either end the outermost child takes everything.
  for (const auto& [at, expected] : cases) {
    std::vector<float> weights(3);
    BlendTreeMethod::GetWeights1D(data, at, weights);
    EXPECT_THAT(weights, Pointwise(FloatNear(1e-6f), expected)) << at;
  }
}

// A root that blends two leaves directly, by "DirX" and "DirY", over clips of 2 s and 4 s.
class BlendTree : public EngineTest {
 protected:
  BlendTree() {
    set_.m_asPaths = {"Trees/"};
    set_.m_arUniqueAnimClips = {{"Short", 0}, {"Long", 0}};
    set_.m_asAnimIDs = {0, 1};
    set_.m_lsDefaultClipPaths = {"Trees/Short", "Trees/Long"};
    set_.m_lrDefaultClips = {SlideClip({"Hips"}, 0, 1, 2), SlideClip({"Hips"}, 0, 1, 4)};
    EXPECT_TRUE(set_.Init());
    // The reference points into the vector, so the root must be complete before the leaves are
    // appended, which may move the nodes.
    BlendTreeNodeConst& root = tree_.m_arNodes.emplace_back();
    root.m_iBlendType = BlendType::Direct;
    root.m_aiChildIndices = {1, 2};
    root.m_rBlendDirectDataConst.m_aiChildBlendEventIDs = {AnimUtil::DirX, AnimUtil::DirY};
    for (const int clip : {0, 1}) {
      BlendTreeNodeConst& leaf = tree_.m_arNodes.emplace_back();
      // A leaf's duration is a factor on its clip's length: at 0.5 the clips of 2 s and 4 s last 1
      // s and 2 s, which means playing at speed 2.
      leaf.m_iClipID = clip, leaf.m_fDuration = 0.5f;
    }
  }

  BlendTreeOutput Evaluate(float short_weight, float long_weight) {
    params_.SetValue(AnimUtil::DirX, short_weight);
    params_.SetValue(AnimUtil::DirY, long_weight);
    BlendTreeOutput output;
    BlendTreeMethod::EvaluateBlendTree(tree_, params_, set_, workspace_, output);
    return output;
  }

  QXAnimationSet set_;
  BlendTreeConst tree_;
  QXParamMgr params_;
  BlendTreeWorkSpace workspace_{3};
};

TEST_F(BlendTree, ReportsItsWeightedLeavesAndTheirBlendedDuration) {
  const BlendTreeOutput both = Evaluate(0.5f, 0.5f);
  ASSERT_EQ(both.m_arOutputBlends.size(), 2u);
  // The index counts leaves, not nodes: the long clip is node 2 of the tree but leaf 1.
  EXPECT_EQ(both.m_arOutputBlends[1].m_iNodeIndex, 1);
  EXPECT_EQ(both.m_arOutputBlends[1].m_fSpeed, 2);
  EXPECT_FLOAT_EQ(both.m_fDuration, 0.5f * 1 + 0.5f * 2);

  // Leaves keep their places among all leaves, and a partial weight stands for the whole.
  const BlendTreeOutput long_alone = Evaluate(0, 0.25f);
  ASSERT_EQ(long_alone.m_arOutputBlends.size(), 1u);
  EXPECT_EQ(long_alone.m_arOutputBlends[0].m_iNodeIndex, 1);
  EXPECT_FLOAT_EQ(long_alone.m_fDuration, 2);
  // With no weight at all there is nothing to average, and the duration falls back to 1 instead of
  // a division by zero.
  EXPECT_EQ(Evaluate(0, 0).m_fDuration, 1);
}

TEST_F(Records, TheClipPoolLendsEachPlayableToOneUserAtATime) {
  QXAnimationPool& pool = QXAnimationPool::Instance();
  const int32_t id = pool.RegistAnimPath("Lent/Clip");
  pool.InitDefaultAnimClip(id, SlideClip({"Hips"}, 0, 1));
  SceneObject& model = SceneObject::Create("Model");
  const PlayableGraphHandler graph("lender", model.AddComponent<Animator>());
  const QXAnimationPool::Playable first = pool.GetAnimationClipPlayable(graph, id);
  const QXAnimationPool::Playable second = pool.GetAnimationClipPlayable(graph, id);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The second playable is still lent out, so the next request can be met only by the one just
  // returned.
  pool.RecycleAnimationClipPlayable(graph, id, first);
  EXPECT_EQ(pool.GetAnimationClipPlayable(graph, id), first);

  pool.RecycleAnimationClipPlayable(graph, NameHash("Lent/Other"), first);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Hash not in Map")));
}

}  // namespace
}  // namespace qx
