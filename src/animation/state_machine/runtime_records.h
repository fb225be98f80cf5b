#pragma once

#include "animation/anim_util.h"
#include "animation/state_machine/controller_const.h"
#include "animation/state_machine/own_playables.h"
#include "engine/base/error.h"

// What one character's state machines know between and during ticks. Everything is sized once; a tick
// allocates nothing. Times are normalised and never wrapped: 2.3 is 30 % into the third loop. Durations are
// seconds.
namespace qx {

class AnimDynamicAnimPlayablePlayer;
class AnimDynamicStatePlayable;
class QXAnimationSet;
class QXParamMgr;

enum class TransitionSource { kAnyState, kSourceState, kDestinationState, kDynamic };

// One entry for each motion set of a state machine, or for each layer of a controller, held in place: a tick
// reads them all, and there are only a few.
template <class T>
class ByMotionSet {
 public:
  ByMotionSet() = default;
  ByMotionSet(std::initializer_list<T> items) {
    resize(items.size());
    std::ranges::copy(items, items_.begin());
  }

  void resize(size_t count) {
    if (count > items_.size()) throw Error("a state machine cannot have {} motion sets", count);
    count_ = count;
  }
  size_t size() const { return count_; }
  T& operator[](size_t set) { return items_[set]; }
  const T& operator[](size_t set) const { return items_[set]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + count_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + count_; }

 private:
  size_t count_ = 0;
  std::array<T, AnimUtil::MaxLayerCount> items_{};
};

template <class T>
using ByLayer = ByMotionSet<T>;

// Whether a controller's first evaluation is under way. Nothing asks for one, so ticks wait.
enum class StateMachineEvaluation { kWaitForTick, kFirstEval, kFirstEvalCompleted };

struct TransitionTypeMask {
  static constexpr uint32_t kNormal = 1, kEntry = 2, kExit = 4;
};

// A jump to a state, or with id 0 the pending start of a transition's destination.
struct GotoStateInfo {
  int32_t m_iStateID = 0;
  float m_fNormalizedTimeOffset = 0;
  float m_fDenormalizedTimeOffset = 0;  // Seconds on top of that.
  float m_fTransitionDuration = 0, m_fTransitionTime = 0;
  bool m_bFixedTransition = false;
};

// One of a layer's two sides: the current state, or the destination of a transition.
struct StateSide {
  int m_uiStateIndex = 0;
  float m_fPreviousTime = 0;   // After its last evaluation.
  float m_fDuration = 0;       // Of one loop at its speed; infinite at speed 0.
  float m_fSpeedModifier = 0;  // The value of its speed parameter.
};

struct StateMachineMemory {
  StateSide& Side(bool is_current) { return is_current ? current : next; }

  // By motion set: 1 while the state that shows has motion there, and cross-faded in transitions.
  ByMotionSet<float> m_afSynchronizedLayerAutoWeights;
  StateSide current, next;
  int m_iLastStateIndex = kNoIndex;
  // The states whose clips are marked as in use.
  std::array<int, 2> referenced_states{kNoIndex, kNoIndex};

  // The running transition's place in its list, and that list's state (none for the any-state list).
  int m_iTransitionIndex = kNoIndex, m_iTransitionSourceStateIndex = kNoIndex;
  uint32_t m_uiTransitionType = 0;
  float m_fTransitionStartTime = 0;
  float m_fTransitionTime = 0;  // Its progress; it ends at 1.
  float m_fTransitionDuration = 0, m_fTransitionOffset = 0;
  bool m_bInTransition = false, m_bFixedTransition = false;
  bool m_bInDynamicTransition = false;      // It began with a jump.
  bool m_bActiveGotoState = false;          // The goto record waits to be taken.
  bool m_bCleanAfterTransition = false;     // A transition ended in the tick before.
  bool m_bInInterruptedTransition = false;  // An interrupted pose shows; nothing holds one yet.
  // A bit for each motion set whose mixer shows the current state alone, as only showing it alone leaves it;
  // and whether the player's layer does.
  uint32_t m_uiMixersShowingCurrent = 0;
  bool m_bLayerShowsCurrentAlone = false;
  // Bit 0 for the current side and bit 1 for the next, if the state that it showed when it was last told of
  // had behaviours. It only tells what to fetch ahead, so it may lag a change of state by a tick.
  uint8_t m_uSidesWithBehaviours = 0;
};

struct StateMachineInput {
  float m_fDeltaTime = 0, m_fSpeed = 1;
  QXAnimationSet* m_rAnimationSet = nullptr;
  std::span<const float> m_afSynchronizedLayerTimingWeighs;  // By motion set.
  GotoStateInfo* m_rGotoStateInfo = nullptr;
  int m_iLayerIndex = 0;  // The owner layer, on which every motion set plays.
  QXParamMgr* m_rParamMgr = nullptr;
  StateMachineEvaluation m_eFirstEval = StateMachineEvaluation::kWaitForTick;
};

struct PlayableInstanceData {
  ByMotionSet<AnimationStateMachineMixerPlayable*> m_arStateMachineMixers;
};

struct StateMachineOutput {
  // What happened to each side's state in the last tick (StateMachineMessage bits): it started, ran or
  // ended, or kInvalid for nothing.
  int32_t m_eCurrentStateMessage = StateMachineMessage::kInvalid;
  int32_t m_eNextStateMessage = StateMachineMessage::kInvalid;
  int32_t m_eInterruptedStateMessage = StateMachineMessage::kInvalid;
  int32_t& Message(bool current) { return current ? m_eCurrentStateMessage : m_eNextStateMessage; }

