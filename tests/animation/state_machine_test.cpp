/*
 * Drives the animator's state machine through whole ticks and checks what the hips show, together
 * with memory, messages and clip references. Tests edit the fixture's resource first, then call
 * Start, and then Tick with an optional trigger; a tick runs the simulator and then advances the
 * animator, which poses the model. State i holds the hips at 10 i, so the position tells which
 * state shows and how far a fade has come. The plain tests at the end check conditions, exit times
 * and blend weights by calling their methods directly.
 */
#include "animation/state_machine/animator_simulater.h"
#include "animation/state_machine/blend_tree_method.h"
#include "animation/state_machine/state_machine_method.h"
#include "animation/state_machine/transition_method.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/reflection/stored_fields.h"
#include "engine/scene/scene_object.h"
#include "tests/support/allocations.h"
#include "tests/support/clips.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using enum ConditionMode;
using enum TransitionInterruptionSource;
using ::testing::Field;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Destinations from this value up mean selectors: kSelector is selector 0, kSelector + 1 is
// selector 1.
constexpr int kSelector = StateMachineConst::s_iSelectorStateEncodeKey;
constexpr int32_t kGo = AnimUtil::MoveTrig, kHit = AnimUtil::AttackTrig;

ConditioncConst When(int32_t param, ConditionMode mode = kConditionModeIf, float threshold = 0) {
  ConditioncConst condition;
  condition.m_iEventID = param, condition.m_eConditionMode = mode, condition.m_fEventThreshold = threshold;
  return condition;
}

// A trigger of 0 leaves the transition without conditions. Unless a test asks for a fixed
// duration, the duration is a share of the source state, so 0.25 of a state of 2 s is 0.5 s.
TransitionConst To(int state, int32_t trigger, float duration = 0) {
  TransitionConst transition;
  transition.m_iDestinationState = state, transition.m_fTransitionDuration = duration;
  if (trigger) transition.m_arConditions = {When(trigger)};
  return transition;
}

// One layer, whose state i holds the hips at x = 10 i in a clip of two seconds.
class StateMachine : public EngineTest {
 protected:
  StateMachine() {
    ControllerConst& constant = resource_->ControllerConstant.emplace();
    constant.m_arLayers.resize(1);
    constant.DefaultParams = {{kGo, "MoveTrig", ParameterType::Trigger},
                              {kHit, "AttackTrig", ParameterType::Trigger}};
    constant.m_arStateMachines.emplace_back().m_uiSynchronizedLayerCount = 1;
    set_->m_asPaths = {"Clips/"};
    set_->m_arUniqueAnimClips.emplace();
    for (int i = 0; i < 4; ++i) {
      // Each state has one tree with a single leaf. The leaf's duration factor of 1 keeps the
      // clip's 2 s, so 0.1 s of ticking is 0.05 of a state.
      StateConst& state = Machine().m_arStates.emplace_back();
      state.m_aiBlendTreeIndeices = {0};
      BlendTreeNodeConst& leaf = state.m_arBlendTrees.emplace_back().m_arNodes.emplace_back();
      leaf.m_iClipID = i, leaf.m_fDuration = 1;
      set_->m_asAnimIDs.push_back(static_cast<uint16_t>(i));
      set_->m_arUniqueAnimClips->push_back({std::to_string(i), 0});
      set_->m_lsDefaultClipPaths.push_back(fmt::format("Clips/{}", i));
      set_->m_lrDefaultClips.push_back(
          SlideClip({"Hips"}, 10.0f * static_cast<float>(i), 10.0f * static_cast<float>(i), 2));
    }
  }

