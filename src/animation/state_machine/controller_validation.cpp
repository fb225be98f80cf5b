/*
 * Checks the indices and sizes in a controller's records, so that evaluation can use them without
 * tests of its own. Validate covers the layers first and then each state machine, going down
 * through its states and blend trees to the single nodes. The first failure throws, and Each puts
 * the item's place in front as the error passes up. The order matters, since later checks use
 * indices that earlier ones have proved.
 */
#include "animation/anim_util.h"
#include "animation/state_machine/controller_const.h"
#include "animation/state_machine/own_playables.h"
#include "engine/base/error.h"
#include "engine/base/numbers.h"

namespace qx {
namespace {

void RequireIndex(const auto& list, int index, std::string_view what) {
  if (!HasIndex(list, index)) throw Error("{} {} does not exist (there are {})", what, index, list.size());
}

void RequireCount(const auto& list, size_t count, std::string_view what) {
  if (list.size() != count) throw Error("expected {} {} but found {}", count, what, list.size());
}

// Checks each item, and puts its place in front of an error.
void Each(const auto& list, std::string_view what, auto check) {
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      check(list[i]);
    } catch (const Error& error) {
      // Nested calls build a path from the outside in, such as "state machine 0: state 3: blend
      // tree 0: node 2: clip -2 does not exist".
      throw Error("{} {}: {}", what, i, error.what());
    }
  }
}

void CheckFreeform(const Blend2DDataConst& data, bool needs_magnitudes) {
  const size_t count = data.m_avChildPositions.size();
  // Only the directional type reads the magnitudes, so a cartesian node may lack them.
  if (needs_magnitudes) RequireCount(data.m_afChildMagnitudes, count, "magnitudes");
  // PairIndex can reach any pair, so three children need nine entries.
  RequireCount(data.m_avChildPairVectors, count * count, "pair vectors");
  RequireCount(data.m_afChildPairAvgMagInvs, count * count, "pair factors");
  RequireCount(data.m_arChildNeighborLists, count, "neighbour lists");
  for (const MotionNeighborList& list : data.m_arChildNeighborLists) {
    for (const int neighbor : list.m_aiNeighbors)
      RequireIndex(data.m_avChildPositions, neighbor, "neighbour");
  }
}

void CheckNode(const BlendTreeConst& tree, const BlendTreeNodeConst& node) {
  // kNoIndex marks a node that is no leaf, so only lower numbers are refused. The clips belong to
  // the animation set, so there is no upper limit to compare with here.
  if (node.m_iClipID < kNoIndex) throw Error("clip {} does not exist", node.m_iClipID);
  const size_t count = node.m_aiChildIndices.size();
  // Evaluation does not read blend data for leaves or childless nodes, so theirs is not checked.
  if (node.IsLeaf() || count == 0) return;
  // A list that repeats a child would pass the index check at any length. Its size is also the
  // length of the weight span taken from the workspace.
  if (count > tree.m_arNodes.size()) throw Error("it has more children than the tree has nodes");
  for (const int child : node.m_aiChildIndices) {
    RequireIndex(tree.m_arNodes, child, "child node");
    // Both nodes lie in one vector, so comparing addresses compares indices. Evaluation passes
    // over the nodes once and would miss a child listed earlier. The rule also excludes loops and
    // a node that is its own child.
    if (&tree.m_arNodes[child] <= &node) throw Error("child node {} does not come after its parent", child);
  }

  if (node.m_iBlendType == BlendType::Simple1D) {
    RequireCount(node.m_rBlend1DDataConst.m_afChildThresholds, count, "thresholds");
    // A negative ChildCount turns into a huge size here and so fails as well.
    RequireCount(node.m_aiChildIndices, node.m_rBlend1DDataConst.ChildCount, "children");
  } else if (node.m_iBlendType == BlendType::Direct) {
    RequireCount(node.m_rBlendDirectDataConst.m_aiChildBlendEventIDs, count, "blend parameters");
  } else if (node.m_iBlendType > BlendType::Simple1D && node.m_iBlendType < BlendType::Direct) {
    // The type is tested as a range, so a number outside the enumeration reaches the error below
    // instead of passing for a 2D blend.
    RequireCount(node.m_rBlend2DDataConst.m_avChildPositions, count, "positions");
    if (node.m_iBlendType != BlendType::SimpleDirectionnal2D)
      CheckFreeform(node.m_rBlend2DDataConst, node.m_iBlendType == BlendType::FreeformDirectionnal2D);
  } else {
    throw Error("blend type {} does not exist", static_cast<int>(node.m_iBlendType));
  }
}

