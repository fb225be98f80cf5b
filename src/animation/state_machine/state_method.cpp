/*
 * Evaluates one side's state for a tick: finds its blend tree's clips and weights, gives the clips
 * to the player's slots, works out speed and duration, and moves the time and the clips on.
 * EvaluateState leads the way. It first asks ReusedDuration whether the last evaluation still
 * holds, and otherwise runs DoBlendTreeEvaluation, which leaves its outputs in the workspace and a
 * record for the next question. There is one record for both sides, so while a transition
 * evaluates them in turn, neither is reused.
 */
#include "animation/state_machine/state_method.h"

#include <bit>

#include "animation/anim_util.h"
#include "animation/dynamic_playable_player.h"
#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/blend_tree_method.h"
#include "animation/state_machine/param_mgr.h"

namespace qx {

void StateMethod::EvaluateState(const StateMachineContext& context, bool current, bool jump_started) {
  StateMachineMemory& memory = context.memory;
  StateSide& side = memory.Side(current);
  const std::optional<float> reused = ReusedDuration(context, current);
  const float trees_duration = reused ? *reused : DoBlendTreeEvaluation(context, current);
  // A state without motion still needs a length for its time to advance, and gets 1 s.
  const float base_duration = trees_duration == 0 ? 1 : trees_duration;
  const float speed = ComputeStateSpeed(context, current);
  // The duration is that of a loop as played: 2 s of motion at speed 0.5 lasts 4 s. It has no
  // sign, even when the state runs backwards, and is infinite for a state that stands still.
  side.m_fDuration = speed == 0 ? kInfinity : base_duration / std::abs(speed);

  GotoStateInfo& start = *context.input.m_rGotoStateInfo;
  // A pending request with state id 0 asks for no other state: it sets the time of the one
  // evaluated here and is used up, so TakeJump does not see it afterwards.
  const bool transition_started = memory.m_bActiveGotoState && start.m_iStateID == 0;
  if (transition_started || jump_started) {
    const float offset = transition_started ? start.m_fNormalizedTimeOffset : memory.next.m_fPreviousTime;
    // The second offset is in seconds and is converted by the duration just computed: 0.5 s in a 2
    // s loop adds 0.25. It is zeroed as it is read, so it counts once.
    side.m_fPreviousTime = offset + std::exchange(start.m_fDenormalizedTimeOffset, 0.0f) / side.m_fDuration;
    if (transition_started) memory.m_bActiveGotoState = false;
  } else {
    // Divides by the unscaled length, as speed is already a factor and carries the sign: 0.1 s at
    // speed 0.5 over 2 s adds 0.025 loops.
    side.m_fPreviousTime += speed * context.input.m_fDeltaTime / base_duration;
  }

  for (int set = 0; set < context.MotionSetCount(); ++set) {
    SetClipTimes(context, current, set, speed);
    const bool holds_pose = !context.State(current).m_bWriteDefaultValues &&
                            context.workspace.m_arBlendTreeOutputs[set].m_arOutputBlends.empty();
    context.output.m_bHasPosePlayable = holds_pose;
    // A reused evaluation was of the same state from the same outputs, and no other has touched the node
    // since the one that it repeats, which set this same weight; the node need not be read again for it.
    BlendTreeReuse& last = context.workspace.m_rReuse;
    if (reused && last.pose_weight_set) continue;
    AnimationBlendTreePlayable& node = context.Mixer(set).GetStateMixerPlayable(current);
    // The node's last input is the pose, apart from the leaves. It gets full weight only where the
    // state does not write defaults and this motion set has no leaves. The active children are
    // counted after this, so that the pose is included.
    node.SetInputWeight(node.InputCount() - 1, holds_pose ? 1 : 0);
    if (last.valid) last.pose_weight_set = true, last.active_children = node.ActiveChildCount();
  }
  // A side that no transition has just started is running.
  int32_t& message = context.output.Message(current);
  // kInvalid means that nobody has set a message in this tick; one set by TakeJump is kept.
  if (message & StateMachineMessage::kInvalid) {
    message = context.input.m_eFirstEval == StateMachineEvaluation::kFirstEval ? StateMachineMessage::kStarts
                                                                               : StateMachineMessage::kRuns;
  }

  if (current) {
    // Only the position within the loop is published: 2.75 gives 0.75, and -0.25 also gives 0.75.
    context.input.m_rParamMgr->SetValue(AnimUtil::LayerCurrentDuration[context.input.m_iLayerIndex],
                                        side.m_fPreviousTime - std::floor(side.m_fPreviousTime));
  }
}

float StateMethod::DoBlendTreeEvaluation(const StateMachineContext& context, bool current) {
  const StateConst& state = context.State(current);
  const StateMachineInput& input = context.input;
  float duration = 0;
  for (int set = 0; set < context.MotionSetCount(); ++set) {
    AnimationBlendTreePlayable& node = context.Mixer(set).GetStateMixerPlayable(current);
    BlendTreeOutput& output = context.workspace.m_arBlendTreeOutputs[set];
    // Weights and outputs are emptied before the check for a tree, because the callers take an
    // empty output to mean a motion set without motion.
    node.ClearInputWeights();
    output.m_arOutputBlends.clear();
    const BlendTreeConst* tree = state.GetBlendTree(set);
    if (!tree) continue;

    BlendTreeMethod::EvaluateBlendTree(*tree, *input.m_rParamMgr, *input.m_rAnimationSet,
                                       context.workspace.m_rBlendTreeWorkSpace, output);
    AssignClips(context, current, output);
    for (const BlendTreeNodeOutput& leaf : output.m_arOutputBlends)
      node.SetInputWeight(leaf.m_iNodeIndex, leaf.m_fBlendValue);

    // Each motion set's duration is laid over those before it, by its timing weight.
    const float timing = input.m_afSynchronizedLayerTimingWeighs[set];
    // With timing weights 1 and 0.25 and durations of 2 s and 1 s, the result is 2 and then 2 *
    // 0.75 + 1 * 0.25 = 1.75 s. A set without a tree leaves the duration as it was.
    duration = duration * (1 - timing) + output.m_fDuration * timing;
  }
  RememberEvaluation(context, current, duration);
  return duration;
}

// Such an evaluation would find the same weights and durations again, write them into the same nodes and
// outputs, and hand the same clips to slots that hold them already. With several motion sets each one's
// clips take the same slots in turn, so those are always evaluated.
std::optional<float> StateMethod::ReusedDuration(const StateMachineContext& context, bool current) {
  const BlendTreeReuse& last = context.workspace.m_rReuse;
  if (!last.valid || last.current != current || last.state != context.memory.Side(current).m_uiStateIndex)
    return std::nullopt;
  const AnimDynamicStatePlayable& slots = context.player.GetState(context.input.m_iLayerIndex, current);
  // Each input of the evaluation has to be unchanged: the slots, the watched parameters, the clips
  // in the pool and the timing weight. The weight is compared by its bits, so even a NaN equals
  // itself.
  if (&slots != last.slots || slots.Version() != last.slots_version ||
      context.input.m_rParamMgr->WatchedVersion(context.workspace.m_iWatcher) != last.params_version ||
      QXAnimationPool::Instance().ClipGeneration() != last.clip_generation ||
      std::bit_cast<uint32_t>(context.input.m_afSynchronizedLayerTimingWeighs[0]) !=
          std::bit_cast<uint32_t>(last.timing_weight))
    return std::nullopt;
  // A clip that had not come is asked for again. One that has come or gone since has moved the pool's
  // generation on.
  if (!last.all_connected) return std::nullopt;
  return last.duration;
}

namespace {

bool AllConnected(const StateMachineContext& context, const AnimDynamicStatePlayable& slots) {
  const size_t leaves = context.workspace.m_arBlendTreeOutputs[0].m_arOutputBlends.size();
  for (size_t slot = 0; slot < leaves; ++slot) {
    if (!slots.ConnectedClip(static_cast<int>(slot))) return false;
  }
  return true;
}

}  // namespace

void StateMethod::RememberEvaluation(const StateMachineContext& context, bool current, float duration) {
  BlendTreeReuse& last = context.workspace.m_rReuse;
  // With several motion sets the record is cleared, so that one from before cannot be taken for
  // valid.
  if (context.MotionSetCount() != 1) return last = {}, void();
  const AnimDynamicStatePlayable& slots = context.player.GetState(context.input.m_iLayerIndex, current);
  // Taken after AssignClips, so the slots' version already includes the changes of this
  // evaluation; an earlier one would never match in the next tick.
  last = {.valid = true,
          .current = current,
          .all_connected = AllConnected(context, slots),
          .state = context.memory.Side(current).m_uiStateIndex,
          .params_version = context.input.m_rParamMgr->WatchedVersion(context.workspace.m_iWatcher),
          .clip_generation = QXAnimationPool::Instance().ClipGeneration(),
          .slots = &slots,
          .slots_version = slots.Version(),
          .timing_weight = context.input.m_afSynchronizedLayerTimingWeighs[0],
          .duration = duration};
}

void StateMethod::AssignClips(const StateMachineContext& context, bool current,
                              const BlendTreeOutput& output) {
  const int layer = context.input.m_iLayerIndex;
  int slot = 0;
  for (const BlendTreeNodeOutput& leaf : output.m_arOutputBlends)
    context.player.SetStateAnimClip(layer, slot++, context.input.m_rAnimationSet->GetAnimHash(leaf.m_iID),
                                    current);
  // The slots past the last leaf are emptied, or clips of a longer evaluation before would remain
  // in them.
  context.player.GetState(layer, current).ClearFrom(slot);
}

float StateMethod::ComputeStateSpeed(const StateMachineContext& context, bool current) {
  const StateConst& state = context.State(current);
  // A parameter id of 0 means that the state has no speed parameter. The modifier keeps its sign,
  // so a negative parameter value can make the state run backwards.
  const float modifier =
      state.m_iSpeedParamID ? context.input.m_rParamMgr->GetFloatValue(state.m_iSpeedParamID) : 1;
  context.memory.Side(current).m_fSpeedModifier = modifier;
  return modifier * std::abs(state.m_fSpeed) * context.input.m_fSpeed;
}

void StateMethod::SetClipTimes(const StateMachineContext& context, bool current, int motion_set,
                               float speed) {
  AnimDynamicStatePlayable& slots = context.player.GetState(context.input.m_iLayerIndex, current);
  const auto& leaves = context.workspace.m_arBlendTreeOutputs[motion_set].m_arOutputBlends;
  // A tree may have more leaves than there are slots; the rest get no time.
  const int count = std::min(static_cast<int>(leaves.size()), AnimDynamicStatePlayable::MaxClipCount);
  for (int slot = 0; slot < count; ++slot) {
    ClipNode* node = slots.ConnectedClip(slot);
    if (!node) continue;
    const float length = node->Clip()->Length();
    // The side's time is in loops, so clips of different lengths stay in step: at 0.5, a 1 s clip
    // stands at 0.5 s and a 2 s clip at 1 s. Whole loops are not taken off, so 1.25 puts the
    // latter at 2.5 s.
    node->SetTime(context.memory.Side(current).m_fPreviousTime * length);
    node->SetSpeed(speed);
    node->SetDuration(length);
    node->SetFootIK(context.State(current).m_bIKOnFeet);
  }
}

}  // namespace qx