  // Returns the live constant inside the resource. Tests change it before Start, which is where
  // the simulator is given the resource.
  StateMachineConst& Machine() { return resource_->ControllerConstant->m_arStateMachines[0]; }
  std::vector<TransitionConst>& From(int state) { return Machine().m_arStates[state].m_arTransitions; }
  void Start() {
    Step();  // The game's first frame, after which its parameters are known.
    resource_->OnLoaded();
    simulater_->Init(resource_, set_, graph_);
    graph_.Play();
  }
  // Gives the hips' x.
  float Tick(float seconds, int32_t trigger = 0) {
    // The trigger is written before the simulator ticks, so the same tick can already act on it.
    // The animator advances last, because the hips move only when it applies the new weights.
    if (trigger) Params().SetValue(trigger, true);
    simulater_->Tick(seconds);
    animator_.Advance(seconds);
    return hips_.LocalPosition().x;
  }
  QXParamMgr& Params() { return simulater_->QXAnimatorCtrl().m_rParamMgr; }
  const StateMachineMemory& Memory() { return *simulater_->Memory(0); }
  // Indexed by state number, since state i plays clip i. A count shows who still holds a clip, so
  // a reference lost or kept too long appears as a wrong number.
  static std::vector<int> References() {
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i)
      counts.push_back(
          QXAnimationPool::Instance().GetAnimClipInfo(NameHash(fmt::format("Clips/{}", i)))->m_iRefCount);
    return counts;
  }

  Ref<QXAnimatorControllerResource> resource_ = MakeAsset<QXAnimatorControllerResource>();
  Ref<QXAnimationSet> set_ = MakeAsset<QXAnimationSet>();
  // Members are initialised in the order written: the hips need the model as parent, and the graph
  // needs the animator.
  SceneObject& model_ = SceneObject::Create("Model");
  SceneObject& hips_ = SceneObject::Create("Hips", model_);
  Animator& animator_ = model_.AddComponent<Animator>();
  PlayableGraphHandler graph_{"test", animator_};
  // Held by pointer so that a test can destroy the simulator early and look at what it gave back.
  std::unique_ptr<QXAnimatorSimulater> simulater_ = std::make_unique<QXAnimatorSimulater>();
};

TEST_F(StateMachine, CrossFadesOverAShareOfTheSourceAndUsesUpTheTrigger) {
  From(0) = {To(1, kGo, 0.25f)};
  Start();
  // The tick that takes the trigger begins the fade at weight zero, so the hips have not moved
  // yet.
  EXPECT_EQ(Tick(0.125f, kGo), 0);
  EXPECT_FALSE(Params().GetBoolValue(kGo));
  // The fade lasts 0.25 of 2 s, which is 0.5 s; a tick of 0.125 s is a quarter of that and moves
  // the hips by 2.5.
  for (const float x : {2.5f, 5.0f, 7.5f, 10.0f}) EXPECT_FLOAT_EQ(Tick(0.125f), x);
  EXPECT_FALSE(Memory().m_bInTransition);
  EXPECT_FLOAT_EQ(Tick(2), 10);
  EXPECT_FLOAT_EQ(Params().GetFloatValue(AnimUtil::Duration0), 0.25f);
  // Measured after the fade is over, when a steady state has nothing left to set up.
  EXPECT_EQ(AllocationsIn([&] { Tick(0.1f); }), 0u);
}

// A layer whose state shows nothing fades out, unless the state holds the pose; and what its mixer counts
// agrees with that in every tick, however long a state lasts.
TEST_F(StateMachine, TheLayerWeighsAsMuchAsTheStateItShowsHasMotion) {
  // States 2 and 3 have no motion. They differ in that state 3 does not write default values,
  // which keeps the layer's weight at 1 where state 2 lets it fall to 0.
  Machine().m_arStates[2].m_aiBlendTreeIndeices = {kNoIndex};
  Machine().m_arStates[3].m_aiBlendTreeIndeices = {kNoIndex};
  Machine().m_arStates[3].m_bWriteDefaultValues = false;
  // A ring: one trigger leads from 0 to 1, 2, 3 and back to 0.
  for (const int state : {0, 1, 2, 3}) From(state) = {To((state + 1) % 4, kGo)};
  Start();
  const auto& [memory, output, workspace] = simulater_->QXAnimatorCtrl().Runtime().machines[0];
  // By the state that each trigger leads to: its weight, and where it holds the hips if it has motion. The
  // side that a transition has left holds no clips from the tick after it on.
  AnimDynamicAnimPlayablePlayer& player = simulater_->AnimPlayablePlayer();
  // In each pair the first number is the layer's expected weight and the second the hips'
  // position, with -1 for a state without a clip. The seven entries are states 1, 2, 3, 0, 1, 2
  // and 3.
  for (const auto& [shown, hips] : {std::pair(1, 10), {0, -1}, {1, -1}, {1, 0}, {1, 10}, {0, -1}, {1, -1}}) {
    Tick(0.1f, kGo);
    for (int tick = 0; tick < 3; ++tick) {
      const float x = Tick(0.1f);
      // No transition runs here, so the next side must be empty while the current one holds the
      // clip, if there is any.
      EXPECT_FALSE(player.GetState(0, false).ConnectedClip(0));
      EXPECT_EQ(player.GetState(0, true).ConnectedClip(0) != nullptr, hips >= 0);
      if (hips >= 0) {
        EXPECT_EQ(x, static_cast<float>(hips));
      }
      EXPECT_EQ(memory.m_afSynchronizedLayerAutoWeights[0], static_cast<float>(shown))
          << memory.current.m_uiStateIndex;
      EXPECT_EQ(StateMachineMethod::HasActiveChildren(output, memory, 0, true), shown == 1);
    }
  }
}

