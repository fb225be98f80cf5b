/*
 * Turns nested motions, conditions and transitions into the flat, index-linked records of a state
 * machine. The Blend functions fill a node and keep its children beside it; MachineBuilder::State
 * then flattens that tree into the state. State and Selector return plain numbers, which To, AtEnd
 * and further selectors take as destinations.
 */
#include "sample/generator/figures/controller_builder.h"

namespace qx::sample {
namespace {

ConditioncConst Condition(ConditionMode mode, int32_t param, float threshold = 0) {
  ConditioncConst condition;
  condition.m_eConditionMode = mode;
  condition.m_iEventID = param;
  condition.m_fEventThreshold = threshold;
  return condition;
}

// The way from one child to another, and the factor that goes with it. The directional type measures it as an
// angle and a change of magnitude relative to their mean.
std::pair<Vector2, float> PairValues(BlendType type, const Vector2& from, const Vector2& to) {
  // Covers a child paired with itself and two children at one position. Both would divide by zero
  // below, so they get zeros.
  if (from == to) return {};
  // With the factor, a dot product gives the share of the way covered. From (0, 0) to (0, 2) the
  // factor is 1/4, and the point (0, 1) gives 2 * 1/4 = 0.5.
  if (type == BlendType::FreeformCartesian2D) return {to - from, 1 / SqrLength(to - from)};
  const float inverse_mean = 2 / (Length(from) + Length(to));
  // Angle has no sign, so the cross product supplies it: positive when `to` lies anticlockwise of
  // `from`.
  const float angle = Angle(from, to) * kDegreesToRadians * Sign(from.x * to.y - from.y * to.x);
  // Lengths 1 and 3 have the mean 2, so the factor is 0.5 and the change is (3 - 1) * 0.5 = 1.
  return {{angle, (Length(to) - Length(from)) * inverse_mean}, inverse_mean};
}

// Reads the child positions, so they must be complete before this runs.
void AddPairValues(BlendType type, Blend2DDataConst& data) {
  const std::vector<Vector2>& positions = data.m_avChildPositions;
  // Square tables with a slot for each ordered pair, found through PairIndex. Three children need
  // nine slots, and the way from i to j is stored apart from the way back.
  data.m_avChildPairVectors.resize(positions.size() * positions.size());
  data.m_afChildPairAvgMagInvs.resize(positions.size() * positions.size());
  for (int i = 0; i < data.ChildCount(); ++i) {
    data.m_afChildMagnitudes.push_back(Length(positions[i]));
    // With so few children, each may as well count all the others.
    MotionNeighborList& neighbors = data.m_arChildNeighborLists.emplace_back();
    for (int j = 0; j < data.ChildCount(); ++j) {
      const int pair = data.PairIndex(i, j);
      std::tie(data.m_avChildPairVectors[pair], data.m_afChildPairAvgMagInvs[pair]) =
          PairValues(type, positions[i], positions[j]);
      if (j != i) neighbors.m_aiNeighbors.push_back(j);
    }
  }
}

// Appends the motion and then its children, depth first, and returns the motion's index. A blend
// of two leaves becomes nodes 0, 1 and 2, with 1 and 2 listed as children of 0.
int Flatten(const Motion& motion, BlendTreeConst& tree) {
  const int index = tree.NodeCount();
  tree.m_arNodes.push_back(motion.node);
  for (const Motion& child : motion.children) {
    const int child_index = Flatten(child, tree);
    // The parent is looked up again by index, since the recursive call grows m_arNodes and may
    // move its elements. A reference taken earlier could dangle.
    tree.m_arNodes[index].m_aiChildIndices.push_back(child_index);
  }
  return index;
}

}  // namespace

Motion Leaf(int clip_index) {
  Motion leaf;
  leaf.node.m_iClipID = clip_index;
  leaf.node.m_fDuration = 1;
  return leaf;
}

Motion Blend1D(int32_t param, const std::vector<std::pair<float, Motion>>& children) {
  Motion blend;
  blend.node.m_iBlendEventID = param;
  // Thresholds and children are pushed together, so the same index fits both. The count is a field
  // of its own here and has to be kept in step.
  for (const auto& [threshold, child] : children) {
    blend.node.m_rBlend1DDataConst.m_afChildThresholds.push_back(threshold);
    ++blend.node.m_rBlend1DDataConst.ChildCount;
    blend.children.push_back(child);
  }
  return blend;
}

Motion Blend2D(BlendType type, int32_t x, int32_t y,
               const std::vector<std::pair<Vector2, Motion>>& children) {
  Motion blend;
  blend.node.m_iBlendType = type;
  blend.node.m_iBlendEventID = x;
  blend.node.m_iBlendEventYID = y;
  for (const auto& [position, child] : children) {
    blend.node.m_rBlend2DDataConst.m_avChildPositions.push_back(position);
    blend.children.push_back(child);
  }
  // The simple directional type goes without the pair tables, so they stay empty for it.
  if (type != BlendType::SimpleDirectionnal2D) AddPairValues(type, blend.node.m_rBlend2DDataConst);
  return blend;
}

// Each child has a parameter of its own, stored at the same index as the child, instead of sharing
// one position among them.
Motion BlendDirect(const std::vector<std::pair<int32_t, Motion>>& children) {
  Motion blend;
  blend.node.m_iBlendType = BlendType::Direct;
  for (const auto& [param, child] : children) {
    blend.node.m_rBlendDirectDataConst.m_aiChildBlendEventIDs.push_back(param);
    blend.children.push_back(child);
  }
  return blend;
}

ConditioncConst If(int32_t param) { return Condition(ConditionMode::kConditionModeIf, param); }
ConditioncConst IfNot(int32_t param) { return Condition(ConditionMode::kConditionModeIfNot, param); }
ConditioncConst Above(int32_t param, float value) {
  return Condition(ConditionMode::kConditionModeGreater, param, value);
}
ConditioncConst Below(int32_t param, float value) {
  return Condition(ConditionMode::kConditionModeLess, param, value);
}

// The threshold field is a float, which holds whole numbers exactly up to 16,777,216.
ConditioncConst Equals(int32_t param, int value) {
  return Condition(ConditionMode::kConditionModeEquals, param, static_cast<float>(value));
}

TransitionConst To(int destination, float seconds, Conditions conditions) {
  TransitionConst transition;
  transition.m_iDestinationState = destination;
  transition.m_arConditions = std::move(conditions);
  transition.m_fTransitionDuration = seconds;
  // Makes the duration count in seconds rather than as a share of the state's length.
  transition.m_bHasFixedDuration = true;
  transition.m_eInterruptionSource = TransitionInterruptionSource::kTransitionInterruptionNext;
  transition.m_bOrderedInterruption = false;
  return transition;
}

// Has no conditions, so the exit time alone decides when it starts.
TransitionConst AtEnd(int destination, float seconds, float exit_time) {
  TransitionConst transition = To(destination, seconds, {});
  transition.m_bHasExitTime = true;
  transition.m_fExitTime = exit_time;
  return transition;
}

MachineBuilder::MachineBuilder(std::string layer) : layer_(std::move(layer)) {
  // Hashes the member, because the parameter has been moved from by now.
  machine.m_iNameID = NameHash(layer_);
  machine.m_uiSynchronizedLayerCount = 1;
}

int MachineBuilder::State(const std::string& name, const std::optional<Motion>& motion, bool loops) {
  StateConst& state = machine.m_arStates.emplace_back();
  state.SetDesc(name);
  state.m_iNameID = NameHash(name);
  // The path joins layer and state, so a state "Idle" in a layer "Base" hashes "Base.Idle". Equal
  // state names in different layers thus get different path hashes.
  state.m_iPathID = state.m_iFullPathID = NameHash(layer_ + "." + name);
  state.m_bLoop = loops;
  // Flatten returns the index of the root node, which is 0 in a fresh tree. A state without a
  // motion gets kNoIndex and no tree.
  state.m_aiBlendTreeIndeices = {motion ? Flatten(*motion, state.m_arBlendTrees.emplace_back()) : kNoIndex};
  return static_cast<int>(machine.m_arStates.size()) - 1;
}

int MachineBuilder::Selector(const std::vector<std::pair<int, Conditions>>& branches) {
  SelectorStateConst& selector = machine.m_arSelectorStates.emplace_back();
  for (const auto& [destination, conditions] : branches) {
    SelectorTransitionConst& branch = selector.m_arTransitions.emplace_back();
    branch.m_iDestination = destination;
    branch.m_arConditions = conditions;
  }
  // Offsetting by the key lets one integer name either a state or a selector. The third selector
  // is the key plus 2.
  return StateMachineConst::s_iSelectorStateEncodeKey + static_cast<int>(machine.m_arSelectorStates.size()) -
         1;
}

// Copies the transitions to the end of each state's list, in the given order. The states must
// exist already, as operator[] throws for an unknown number.
void MachineBuilder::Leave(std::initializer_list<int> states,
                           const std::vector<TransitionConst>& transitions) {
  for (const int state : states)
    std::ranges::copy(transitions, std::back_inserter((*this)[state].m_arTransitions));
}

}  // namespace qx::sample
