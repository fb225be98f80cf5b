/*
 * Runs one layer's state machine for a tick: evaluates the current state, tells its behaviours,
 * takes a jump request or lets the transition pass decide, and cross-fades while a transition
 * lasts. The memory keeps the current and the next side from tick to tick, while the workspace
 * holds only the blend tree outputs of the side evaluated last, so whatever reads those must run
 * before the other side is evaluated. At the end of a transition the next side becomes the current
 * one, and the mixers are told at the start of the following evaluation.
 */
#include "animation/state_machine/state_machine_method.h"

#include "animation/dynamic_playable_player.h"
#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/state_method.h"
#include "animation/state_machine/transition_method.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/base/prefetch.h"
#include "engine/base/time.h"

namespace qx {
namespace {

constexpr bool kCurrent = true, kNext = false;

using Context = StateMachineContext;
using Notice = void (StateBehaviour::*)(Animator&, const StateInfo&, int);

bool HasActiveChildren(const Context& context, int motion_set, bool current) {
  return StateMachineMethod::HasActiveChildren(context.output, context.memory, motion_set, current);
}

// Calls one notice on each behaviour of a side's state. The side must have been evaluated before,
// since the duration, time and speed modifier that the behaviours see come from that evaluation.
// It also notes in one bit for each side whether there are behaviours, which
// PrefetchBehaviourRecords reads in the next tick.
void TellBehaviours(const Context& context, bool current, Notice notice) {
  const StateConst& state = context.State(current);
  const StateSide& side = context.memory.Side(current);
  const uint8_t side_bit = current ? 1 : 2;
  if (state.m_arRuntimeStateMachineBehaviours.empty()) {
    context.memory.m_uSidesWithBehaviours &= ~side_bit;
  } else {
    context.memory.m_uSidesWithBehaviours |= side_bit;
  }
  for (size_t index = 0; index < state.m_arRuntimeStateMachineBehaviours.size(); ++index) {
    const Ref<QXStateMachineBehaviour>& behaviour = state.m_arRuntimeStateMachineBehaviours[index];
    const Handle<Animator>& handle = context.player.GraphHandler().GetAnimator();
    Animator* animator = handle.Get();
    if (!behaviour || !animator) continue;
    // An entering behaviour is told time 0 even where the state starts at an offset; the other
    // notices get the side's time, which this tick's evaluation has already moved on.
    const StateInfo info{
        .full_path_hash = state.m_iFullPathID,
        .name_hash = state.m_iNameID,
        .tag_hash = state.m_iTagID,
        .normalized_time = notice == &StateBehaviour::OnStateEnter ? 0 : side.m_fPreviousTime,
        .length = side.m_fDuration,
        .speed = state.m_fSpeed,
        .speed_multiplier = side.m_fSpeedModifier,
        .loops = state.m_bLoop};
    auto& memos = context.workspace.m_arBehaviourMemos[current ? 0 : 1];
    // There may be more behaviours than memos. Those past the end are called directly, without
    // Tell, and find a null Memo().
    if (index >= memos.size()) {
      Guarded([&] { (*behaviour.*notice)(*animator, info, context.input.m_iLayerIndex); });
      continue;
    }
    BehaviourMemo& memo = memos[index];
    // The memos belong to a side and a place in the list, not to a state, so after a change of
    // state the same entry can meet another behaviour. Resetting it drops the record pointer,
    // which would otherwise lead to another behaviour's record.
    if (memo.behaviour != behaviour.Get() || memo.animator != handle.Life().Serial())
      memo = {.behaviour = behaviour.Get(), .animator = handle.Life().Serial()};
    Guarded([&] { behaviour->Tell(notice, *animator, info, context.input.m_iLayerIndex, memo); });
  }
}

// A behaviour keeps its own record of each animator, apart in the heap, and the memo leads to it. It is asked
// for before the current state's evaluation, which takes long enough for it to come. Only fetched, so a
// stale memo or note costs a fetch in vain.
void PrefetchBehaviourRecords(const Context& context) {
  if (!(context.memory.m_uSidesWithBehaviours & 1)) return;
  for (const BehaviourMemo& memo : context.workspace.m_arBehaviourMemos[0]) Prefetch(memo.record);
}

// Evaluates one side's state. One without any motion empties the side's clip slots.
void ShowState(const Context& context, bool current, bool jump_started = false) {
  StateMethod::EvaluateState(context, current, jump_started);
  const auto is_empty = [](const BlendTreeOutput& output) { return output.m_arOutputBlends.empty(); };
  // AssignClips already clears the slots for a tree that yields no leaves, but it is not reached
  // for a motion set without a tree, whose old clips would stay.
  if (std::ranges::all_of(context.workspace.m_arBlendTreeOutputs, is_empty))
    context.player.GetState(context.input.m_iLayerIndex, current).ClearFrom(0);
}

// From the workspace, which holds the state that was evaluated last.
void SyncAnimWeightToPlayer(const Context& context, bool current) {
  // Slots are counted in leaf order, the order in which AssignClips hands out the clips, so that
  // with one motion set each weight meets its own clip.
  int slot = 0;
  for (const BlendTreeOutput& output : context.workspace.m_arBlendTreeOutputs) {
    for (const BlendTreeNodeOutput& leaf : output.m_arOutputBlends)
      context.player.SetStateAnimWeight(context.input.m_iLayerIndex, slot++, leaf.m_fBlendValue,
                                        context.input.m_rParamMgr, current);
  }
}

// Right after the current state's evaluation. Where that evaluation is the one that the workspace remembers,
// its node's weighted inputs are as the record says: no evaluation has come since, and nothing else writes
// them.
bool CurrentHasActiveChildren(const Context& context, int motion_set) {
  // The record covers a single motion set and is usable only once its pose weight has been
  // written, as the child count is taken right after that. An interrupted transition goes the long
  // way, because GetActiveChildCount then answers 1 whatever the node's weights are.
  const BlendTreeReuse& last = context.workspace.m_rReuse;
  if (motion_set == 0 && last.valid && last.current && last.pose_weight_set &&
      last.state == context.memory.current.m_uiStateIndex && !context.memory.m_bInInterruptedTransition)
    return last.active_children > 0;
  return HasActiveChildren(context, motion_set, kCurrent);
}

// Sets the weights for a tick without a transition; during one, CrossFade overwrites them later in
// the same tick. It must follow the current state's evaluation directly. The mask has one bit for
// each motion set, so set 2 is done once bit 4 is on, and its mixer is not written again until a
// cross-fade clears that bit.
void ShowCurrentAlone(const Context& context) {
  uint32_t& alone = context.memory.m_uiMixersShowingCurrent;
  for (int set = 0; set < context.MotionSetCount(); ++set) {
    // Nothing reads the mixers' own weights back, and only a cross-fade moves them from these.
    if (!(alone >> set & 1)) context.Mixer(set).SetBlend(0), alone |= 1u << set;
    context.memory.m_afSynchronizedLayerAutoWeights[set] = CurrentHasActiveChildren(context, set) ? 1 : 0;
  }
  // Only the machine that owns the layer sets these two weights, and only its cross-fades and the switch at
  // the end of a transition move them from these.
  if (!std::exchange(context.memory.m_bLayerShowsCurrentAlone, true)) {
    context.player.SetStateWeight(context.input.m_iLayerIndex, kCurrent, 1);
    context.player.SetStateWeight(context.input.m_iLayerIndex, kNext, 0);
  }
}

// A request for a state that does not exist stays pending.
bool TakeJump(const Context& context) {
  StateMachineMemory& memory = context.memory;
  const GotoStateInfo& jump = *context.input.m_rGotoStateInfo;
  // GetStateIndex is asked only while a request is pending. When the id is unknown, the function
  // returns before it has changed anything, and the same request is tried again in the next tick.
  const int state = memory.m_bActiveGotoState ? context.machine.GetStateIndex(jump.m_iStateID) : kNoIndex;
  if (state == kNoIndex) return false;
  memory.m_bActiveGotoState = false;
  memory.m_bInTransition = memory.m_bInDynamicTransition = true;
  // A jump follows no transition of the machine, so there is no index to keep;
  // m_bInDynamicTransition tells it apart.
  memory.m_iTransitionIndex = memory.m_iTransitionSourceStateIndex = kNoIndex;
  memory.m_fTransitionDuration = jump.m_fTransitionDuration;
  memory.m_fTransitionOffset = jump.m_fNormalizedTimeOffset;
  memory.m_fTransitionTime = jump.m_fTransitionTime;
  memory.m_fTransitionStartTime = memory.current.m_fPreviousTime;
  memory.m_bFixedTransition = jump.m_bFixedTransition;
  memory.next.m_uiStateIndex = state;
  // This is the time at which the destination starts, not one to advance from: RunTransition
  // passes jump_started, and EvaluateState then takes it as the offset. A transition time of 0.2
  // and an offset of 0.1 start the state at 0.3.
  memory.next.m_fPreviousTime = jump.m_fTransitionTime + jump.m_fNormalizedTimeOffset;
  // Set before the destination is evaluated, since EvaluateState fills in a message only where it
  // is still kInvalid.
  context.output.m_eNextStateMessage = StateMachineMessage::kStarts;
  context.input.m_rAnimationSet->PrepareStateAnimationClips(context.State(kNext));
  return true;
}

// Gives the destination's weight. In the tick in which a transition fires, only the overshoot counts.
float AdvanceTransition(const Context& context, const TransitionConst* earlier,
                        const TransitionOutput& verdict) {
  StateMachineMemory& memory = context.memory;
  // The duration is either in seconds or in loops of the current state, and the step has to be in
  // the same unit. With a loop of 2 s, a duration of 0.25 and a tick of 0.1 s at speed 1, the step
  // is 0.05 loops and the increment 0.2; counted in seconds, the step is 0.1 and the increment
  // 0.4.
  const bool in_seconds = memory.m_bFixedTransition || (earlier && earlier->m_bHasFixedDuration);
  const float loop = memory.current.m_fDuration;
  const float unit = in_seconds || loop == 0 ? 1 : loop;
  const float step = verdict.m_bDoTransition ? 0 : context.input.m_fDeltaTime * context.input.m_fSpeed / unit;
  // The overshoot comes in loops and is turned into seconds where needed: 0.1 of a 2 s loop is 0.2
  // s. An infinite loop, from a state at speed 0, is left out, as multiplying by it would give
  // infinity or NaN.
  const float overshoot = verdict.m_fRelativeTimeError * (in_seconds && loop != kInfinity ? loop : 1);
  // A transition without duration gets an increment of 1 instead of a division by zero, so it can
  // end in the tick in which it starts.
  const float increment =
      memory.m_fTransitionDuration == 0 ? 1 : (step + overshoot) / memory.m_fTransitionDuration;
  memory.m_fTransitionTime += increment;
  return increment == 0 ? 0 : Clamp01(memory.m_fTransitionTime);
}

// Where only one side has motion, that side shows in full and the whole layer fades instead.
void CrossFade(const Context& context, float weight) {
  for (int set = 0; set < context.MotionSetCount(); ++set) {
    // During an interrupted transition the current side always counts as active, so the mixer is
    // asked whether what it holds from the interruption is in fact empty.
    const bool from =
        HasActiveChildren(context, set, kCurrent) && !context.Mixer(set).InterruptedEmptyState();
    const bool to = HasActiveChildren(context, set, kNext);
    context.memory.m_afSynchronizedLayerAutoWeights[set] = from && to ? 1
                                                           : to       ? weight
                                                           : from     ? 1 - weight
                                                                      : 0;
    // At weight 0.25, two moving sides blend at 0.25 with the layer at 1. With only the
    // destination moving, the blend is 1 and the layer 0.25; with only the source, the blend is 0
    // and the layer 0.75.
    const float blend = from == to ? weight : to ? 1 : 0;
    context.Mixer(set).SetBlend(blend);
    // Both notes are withdrawn because the weights have moved, so the next ShowCurrentAlone writes
    // them again.
    context.memory.m_uiMixersShowingCurrent &= ~(1u << set);
    context.player.SetStateWeight(context.input.m_iLayerIndex, kCurrent, 1 - blend);
    context.player.SetStateWeight(context.input.m_iLayerIndex, kNext, blend);
    context.memory.m_bLayerShowsCurrentAlone = false;
  }
}

// Makes the destination the current state. The order matters: the exit notice and the log line
// need the state that is being left, so both come before the sides are exchanged.
void FinishTransition(const Context& context) {
  const bool logs = StateMachineMethod::s_bUseStateMachineLog;
  if (logs && context.input.m_iLayerIndex == 0)
    Log::Warning("GF {} m_fTransitionTime > 1 TransOver ", Time::FrameCount());
  StateMachineMemory& memory = context.memory;
  context.output.m_bEndTransition = true;
  context.output.m_eCurrentStateMessage = StateMachineMessage::kEnds;
  TransitionMethod::DropTransition(memory);
  TellBehaviours(context, kCurrent, &StateBehaviour::OnStateExit);
  if (logs) {
    Log::Warning("GF {} curret {} Trans ===> next {}", Time::FrameCount(), context.State(kCurrent).ToString(),
                 context.State(kNext).ToString());
  }
  // The whole side is taken over, with its time and duration, so the state goes on from where the
  // transition brought it. The player has to switch its sides as well, or the memory and the slots
  // would name different states as current.
  memory.m_iLastStateIndex = std::exchange(memory.current, memory.next).m_uiStateIndex;
  // The mixers are not told now: the next evaluation calls EndTransition first, so this tick's
  // result still shows the end of the fade.
  memory.m_bCleanAfterTransition = true;
  context.player.SwitchCurrent(context.input.m_iLayerIndex);
  memory.m_bLayerShowsCurrentAlone = false;
}

// Evaluates the destination and blends it in. The evaluation comes first, because the behaviours
// need its duration, CrossFade its active inputs and the weight sync its outputs in the workspace.
// A destination is entered in the first tick of its transition, while the source is left only in
// the last; where both are the same tick, the enter notice precedes the exit notice.
void RunTransition(const Context& context, bool started, float weight) {
  if (started)
    context.input.m_rAnimationSet->PrepareStatePredictAnimationClips(context.State(kNext), context.machine);
  ShowState(context, kNext, started && context.memory.m_bInDynamicTransition);
  TellBehaviours(context, kNext, started ? &StateBehaviour::OnStateEnter : &StateBehaviour::OnStateUpdate);
  context.output.m_bIKOnFeet |= context.State(kNext).m_bIKOnFeet;
  CrossFade(context, weight);
  SyncAnimWeightToPlayer(context, kNext);
  if (context.memory.m_fTransitionTime >= 1) FinishTransition(context);
}

void ReferenceShownClips(const Context& context) {
  StateMachineMemory& memory = context.memory;
  StateMachineMethod::ReferenceClips(
      context.machine, *context.input.m_rAnimationSet, memory,
      {memory.current.m_uiStateIndex, memory.m_bInTransition ? memory.next.m_uiStateIndex : kNoIndex});
}

}  // namespace

void StateMachineMethod::SetStateMachineInInitialState(const Context& context) {
  if (context.machine.m_arStates.empty()) return;
  context.input.m_rAnimationSet->PrepareStateAnimationClips(context.State(kCurrent));
  ReferenceShownClips(context);
  context.input.m_rAnimationSet->PrepareStatePredictAnimationClips(context.State(kCurrent), context.machine);
  ShowState(context, kCurrent);
  ShowCurrentAlone(context);
}

void StateMachineMethod::EvaluateStateMachine(const Context& context) {
  StateMachineOutput& output = context.output;
  // Reset ahead of the early return, so that a machine without states does not report an old
  // interruption.
  output.m_bInterruptedTransition = false;
  if (context.machine.m_arStates.empty()) {
    std::ranges::fill(context.memory.m_afSynchronizedLayerAutoWeights, 0.0f);
    return;
  }
  output.m_bEndTransition = false;
  output.m_eCurrentStateMessage = output.m_eNextStateMessage = output.m_eInterruptedStateMessage =
      StateMachineMessage::kInvalid;
  if (context.memory.m_bCleanAfterTransition) EndTransition(output, context.memory);

  // Read before ShowState moves the time on, so that the transition pass gets the time from before
  // this tick's step.
  const float previous_time = context.memory.current.m_fPreviousTime;
  PrefetchBehaviourRecords(context);
  ShowState(context, kCurrent);
  TellBehaviours(context, kCurrent, &StateBehaviour::OnStateUpdate);
  ShowCurrentAlone(context);

  // A jump takes precedence: when one is taken, the transition pass does not run in this tick.
  const bool jumped = TakeJump(context);
  // Fetched before the pass, which may put another transition in its place.
  const TransitionConst* earlier = TransitionMethod::GetTransition(context);
  TransitionOutput verdict;
  const bool started = jumped || TransitionMethod::EvaluatePass(context, previous_time, verdict);
  // Has to come before RunTransition, whose evaluation of the destination replaces the current
  // state's outputs in the workspace.
  SyncAnimWeightToPlayer(context, kCurrent);

  if (context.memory.m_bInTransition) {
    RunTransition(context, started, AdvanceTransition(context, earlier, verdict));
  } else {
    // Without a transition the next side shows nothing, so clips left there by an earlier one are
    // let go.
    context.player.GetState(context.input.m_iLayerIndex, kNext).ClearFrom(0);
  }
  ReferenceShownClips(context);
}

void StateMachineMethod::EndTransition(StateMachineOutput& output, StateMachineMemory& memory) {
  for (AnimationStateMachineMixerPlayable* mixer : output.m_rPlayables.m_arStateMachineMixers) {
    if (mixer) mixer->EndTransition();
  }
  memory.m_bCleanAfterTransition = memory.m_bInInterruptedTransition = false;
}

int StateMachineMethod::GetActiveChildCount(const StateMachineOutput& output,
                                            const StateMachineMemory& memory, int motion_set, bool current) {
  // The current side counts as active for as long as the interruption lasts, without a look at its
  // node.
  if (current && memory.m_bInInterruptedTransition) return 1;
  const auto& mixers = output.m_rPlayables.m_arStateMachineMixers;
  if (!HasIndex(mixers, motion_set) || !mixers[motion_set]) return 0;
  return mixers[motion_set]->GetStateMixerPlayable(current).ActiveChildCount();
}

void StateMachineMethod::PropagateStateMachineMessageOnPlayable(int32_t message,
                                                                const StateMachineMemory& /*memory*/,
                                                                const StateMachineOutput& output,
                                                                bool current) {
  for (AnimationStateMachineMixerPlayable* mixer : output.m_rPlayables.m_arStateMachineMixers) {
    // In an interrupted transition the current side's nodes are passed over, but the next side
    // still gets the message.
    if (!mixer || (current && mixer->IsInInterruptedTransition())) continue;
    for (const Playable::InputConnection& input : mixer->GetStateMixerPlayable(current).Inputs()) {
      if (input.m_fWeight <= 0) continue;
      if (auto* source = dynamic_cast<AnimationPlayable*>(input.m_rPlayable))
        source->SetStateMachineMessage(message);
    }
  }
}

void StateMachineMethod::ReferenceClips(const StateMachineConst& machine, QXAnimationSet& set,
                                        StateMachineMemory& memory, std::array<int, 2> states) {
  // The usual case: the same states in the same order as in the last call, with nothing to mark.
  if (states == memory.referenced_states) return;
  // The new states are marked before the old ones are released, so a state in both pairs is in use
  // throughout. Going from {3, kNoIndex} to {3, 5} marks 3 and 5, then takes one mark from 3.
  for (const int state : states) {
    if (state != kNoIndex) set.UseStateAnimationClips(machine.m_arStates[state], true);
  }
  for (const int state : std::exchange(memory.referenced_states, states)) {
    if (state != kNoIndex) set.UseStateAnimationClips(machine.m_arStates[state], false);
  }
}

}  // namespace qx