// A fade to a state that has no weight yet shows the state it leaves to the end, and then the one it reached,
// in full as soon as it gains some.
TEST_F(StateMachine, AStateReachedWithoutWeightShowsInFullOnceItGainsSome) {
  constexpr int32_t kItem = AnimUtil::Pose_Item;
  std::vector<BlendTreeNodeConst>& nodes = Machine().m_arStates[1].m_arBlendTrees[0].m_arNodes;
  // The leaf moves to index 1, and index 0 becomes a Direct root above it, so the weight of state
  // 1 follows kItem. The copy must be made before the root is overwritten.
  nodes.push_back(nodes[0]);
  nodes[0] = {};
  nodes[0].m_iBlendType = BlendType::Direct;
  nodes[0].m_aiChildIndices = {1};
  nodes[0].m_rBlendDirectDataConst.m_aiChildBlendEventIDs = {kItem};
  From(0) = {To(1, kGo, 0.25f)};
  Start();
  Params().SetValue(kItem, 0.0f);
  // The first tick starts the fade of 0.5 s and four more complete it. The target has no weight,
  // so the hips stay where state 0 holds them.
  for (int tick = 0; tick < 5; ++tick) EXPECT_EQ(Tick(0.125f, tick == 0 ? kGo : 0), 0);
  EXPECT_EQ(Memory().current.m_uiStateIndex, 1);
  Tick(0.125f);
  // The transition is over, so the gain in weight must show at once, with no new fade: the hips go
  // straight to 10.
  Params().SetValue(kItem, 1.0f);
  EXPECT_FLOAT_EQ(Tick(0.125f), 10);
}

TEST_F(StateMachine, EachSideSaysWhetherItsStateStartsRunsOrEnds) {
  constexpr int32_t kStarts = 25, kRuns = 28, kEnds = 26, kNothing = 128;
  From(0) = {To(1, kGo, 0.25f)};
  Start();
  const StateMachineOutput& output = simulater_->QXAnimatorCtrl().Runtime().machines[0].output;
  // Copies both messages at the time of the call, so it has to be called after the tick it is
  // meant to describe.
  const auto messages = [&] { return std::pair(output.m_eCurrentStateMessage, output.m_eNextStateMessage); };
  Tick(0.125f);
  EXPECT_EQ(messages(), std::pair(kRuns, kNothing));
  Tick(0.125f, kGo);
  EXPECT_EQ(messages(), std::pair(kRuns, kStarts));
  // The comma operator makes the tick run before the messages are read. The tick with the trigger
  // and these three come before the one that completes the fade.
  for (int i = 0; i < 3; ++i) EXPECT_EQ((Tick(0.125f), messages()), std::pair(kRuns, kRuns));
  Tick(0.125f);
  // The last tick of the fade reports the end of the old state, still on the current side. One
  // tick later the new state has moved to that side and the next side is silent.
  EXPECT_EQ(messages(), std::pair(kEnds, kRuns));
  EXPECT_EQ(output.m_eInterruptedStateMessage, kNothing);
  Tick(0.125f);
  EXPECT_EQ(messages(), std::pair(kRuns, kNothing));
}

TEST_F(StateMachine, ClipsTakeTheirLengthAndTheFootIKOfTheirState) {
  Machine().m_arStates[1].m_bIKOnFeet = false;
  From(0) = {To(1, kGo, 0.5f)};
  From(1) = {To(2, kHit, 0.5f)};
  Start();
  const StateMachineOutput& output = simulater_->QXAnimatorCtrl().Runtime().machines[0].output;
  const auto clip = [&](bool current) {
    // Gives no node while nothing is connected, which reads as a length of 0 without foot IK.
    const ClipNode* node = simulater_->AnimPlayablePlayer().GetState(0, current).ConnectedClip(0);
    return node ? std::pair(node->Duration(), node->FootIK()) : std::pair(0.0f, false);
  };
  Tick(0.1f);
  EXPECT_EQ(clip(true), std::pair(2.0f, true));
  Tick(0.1f, kGo);
  EXPECT_EQ(clip(false), std::pair(2.0f, false));
  // During the fade the output already follows the state being entered, not the one being left.
  EXPECT_FALSE(output.m_bIKOnFeet);
  // The fade takes 0.5 of 2 s, so this one second finishes it and state 1 can be the source of the
  // next transition.
  Tick(1);
  Tick(0.1f, kHit);
  EXPECT_EQ(clip(false), std::pair(2.0f, true));
  EXPECT_TRUE(output.m_bIKOnFeet);
}