void CheckTree(const BlendTreeConst& tree) {
  // The limit itself is refused too, so the largest tree has one node fewer.
  if (tree.NodeCount() >= Playable::c_iMaxNodeInOneBlendTree)
    throw Error("{} nodes are too many", tree.NodeCount());
  Each(tree.m_arNodes, "node", [&](const BlendTreeNodeConst& node) { CheckNode(tree, node); });
}

void CheckDestination(const StateMachineConst& machine, int destination) {
  // A destination may be absent, a selector code or a state. With five states and two selectors,
  // -1, 4 and 30001 pass, while 5 and 30002 throw.
  if (destination != kNoIndex && !machine.GetSelector(destination))
    RequireIndex(machine.m_arStates, destination, "destination state");
}

void CheckTransitions(const StateMachineConst& machine, const std::vector<TransitionConst>& transitions) {
  Each(transitions, "transition", [&](const auto& t) { CheckDestination(machine, t.m_iDestinationState); });
}

void CheckState(const StateMachineConst& machine, const StateConst& state) {
  // GetBlendTree looks the list up by motion set, so it needs one entry for each, even where that
  // entry is kNoIndex.
  RequireCount(state.m_aiBlendTreeIndeices, machine.m_uiSynchronizedLayerCount, "blend tree indices");
  for (const int index : state.m_aiBlendTreeIndeices) {
    if (index != kNoIndex) RequireIndex(state.m_arBlendTrees, index, "blend tree");
  }
  Each(state.m_arBlendTrees, "blend tree", CheckTree);
  CheckTransitions(machine, state.m_arTransitions);
}

void CheckMachine(const StateMachineConst& machine) {
  // This comes before the states because their check converts the count to an unsigned size.
  if (machine.m_uiSynchronizedLayerCount < 1 || machine.m_uiSynchronizedLayerCount > AnimUtil::MaxLayerCount)
    throw Error("it cannot have {} motion sets", machine.m_uiSynchronizedLayerCount);
  // A machine without states is allowed. It has to leave here, since no default state could pass
  // the check below.
  if (machine.m_arStates.empty()) return;
  // State indices must stay below the selector codes, or a destination could mean either. At most
  // 29999 states pass.
  if (machine.m_arStates.size() >= StateMachineConst::s_iSelectorStateEncodeKey)
    throw Error("too many states");

  RequireIndex(machine.m_arStates, machine.m_iDefaultState, "default state");
  Each(machine.m_arStates, "state", [&](const StateConst& state) { CheckState(machine, state); });
  CheckTransitions(machine, machine.m_arAnyStateTransitions);
  Each(machine.m_arSelectorStates, "selector", [&](const SelectorStateConst& selector) {
    for (const auto& branch : selector.m_arTransitions) CheckDestination(machine, branch.m_iDestination);
  });
  Each(machine.m_arFourStateGroups, "four-state group", [&](const FourStateGroup& group) {
    // The position gives the type, so all four places must be filled. The transitions of the group
    // are not checked, because the tick does not use them.
    RequireCount(group.FourStates, static_cast<size_t>(FourStateType::Count), "states");
    for (const int state : group.FourStates) RequireIndex(machine.m_arStates, state, "state");
  });
}

}  // namespace

void ControllerConst::Validate() const {
  if (m_arLayers.size() > AnimUtil::MaxLayerCount) throw Error("{} layers are too many", m_arLayers.size());
  Each(m_arLayers, "layer", [&](const LayerConst& layer) {
    // Proved before the next lines use it to reach the machine.
    RequireIndex(m_arStateMachines, layer.m_uiStateMachineIndex, "state machine");
    const int set = layer.m_uiStateMachineSynchronizedLayerIndex;
    if (set < 0 || set >= m_arStateMachines[layer.m_uiStateMachineIndex].m_uiSynchronizedLayerCount)
      throw Error("motion set {} does not exist", set);
  });
  Each(m_arStateMachines, "state machine", [&](const StateMachineConst& machine) {
    // This has to come first, as it limits the number of motion sets that the loop runs through.
    CheckMachine(machine);
    for (int set = 0; set < machine.m_uiSynchronizedLayerCount; ++set) {
      const auto shows_set = [&](const LayerConst& layer) {
        // Each passes the item without its index, so the machine is recognised by its address. The
        // layers' indices were proved in the pass above.
        return &m_arStateMachines[layer.m_uiStateMachineIndex] == &machine &&
               layer.m_uiStateMachineSynchronizedLayerIndex == set;
      };
      // A machine with two motion sets needs a layer for set 0 and another for set 1. As there is
      // always at least one set, a machine that no layer uses is refused too.
      if (std::ranges::none_of(m_arLayers, shows_set)) throw Error("no layer shows motion set {}", set);
    }
  });
}

}  // namespace qx
