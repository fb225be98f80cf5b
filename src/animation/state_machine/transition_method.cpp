/*
 * Decides after each advance of the current state whether a transition begins, and writes the
 * outcome into the context's StateMachineMemory. A pass picks the lists that may fire, tests their
 * entries in order, and lets the first that fires reset its triggers, record itself and fill in
 * the next side through Start. A four-state group may then undo that start, or turn it into an
 * immediate switch of state. A transition is remembered only as a list and a position in it, so
 * the machine's lists must keep their order while one runs.
 */
#include "animation/state_machine/transition_method.h"

#include "animation/anim_util.h"
#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/param_mgr.h"
#include "animation/state_machine/state_machine_method.h"
#include "engine/animation/blending.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"

namespace qx {
namespace {

using enum TransitionSource;
using enum ConditionMode;

// A group's motion must have played to here before the rest that follows it is entered.
constexpr float kGroupMotionEnd = 1.01f;

// The lists that may fire, in order.
std::span<const TransitionSource> SourcesWhile(const TransitionConst* running) {
  // Static, because the spans handed out point into these arrays. A length of 2 leaves out the
  // last entry: kNextFirst cut to 2 is any state, then the destination. With nothing running the
  // first case applies, so the any-state list and the current state's own are tested. An
  // interruption source without a case gives an empty span, and then not even the any-state list
  // can interrupt.
  static constexpr TransitionSource kCurrentFirst[] = {kAnyState, kSourceState, kDestinationState};
  static constexpr TransitionSource kNextFirst[] = {kAnyState, kDestinationState, kSourceState};
  using enum TransitionInterruptionSource;
  // clang-format off
  switch (running ? running->m_eInterruptionSource : kTransitionInterruptionCurrent) {
    case kTransitionInterruptionCurrent: return {kCurrentFirst, 2};
    case kTransitionInterruptionNext: return {kNextFirst, 2};
    case kTransitionInterruptionCurrentThenNext: return kCurrentFirst;
    case kTransitionInterruptionNextThenCurrent: return kNextFirst;
    default: return {};
  }
  // clang-format on
}

// kNoIndex stands for the any-state list. The result refers into the machine, so pointers to its
// entries stay good for as long as the machine's lists do.
const std::vector<TransitionConst>& ListOf(const StateMachineConst& machine, int state) {
  return state == kNoIndex ? machine.m_arAnyStateTransitions : machine.m_arStates[state].m_arTransitions;
}

// An interruption replaces `next` but leaves `current`. If state 2 was going to 5 and an entry of
// 5's list took over, the source is 5 while the current state is still 2, which gives
// kDestinationState.
TransitionSource RunningSource(const StateMachineMemory& memory) {
  const int state = memory.m_iTransitionSourceStateIndex;
  return state == kNoIndex                        ? kAnyState
         : state == memory.current.m_uiStateIndex ? kSourceState
                                                  : kDestinationState;
}

// An empty list holds. A selector branch without conditions is therefore a default, while
// EvaluateTransition has to rule out the empty list itself where there is no exit time.
bool AllHold(const QXParamMgr& params, std::span<const ConditioncConst> conditions) {
  return std::ranges::all_of(conditions,
                             [&](const auto& c) { return TransitionMethod::EvaluateCondition(params, c); });
}

// Only triggers tested for being set are used up. One tested with kConditionModeIfNot was not set
// when the transition fired, so there is nothing to reset.
void ResetTriggerConditions(QXParamMgr& params, std::span<const ConditioncConst> conditions) {
  for (const ConditioncConst& condition : conditions) {
    const AnimUtil::AnimParam* param = AnimUtil::GetParam(condition.m_iEventID);
    if (condition.m_eConditionMode == kConditionModeIf && param && param->PType == ParameterType::Trigger)
      params.SetTriggerTobeReset(condition.m_iEventID);
  }
}

// An exit time can be passed with no parameter changing, so a list that has one must be tested in
// every pass.
bool HasExitTime(std::span<const TransitionConst> list) {
  return std::ranges::any_of(list, &TransitionConst::m_bHasExitTime);
}

}  // namespace

// The position and the source state are only meaningful together: a source of kNoIndex means the
// any-state list, and it is the position that tells whether there is a transition at all.
const TransitionConst* TransitionMethod::GetTransition(const StateMachineContext& context) {
  const StateMachineMemory& memory = context.memory;
  if (memory.m_iTransitionIndex == kNoIndex) return nullptr;
  return &ListOf(context.machine, memory.m_iTransitionSourceStateIndex)[memory.m_iTransitionIndex];
}

// Selector branches are left out, since they are read only once a transition has fired and cannot
// make a quiet pass fire. Any new kind of condition that can start a transition must be watched
// here, or EvaluatePass would skip it.
void TransitionMethod::WatchParams(const StateMachineConst& machine, QXParamMgr& params, int watcher) {
  const auto watch = [&](const std::vector<TransitionConst>& list) {
    for (const TransitionConst& transition : list) {
      for (const ConditioncConst& condition : transition.m_arConditions)
        params.Watch(condition.m_iEventID, watcher);
    }
  };
  watch(machine.m_arAnyStateTransitions);
  for (const StateConst& state : machine.m_arStates) watch(state.m_arTransitions);
}

// A pass that is skipped, or that finds its lists empty, leaves `last` as the caller gave it.
bool TransitionMethod::EvaluatePass(const StateMachineContext& context, float previous_time,
                                    TransitionOutput& last) {
  const StateMachineMemory& memory = context.memory;
  if (memory.m_bInDynamicTransition) return false;
  // Out of a state at rest, a pass that found nothing finds nothing again while what it tested is the same.
  TransitionPassReuse& quiet = context.workspace.m_rQuietPass;
  const bool at_rest = !memory.m_bInTransition && memory.m_iTransitionIndex == kNoIndex;
  const uint64_t params_version = context.input.m_rParamMgr->WatchedVersion(context.workspace.m_iWatcher);
  // The registry counts too, because a condition on an unregistered parameter is false and may
  // hold once the parameter is registered.
  const size_t registry_version = AnimUtil::RegistryVersion();
  if (at_rest && quiet.valid && quiet.state == memory.current.m_uiStateIndex &&
      quiet.params_version == params_version && quiet.registry_version == registry_version)
    return false;
  // Cleared before testing, so that leaving early below cannot keep an outdated result. It is set
  // again only at the end of a pass in which nothing fired.
  quiet.valid = false;
  bool fired = false;
  const TransitionConst* running = GetTransition(context);
  std::span<const TransitionSource> sources = SourcesWhile(running);

  // An ordered transition yields only to what is tested ahead of it: earlier lists, and earlier entries of
  // its own.
  const bool ordered = running && running->m_bOrderedInterruption;
  const TransitionSource own_source = RunningSource(memory);
  const size_t own_position = memory.m_iTransitionIndex;
  // The running transition's own list is the last one kept. With any state, source and destination
  // allowed, one that came from the source state keeps the first two. If its own list is not among
  // those allowed, none are left.
  if (ordered) {
    const auto own = std::ranges::find(sources, own_source);
    sources = sources.first(own == sources.end() ? 0 : own - sources.begin() + 1);
  }

  for (const TransitionSource source : sources) {
    const bool from_next = source == kDestinationState;
    const StateSide& side = from_next ? memory.next : memory.current;
    // Read afresh for each list: a group may have switched the current state while the list before
    // was tested, and the pass then goes on with the new one.
    const int state = source == kAnyState ? kNoIndex : side.m_uiStateIndex;
    std::span<const TransitionConst> list = ListOf(context.machine, state);
    // At position 2, entries 0 and 1 stay. The destination's list is not cut, because `next` has
    // moved on since the running transition was chosen, and its position belongs to the earlier
    // destination's list.
    if (ordered && source == own_source && !from_next) list = list.first(std::min(own_position, list.size()));

    // The destination has not advanced in this tick yet, so its last step is tested.
    const float step = context.input.m_fDeltaTime * context.input.m_fSpeed;
    // The first time is where the side stands, the second where it stood one step before, both as
    // fractions of the state's length. The current side has already advanced, so its stored time
    // is the new one. A destination at 0.5 with a step of 0.02 and a duration of 2 is tested from
    // 0.49 to 0.5.
    const TransitionInput input{side.m_fPreviousTime,
                                from_next ? side.m_fPreviousTime - step / side.m_fDuration : previous_time,
                                side.m_fSpeedModifier};
    if (EvaluateTransitions(context, list, state, input, last, fired)) return true;
  }
  // At rest only these two lists were tested, so only they need to be free of exit times. `fired`
  // matters because a group's takeover also ends in false, yet has changed the memory.
  if (at_rest && !fired && !HasExitTime(context.machine.m_arAnyStateTransitions) &&
      !HasExitTime(context.machine.m_arStates[memory.current.m_uiStateIndex].m_arTransitions))
    quiet = {true, memory.current.m_uiStateIndex, params_version, registry_version};
  return false;
}

bool TransitionMethod::EvaluateTransitions(const StateMachineContext& context,
                                           std::span<const TransitionConst> list, int source_state,
                                           const TransitionInput& input, TransitionOutput& last,
                                           bool& fired) {
  StateMachineMemory& memory = context.memory;
  for (const TransitionConst& transition : list) {
    last = EvaluateTransition(transition, input, *context.input.m_rParamMgr);
    // Compares the destination as written, before selectors are followed, so a chain that merely
    // ends in the current state is not stopped here. Outside a transition the flag has no say.
    const bool turns_back =
        memory.m_bInTransition && transition.m_iDestinationState == memory.current.m_uiStateIndex;
    if (turns_back && !transition.m_bCanTransitionToSelf) last.m_bDoTransition = false;
    if (!last.m_bDoTransition) continue;

    fired = true;
    // The triggers are used up even if the group cancels the transition a few lines further on.
    ResetTriggerConditions(*context.input.m_rParamMgr, transition.m_arConditions);
    // This is the position in the full list, which GetTransition needs, because EvaluatePass
    // shortens lists only at their end. A span cut at its front would make it wrong.
    memory.m_iTransitionIndex = static_cast<int>(&transition - list.data());
    memory.m_iTransitionSourceStateIndex = source_state;
    Start(context, transition, input, last.m_fRelativeTimeError);
    // `last` still says that a transition fired when the group has taken it over; the return value
    // and `fired` tell the two apart.
    if (!EvaluateGroup(context)) return true;
    if (s_bUseTransitionLog) Log::Warning("GF {} EvaluateTransitions Group Affected ", Time::FrameCount());
    return false;
  }
  return false;
}

void TransitionMethod::Start(const StateMachineContext& context, const TransitionConst& transition,
                             const TransitionInput& input, float overshoot) {
  StateMachineMemory& memory = context.memory;
  memory.m_bInTransition = memory.m_bActiveGotoState = true;
  if (StateMachineMethod::s_bUseStateMachineLog && context.input.m_iLayerIndex == 0)
    Log::Warning("GF {} m_bInTransition = true begin trans ", Time::FrameCount());

  // Must come before EvaluateSelectors, which adds its bits to this value.
  memory.m_uiTransitionType = TransitionTypeMask::kNormal;
  memory.next.m_uiStateIndex = EvaluateSelectors(context, transition.m_iDestinationState);
  context.input.m_rAnimationSet->PrepareStateAnimationClips(context.State(false));

  memory.m_fTransitionDuration = transition.m_fTransitionDuration;
  memory.m_fTransitionOffset = transition.m_fTransitionOffset;
  memory.m_fTransitionTime = 0;
  // With an exit time, the start is that time and not the one reached: an exit at 0.9 noticed at
  // 0.95 starts at 0.9, and the 0.05 is passed on as the overshoot.
  memory.m_fTransitionStartTime = transition.m_bHasExitTime ? transition.m_fExitTime : input.m_fCurrentTime;
  memory.m_bFixedTransition = transition.m_bHasFixedDuration;

  // The destination starts as far in as the exit time was overshot.
  GotoStateInfo& start = *context.input.m_rGotoStateInfo;
  start.m_iStateID = 0;
  start.m_fNormalizedTimeOffset = transition.m_fTransitionOffset;
  // The overshoot is a fraction of the current state, so 0.05 of a duration of 2 gives 0.1. An
  // infinite duration is set apart because infinity times 0 is not a number.
  start.m_fDenormalizedTimeOffset =
      memory.current.m_fDuration == kInfinity ? 0 : memory.current.m_fDuration * overshoot;
  context.output.m_eNextStateMessage = StateMachineMessage::kStarts;
}

TransitionOutput TransitionMethod::EvaluateTransition(const TransitionConst& transition,
                                                      const TransitionInput& input,
                                                      const QXParamMgr& params) {
  // With neither an exit time nor conditions a transition never fires; otherwise it would do so in
  // every pass.
  if (!transition.m_bHasExitTime)
    return {!transition.m_arConditions.empty() && AllHold(params, transition.m_arConditions)};
  // A negative speed modifier means that the state plays backwards, so the exit time is approached
  // from above.
  const std::optional<float> overshoot = ExitTimeOvershoot(
      transition.m_fExitTime, input.m_fPreviousTime, input.m_fCurrentTime, input.m_fStateSpeedModifier < 0);
  return {overshoot && AllHold(params, transition.m_arConditions), overshoot.value_or(0)};
}

bool TransitionMethod::EvaluateCondition(const QXParamMgr& params, const ConditioncConst& condition) {
  const int32_t id = condition.m_iEventID;
  const AnimUtil::AnimParam* param = AnimUtil::GetParam(id);
  if (!param) return false;
  const bool is_flag = param->PType == ParameterType::Bool || param->PType == ParameterType::Trigger;
  const bool is_int = param->PType == ParameterType::Int,
             is_number = is_int || param->PType == ParameterType::Float;
  // Read only once the type is known to be a number. An int is compared as a float, which is exact
  // up to 16777216.
  const auto value = [&] {
    return is_int ? static_cast<float>(params.GetIntValue(id)) : params.GetFloatValue(id);
  };
  // clang-format off
  switch (condition.m_eConditionMode) {
    case kConditionModeIf: return is_flag && params.GetBoolValue(id);
    case kConditionModeIfNot: return is_flag && !params.GetBoolValue(id);
    case kConditionModeGreater: return is_number && value() > condition.m_fEventThreshold;
    case kConditionModeLess: return is_number && value() < condition.m_fEventThreshold;
    // Equality is left to ints; on a float parameter both equality tests are false, even
    // kConditionModeNotEqual.
    case kConditionModeEquals: return is_int && value() == condition.m_fEventThreshold;
    case kConditionModeNotEqual: return is_int && value() != condition.m_fEventThreshold;
    default: return false;
  }
  // clang-format on
}

bool TransitionMethod::IsTransitionHasConditionWithParamID(const TransitionConst& transition, int32_t id) {
  return std::ranges::count(transition.m_arConditions, id, &ConditioncConst::m_iEventID) > 0;
}

int TransitionMethod::EvaluateSelectors(const StateMachineContext& context, int destination) {
  QXParamMgr& params = *context.input.m_rParamMgr;
  // A chain that repeats nothing passes each selector once at most, so as many rounds as there are
  // selectors are enough, and a ring cannot loop for ever.
  for (size_t passed = 0; passed < context.machine.m_arSelectorStates.size(); ++passed) {
    const SelectorStateConst* selector = context.machine.GetSelector(destination);
    if (!selector) break;
    // Bits add up along the chain: one that passes an exit and then an entry carries both.
    context.memory.m_uiTransitionType |=
        selector->m_bIsEntry ? TransitionTypeMask::kEntry : TransitionTypeMask::kExit;
    // The first branch that holds wins, so those behind one without conditions are never reached.
    const auto branch = std::ranges::find_if(
        selector->m_arTransitions, [&](const auto& b) { return AllHold(params, b.m_arConditions); });
    if (branch == selector->m_arTransitions.end()) return 0;
    ResetTriggerConditions(params, branch->m_arConditions);
    destination = branch->m_iDestination;
  }
  return HasIndex(context.machine.m_arStates, destination) ? destination : 0;
}

// Runs after Start, as it needs the next state with selectors already followed.
bool TransitionMethod::EvaluateGroup(const StateMachineContext& context) {
  using enum FourStateType;
  StateMachineMemory& memory = context.memory;
  StateSide& current = memory.current;
  const FourStateGroup* group = context.machine.GetFourStateGroup(current.m_uiStateIndex);
  if (!group) return false;
  const FourStateType from = group->GetFourStateType(current.m_uiStateIndex);
  const FourStateType to = group->GetFourStateType(memory.next.m_uiStateIndex);

  const bool reverses = (from == Positive && to == Negative) || (from == Negative && to == Positive);
  const bool arrives = (from == Positive && to == Inverse) || (from == Negative && to == Normal);
  // Arriving is held back until the motion has played out: at 0.95 the transition is cancelled and
  // has to fire again later, at 1.01 it goes ahead.
  if (!reverses && !(arrives && current.m_fPreviousTime < kGroupMotionEnd)) return false;
  if (reverses) {
    // The opposite motion takes over at the mirrored place: 0.3 of one becomes 0.7 of the other.
    // Without the cap, a time of 1.4 would give -0.4 instead of 0.
    current.m_fPreviousTime = 1 - std::min(current.m_fPreviousTime, 1.0f);
    memory.m_iLastStateIndex = std::exchange(current.m_uiStateIndex, memory.next.m_uiStateIndex);
  }
  // The switch has no blend. A transition that the new one had interrupted is dropped as well,
  // since its indices were overwritten.
  DropTransition(memory);
  memory.m_bActiveGotoState = false;
  return true;
}

// Leaves the next side, the duration and m_bActiveGotoState as they are, so a caller that wants
// the last lowered must do it itself, as EvaluateGroup does.
void TransitionMethod::DropTransition(StateMachineMemory& memory) {
  memory.m_bInTransition = memory.m_bInDynamicTransition = false;
  memory.m_fTransitionTime = memory.m_fTransitionOffset = 0;
  memory.m_iTransitionIndex = memory.m_iTransitionSourceStateIndex = kNoIndex;
}

}  // namespace qx