// A node that remembers the last message it was sent.
struct Listener : AnimationClipPlayable {
  void SetStateMachineMessage(int32_t message) override { heard = message; }
  int32_t heard = 0;
};

TEST(StateMachineMessages, ReachOnlyTheWeightedNodesOfASideThatIsNotInterrupted) {
  AnimationStateMachineMixerPlayable mixer(2);
  std::array<Listener, 4> nodes;  // Current side 0 and 1, next side 0 and 1.
  // The first two nodes go to the current side, the last two to the next side. On each side port 0
  // weighs 0.5 and port 1 nothing, so the second node of a side must never hear a message.
  for (int i = 0; i < 4; ++i) {
    AnimationBlendTreePlayable& side = mixer.GetStateMixerPlayable(i < 2);
    side.SetInputConnect(&nodes[i], i % 2, 0);
    side.SetInputWeight(i % 2, i % 2 == 0 ? 0.5f : 0);
  }
  StateMachineOutput output;
  output.m_rPlayables.m_arStateMachineMixers = {&mixer};
  const StateMachineMemory memory;
  EXPECT_FALSE(mixer.IsInInterruptedTransition());
  StateMachineMethod::PropagateStateMachineMessageOnPlayable(28, memory, output, true);
  StateMachineMethod::PropagateStateMachineMessageOnPlayable(25, memory, output, false);
  EXPECT_THAT(nodes, ElementsAre(Field(&Listener::heard, 28), Field(&Listener::heard, 0),
                                 Field(&Listener::heard, 25), Field(&Listener::heard, 0)));

  // Index 0 marks the current side as the interrupted one. Its node keeps the earlier 28, while
  // the next side still receives 26.
  mixer.SetInterruptedPoseIndex(0);
  EXPECT_TRUE(mixer.IsInInterruptedTransition());
  StateMachineMethod::PropagateStateMachineMessageOnPlayable(26, memory, output, true);
  StateMachineMethod::PropagateStateMachineMessageOnPlayable(26, memory, output, false);
  EXPECT_EQ(nodes[0].heard, 28);
  EXPECT_EQ(nodes[2].heard, 26);
  EXPECT_EQ(StateMachineMethod::GetActiveChildCount(output, memory, 0, true), 1);
  // Only one mixer is listed, so asking for index 1 gives a count of 0.
  EXPECT_EQ(StateMachineMethod::GetActiveChildCount(output, memory, 1, true), 0);
}

TEST_F(StateMachine, AnInterruptedPoseIndexAbove2IsRefused) {
  AnimationStateMachineMixerPlayable mixer(1);
  // The mixer starts at 2, the highest index it accepts; a refused index leaves the old one in
  // place.
  EXPECT_EQ(mixer.InterruptedPoseIndex(), 2);
  mixer.SetInterruptedPoseIndex(3);
  EXPECT_EQ(mixer.InterruptedPoseIndex(), 2);
  EXPECT_THAT(
      TakeErrors(),
      ElementsAre(HasSubstr("Error AnimationStatemachineMixerPlayable SetInterruptedPoseIndex index >= 3")));
  EXPECT_FALSE(mixer.InterruptedEmptyState());
}

TEST_F(StateMachine, TheOvershootOfAnExitTimeCarriesIntoTheFadeAndTheDestination) {
  From(0) = {To(1, 0, 0.3f)};
  // Exit time without a condition, and a fade measured in seconds: 0.3 is now 0.3 s and not a
  // share of the state.
  From(0)[0].m_bHasExitTime = From(0)[0].m_bHasFixedDuration = true;
  Start();
  // The state is left at 1.8 s, so 0.1 s remains. That is a third of the fade, hence 10 / 3, and
  // 0.05 of the destination's 2 s.
  EXPECT_NEAR(Tick(1.9f), 10.0f / 3, 1e-3f);
  EXPECT_NEAR(simulater_->GetNextStateNormalizeTime(0), 0.05f, 1e-5f);
}