  bool m_bHasPosePlayable = false;  // The state evaluated last has no motion and holds the pose.
  bool m_bIKOnFeet = false;         // Some state faded to since the start wants its feet held.
  bool m_bEndTransition = false;    // In this tick.
  bool m_bInterruptedTransition = false;
  PlayableInstanceData m_rPlayables;
};

struct BlendTreeNodeOutput {
  float m_fBlendValue = 0;
  int m_iID = kNoIndex;  // The clip index.
  float m_fSpeed = 0;
  bool m_bMirror = false;
  float m_fCycleOffset = 0;
  int m_iNodeIndex = 0;  // Its place among all the tree's leaves.
};

struct BlendTreeOutput {
  std::vector<BlendTreeNodeOutput> m_arOutputBlends;  // The leaves that have weight.
  float m_fDuration = 0;                              // At speed 1.
};

struct BlendTreeWorkSpace {
  explicit BlendTreeWorkSpace(int nodes = 0)
      : m_afBlends(nodes), m_afTempWeights(nodes), m_avChildInputVectors(nodes) {}

  std::vector<float> m_afBlends, m_afTempWeights;
  std::vector<Vector2> m_avChildInputVectors;
};

// What the last blend-tree evaluation in a workspace was made from. Another of the same state on the same
// side, from the same parameters, clips and player slots, would write just what that one left behind.
struct BlendTreeReuse {
  bool valid = false, current = false;
  bool all_connected = false;    // Every leaf's clip had come.
  bool pose_weight_set = false;  // The held pose's weight that follows from it is in the node.
  int active_children = 0;       // The node's weighted inputs then.
  int state = kNoIndex;
  uint64_t params_version = 0, clip_generation = 0;
  const AnimDynamicStatePlayable* slots = nullptr;
  uint32_t slots_version = 0;
  float timing_weight = 0;
  float duration = 0;  // What it gave.
};

// A transition pass out of a state at rest in which nothing fired. While the parameters that conditions test
// stay as they are, another from the same state finds the same, unless a transition of the state or of the
// any-state list waits for an exit time.
struct TransitionPassReuse {
  bool valid = false;
  int state = kNoIndex;
  uint64_t params_version = 0;
  size_t registry_version = 0;
};

// It serves both sides: each evaluation of a state overwrites the one before. What every tick reads comes
// first, and the first motion set's output right after it; the scratch space of blending comes last.
struct StateMachineWorkSpace {
  int m_iWatcher = 0;              // Its machine's, in the parameter store.
  int m_iMaxBlendedClipCount = 0;  // The node count of the largest tree.
  TransitionPassReuse m_rQuietPass;
  BlendTreeReuse m_rReuse;
  ByMotionSet<BlendTreeOutput> m_arBlendTreeOutputs;
  BlendTreeWorkSpace m_rBlendTreeWorkSpace;
  // By side, current first, for the first behaviours of the state on that side. Only the states with
  // behaviours read them.
  std::array<std::array<BehaviourMemo, 2>, 2> m_arBehaviourMemos{};
};

struct TransitionInput {
  float m_fCurrentTime = 0, m_fPreviousTime = 0, m_fStateSpeedModifier = 0;
};

struct TransitionOutput {
  bool m_bDoTransition = false;
  float m_fRelativeTimeError = 0;  // How far the exit time was overshot.
};

// One state machine of one character, for the length of a call.
struct StateMachineContext {
  const StateConst& State(bool current) const {
    return machine.m_arStates[memory.Side(current).m_uiStateIndex];
  }
  int MotionSetCount() const { return machine.m_uiSynchronizedLayerCount; }
  AnimationStateMachineMixerPlayable& Mixer(int motion_set) const {
    return *output.m_rPlayables.m_arStateMachineMixers[motion_set];
  }

  const StateMachineConst& machine;
  const StateMachineInput& input;
  StateMachineOutput& output;
  StateMachineMemory& memory;
  StateMachineWorkSpace& workspace;
  AnimDynamicAnimPlayablePlayer& player;
};

}  // namespace qx