TEST_F(StateMachine, AnOrderedTransitionYieldsOnlyToThoseAheadAndNoReferenceIsLost) {
  // Order in the list is priority. The transition to state 2 is the middle one, with one ahead of
  // it and one behind.
  Machine().m_arAnyStateTransitions = {To(1, kHit, 1), To(2, kGo, 1), To(3, AnimUtil::JumpTrig, 1)};
  Machine().m_arAnyStateTransitions[1].m_eInterruptionSource = kTransitionInterruptionCurrent;
  Start();
  Tick(0.1f, kGo);
  Tick(0.1f, AnimUtil::JumpTrig);
  // The jump stands behind the running transition and is passed over, so clips 0 and 2 stay
  // referenced.
  EXPECT_THAT(References(), ElementsAre(1, 0, 1, 0));
  Tick(0.1f, kHit);
  EXPECT_EQ(Memory().next.m_uiStateIndex, 1);
  // The hit stands ahead and takes over: clip 2 is given back, clip 1 is taken, and the source
  // keeps clip 0.
  EXPECT_THAT(References(), ElementsAre(1, 1, 0, 0));
  // Destroying the simulator must return the references it still holds, even in the middle of a
  // fade.
  simulater_ = nullptr;
  EXPECT_THAT(References(), ElementsAre(0, 0, 0, 0));
}

TEST_F(StateMachine, SelectorsChainAndARingOfThemEndsInStateZero) {
  Machine().m_iDefaultState = 1;
  // The same transition is given to any state and to state 1. State 3 has none of its own, so the
  // second trigger works through the any-state list.
  Machine().m_arAnyStateTransitions = From(1) = {To(kSelector, kGo)};
  auto& selectors = Machine().m_arSelectorStates;
  selectors.resize(2);
  // Without conditions it passes at once, so selector 0 hands on to selector 1.
  selectors[0].m_arTransitions.emplace_back().m_iDestination = kSelector + 1;
  selectors[1].m_arTransitions.resize(2);
  selectors[1].m_arTransitions[0].m_iDestination = 3;
  selectors[1].m_arTransitions[0].m_arConditions = {When(kHit)};
  // The fallback when the hit is not set leads back to selector 0 and closes the ring.
  selectors[1].m_arTransitions[1].m_iDestination = kSelector;
  Start();
  Params().SetValue(kHit, true);
  // Selector 0, then 1, then state 3 because the hit is set. Taking that path uses the hit up, so
  // the next pass runs round the ring, which must end in state 0 and not loop for ever.
  EXPECT_EQ(Tick(0.1f, kGo), 30);
  EXPECT_EQ(Tick(0.1f, kGo), 0);
}

TEST_F(StateMachine, AFourStateGroupReversesHalfWayAndFinishesItsMotionFirst) {
  Machine().m_arFourStateGroups = {{{0, 1, 2, 3}}};
  Machine().m_iDefaultState = 1;
  From(1) = {To(3, kGo, 0.5f)};
  From(3) = {To(0, kHit)};
  Start();
  // After a first tick, only the switch itself can tell that another state shows.
  Tick(0.1f);
  // State 1 has run 0.7 s, which is 0.35 of it. State 3 replaces it without a fade and starts at
  // the mirrored point, 1 - 0.35 = 0.65.
  Tick(0.6f, kGo);
  EXPECT_FALSE(Memory().m_bInTransition);
  EXPECT_FLOAT_EQ(simulater_->GetCurrentStateNormalizeTime(0), 0.65f);
  EXPECT_THAT(References(), ElementsAre(0, 0, 0, 1));
  // State 3 reaches 0.75 and is not finished, so the hit is held back. The next tick takes it to
  // 1.05, past the end, and state 0 may take over.
  EXPECT_EQ(Tick(0.2f, kHit), 30);
  EXPECT_EQ(Tick(0.6f, kHit), 0);
}

// State 0 mixes clip 0 by "DirX" and clip 1 by "DirY", and is left alone while they stay as they are.
TEST_F(StateMachine, AStateIsBlendedAgainOnceWhatItsTreeReadsHasChanged) {
  std::vector<BlendTreeNodeConst>& nodes = Machine().m_arStates[0].m_arBlendTrees[0].m_arNodes;
  // The former leaf becomes the root and gives up its clip; the two nodes appended below are its
  // children 1 and 2.
  nodes[0].m_iClipID = kNoIndex, nodes[0].m_iBlendType = BlendType::Direct,
  nodes[0].m_aiChildIndices = {1, 2};
  nodes[0].m_rBlendDirectDataConst.m_aiChildBlendEventIDs = {AnimUtil::DirX, AnimUtil::DirY};
  for (const int clip : {0, 1}) nodes.emplace_back().m_iClipID = clip, nodes.back().m_fDuration = 1;
  From(0) = {To(1, kGo)};
  Start();
  // The weights add up to 1 and the clips hold 0 and 10, so the hips stand at 10 times the share.
  const auto blend = [&](float share) {
    Params().SetValue(AnimUtil::DirX, 1 - share);
    Params().SetValue(AnimUtil::DirY, share);
    return Tick(0.1f);
  };
  // Neither parameter exists until it is written.
  EXPECT_FLOAT_EQ(Tick(0.1f), 0);
  EXPECT_FLOAT_EQ(blend(0.5f), 5);
  EXPECT_FLOAT_EQ(blend(0.5f), 5);
  // The tree does not read this parameter, so the pose must stay the same whether or not the state
  // is blended again.
  Params().SetValue(AnimUtil::Pose_Speed, 0.5f);
  EXPECT_FLOAT_EQ(Tick(0.1f), 5);
  EXPECT_FLOAT_EQ(blend(0.75f), 7.5f);
  EXPECT_FLOAT_EQ(blend(0.5f), 5);
  // State 1 plays clip 1 alone.
  Tick(0.1f, kGo);
  EXPECT_FLOAT_EQ(Tick(0.1f), 10);

  // Its clip lasts 2 s, until it leaves the pool and counts as 1 s.
  const auto advance = [&] {
    const float before = simulater_->GetCurrentStateNormalizeTime(0);
    Tick(0.1f);
    return simulater_->GetCurrentStateNormalizeTime(0) - before;
  };
  // A tick of 0.1 s is 0.05 of 2 s; once the clip counts as 1 s, the same tick is 0.1 of the
  // state.
  EXPECT_NEAR(advance(), 0.05f, 1e-6f);
  QXAnimationPool::Instance().ReleaseAnimClip(NameHash("Clips/1"));
  EXPECT_NEAR(advance(), 0.1f, 1e-6f);
  // The pool forgot that state 1 holds it.
  simulater_ = nullptr;
  // The simulator gives back a reference that the pool no longer counts, which takes the count
  // below zero and is reported.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Used ref count < 0")));
}

// Each state waits a few quiet ticks for something that only its own kind of check can see.
TEST_F(StateMachine, APassThatFoundNothingIsMadeAgainOnceItsConditionsOrItsTimeCouldSayOtherwise) {
  const int32_t late = NameHash("RegisteredLate");
  // State 0 waits for a trigger, state 1 for a parameter to be registered, and state 2 for its
  // time to pass.
  From(0) = {To(1, kGo)};
  From(1) = {To(2, late)};
  From(2) = {To(3, 0)};
  From(2)[0].m_bHasExitTime = true, From(2)[0].m_fExitTime = 0.5f;
  Start();
  const auto state_after = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) Tick(0.1f);
    return Memory().current.m_uiStateIndex;
  };
  // The quiet ticks let a pass find nothing, so the change after them has to be noticed despite
  // that earlier result.
  EXPECT_EQ(state_after(3), 0);
  Params().SetValue(kGo, true);
  EXPECT_EQ(state_after(1), 1);
  // A parameter that is not registered fails every test, until it is.
  Params().SetValue(late, true);
  EXPECT_EQ(state_after(3), 1);
  // The value was written earlier and does not change here; the registration alone must bring the
  // condition to be tested again.
  AnimUtil::AddParam(late, "RegisteredLate", ParameterType::Bool);
  EXPECT_EQ(state_after(1), 2);
  // 0.05 of the state's two seconds in each tick.
  EXPECT_EQ(state_after(9), 2);
  // Half the state is ten ticks. Looking after nine and after eleven keeps rounding at the tenth
  // from deciding the test.
  EXPECT_EQ(state_after(2), 3);
}

TEST_F(StateMachine, AFourStateGroupHoldsATransitionBackOnlyUntilItsMotionHasEnded) {
  Machine().m_arFourStateGroups = {{{0, 1, 2, 3}}};
  Machine().m_iDefaultState = 3;
  From(3) = {To(0, AnimUtil::IsMove)};
  Start();
  // A boolean, which unlike a trigger is not used up, so the wish to go back stands in every tick.
  Params().SetValue(AnimUtil::IsMove, true);
  // Fifteen ticks are 0.75 of the state, so it is still held; ten more pass its end and let it go.
  for (int i = 0; i < 15; ++i) Tick(0.1f);
  EXPECT_EQ(Memory().current.m_uiStateIndex, 3);
  for (int i = 0; i < 10; ++i) Tick(0.1f);
  EXPECT_EQ(Memory().current.m_uiStateIndex, 0);
}

TEST_F(StateMachine, AControllerWithABadIndexIsRefusedAtLoad) {
  // The states are 0 to 3 and there are no selectors, so state 4 and kSelector both lead nowhere.
  // A child must stand after its parent in the node list, which also rules out a tree that
  // contains itself.
  const std::pair<std::function<void(StateMachineConst&)>, const char*> cases[] = {
      {[](auto& m) { m.m_iDefaultState = 4; }, "state machine 0: default state 4 does not exist"},
      {[](auto& m) { m.m_arStates[2].m_arTransitions = {To(kSelector, kGo)}; },
       "state 2: transition 0: destination"},
      {[](auto& m) { m.m_arStates[1].m_aiBlendTreeIndeices = {1}; }, "blend tree 1 does not exist"},
      {[](auto& m) { m.m_arStates[0].m_arBlendTrees[0].m_arNodes.emplace_back().m_aiChildIndices = {0}; },
       "node 1: child node 0 does not come after"},
      {[](auto& m) {
         m.m_arFourStateGroups = {{{0, 1, 2}}};
       },
       "expected 4 states"},
      {[](auto& m) { m.m_uiSynchronizedLayerCount = 0; }, "layer 0: motion set 0"}};
  Files files;
  // A full copy, taken before any damage, from which each case starts again.
  const StateMachineConst sound = Machine();
  for (const auto& [damage, error] : cases) {
    // The assignment restores the machine and yields a reference to it, so the damage is applied
    // to an intact machine and a file holds one fault at a time.
    damage(Machine() = sound);
    // The name is formed before the entry is added, so the files are numbered 0, 1, 2 in the order
    // of the cases, as the second loop expects.
    files[fmt::format("{}.asset.json", files.size())] = SaveFields(*resource_).Dump();
  }
  UseContent(files);
  for (int i = 0; const auto& [damage, error] : cases) {
    const std::string path = fmt::format("{}.asset.json", i++);
    EXPECT_THAT(ErrorOf([&] { Catalogue::Require<QXAnimatorControllerResource>(path); }), HasSubstr(error));
  }
}

TEST_F(StateMachine, AControllerWithoutClipsOrDefaultsStaysStillAndSaysWhy) {
  resource_->ControllerConstant->DefaultParams.reset();
  set_->m_arUniqueAnimClips.reset();
  Start();
  const QXAnimatorController& controller = simulater_->QXAnimatorCtrl();
  EXPECT_FALSE(controller.IsReady());
  EXPECT_TRUE(controller.IsResourceValid() && controller.IsRuntimeValid());
  EXPECT_FALSE(controller.IsParamValid() || controller.IsAnimSetValid() || controller.IsPlayableValid());
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Init Failed Resource True Param False")));
  EXPECT_EQ(Tick(1), 0);
  // One second would have brought a running state to 0.5, so 0 shows that the tick did nothing.
  // The hips alone could not tell, since state 0 holds them at 0 as well.
  EXPECT_EQ(simulater_->GetCurrentStateNormalizeTime(0), 0);
}

using Conditions = EngineTest;

TEST_F(Conditions, DependOnTheRegisteredTypeOfTheirParameter) {
  // Registered types are known only from the second frame; without this step the conditions would
  // meet unknown parameters.
  Step();
  // An integer parameter is compared after the tolerant conversion, so 2.95 equals 3 and 2.85 does
  // not. A float never passes Equals, even at exactly 3. A boolean at 2 does not count as true,
  // and an unregistered parameter fails.
  const struct {
    ConditioncConst condition;
    float value;
    bool holds;
  } cases[] = {{When(AnimUtil::SkillID, kConditionModeEquals, 3), 2.95f, true},
               {When(AnimUtil::SkillID, kConditionModeEquals, 3), 2.85f, false},
               {When(AnimUtil::DirX, kConditionModeEquals, 3), 3, false},
               {When(AnimUtil::DirX, kConditionModeLess, 3), 2.95f, true},
               {When(AnimUtil::IsMove), 2, false},
               {When(AnimUtil::IsMove, kConditionModeIfNot), 0, true},
               {When(NameHash("unknown")), 1, false}};
  for (const auto& [condition, value, holds] : cases) {
    QXParamMgr params;
    params.SetValue(condition.m_iEventID, value);
    // The second value under the same id must have no influence on the verdict.
    params.SetValue(condition.m_iEventID, 99, true);
    EXPECT_EQ(TransitionMethod::EvaluateCondition(params, condition), holds) << value;
  }
}

TEST(ExitTimes, AreCrossedInEachLoopOrOnceWhenAbsolute) {
  // An exit time below 1 recurs in every loop: from 1.7 to 1.8 crosses 1.75 and overshoots by
  // 0.05. Going on to 2.8 crosses twice, and the overshoot of 1.05 counts from the first. An exit
  // time of 2 is crossed once, and time running backwards crosses nothing.
  const struct {
    float exit_time, from, to;
    std::optional<float> overshoot;
  } cases[] = {{0.75f, 1.7f, 1.8f, 0.05f}, {0.75f, 1.8f, 2.1f, {}}, {0.75f, 1.8f, 2.8f, 0.05f},
               {0.75f, 1.7f, 2.8f, 1.05f}, {2, 1.9f, 2.05f, 0.05f}, {2, 2.05f, 3.5f, {}},
               {0.75f, 0.8f, 0.7f, {}}};
  QXParamMgr params;
  for (const auto& [exit_time, from, to, overshoot] : cases) {
    TransitionConst transition;
    transition.m_bHasExitTime = true, transition.m_fExitTime = exit_time;
    // The present time comes first and the previous one second, the reverse of the order in the
    // table.
    const TransitionOutput verdict = TransitionMethod::EvaluateTransition(transition, {to, from, 1}, params);
    EXPECT_EQ(verdict.m_bDoTransition, overshoot.has_value()) << from << " to " << to;
    EXPECT_NEAR(verdict.m_fRelativeTimeError, overshoot.value_or(0), 1e-5f) << from << " to " << to;
  }
  // With neither an exit time nor a condition a transition has nothing to set it off, however much
  // time passes.
  TransitionConst never;
  EXPECT_FALSE(TransitionMethod::EvaluateTransition(never, {5, 0, 1}, params).m_bDoTransition);
}

TEST(BlendWeights, OfASimpleDirectionalNode) {
  const std::vector<Vector2> cross = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  // Between two directions the weight is split, and short of a child the rest goes to the centre:
  // 0.25 towards (1, 0) leaves 0.75 there. Points beyond a child give it everything. Two children
  // at the origin yield no weights at all, and without a centre the children share equally.
  const struct {
    std::vector<Vector2> positions;
    Vector2 at;
    std::vector<float> weights;
  } cases[] = {{cross, {0.5f, 0.5f}, {0, 0.5f, 0.5f, 0, 0}},
               {cross, {0.25f, 0}, {0.75f, 0, 0.25f, 0, 0}},
               {cross, {0, -3}, {0, 0, 0, 1, 0}},
               {{{0, 0}, {0, 0}, {1, 0}}, {1, 0}, {0, 0, 0}},
               {{{0, 0}, {-1, 0}, {1, 0}}, {0.3f, 0.5f}, {1, 0, 0}},  // Opposite children span no sector.
               {{{-1, 0}, {1, 0}}, {0, 0}, {0.5f, 0.5f}}};
  for (const auto& [positions, at, expected] : cases) {
    Blend2DDataConst data;
    data.m_avChildPositions = positions;
    std::vector<float> weights(positions.size());
    BlendTreeMethod::GetWeightsSimpleDirectional(data, at, weights);
    EXPECT_THAT(weights, Pointwise(FloatNear(1e-5f), expected));
  }
}

TEST(BlendWeights, OfADirectNodeAreNormalisedByTheUnclampedTotal) {
  QXParamMgr params;
  BlendDirectDataConst data;
  data.m_aiChildBlendEventIDs = {AnimUtil::DirX, AnimUtil::DirY, AnimUtil::TurnX};
  data.m_bNormalizeBlendValues = true;
  for (int i = 0; const float value : {0.8f, 0.6f, -0.2f})
    params.SetValue(data.m_aiChildBlendEventIDs[i++], value);
  std::vector<float> weights(3);
  BlendTreeMethod::GetWeightsDirect(data, params, weights);
  // The total is 0.8 + 0.6 - 0.2 = 1.2, with the negative value included, though its own weight is
  // then cut to 0. The weights therefore add up to more than 1: 0.667 + 0.5.
  EXPECT_THAT(weights, Pointwise(FloatNear(1e-5f), {0.8f / 1.2f, 0.5f, 0.0f}));
}

}  // namespace
}  // namespace qx
