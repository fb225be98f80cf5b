/*
 * Turns a controller's records into text without line breaks. Each GetDataDesc overload formats
 * one kind of record; those for transitions, selector transitions and blend trees also hand their
 * child records to Listed, which calls the overload for the child's type, so the text nests as the
 * data does. The controller and state machine overloads give counts and indexes instead of
 * descending. Ids pass through GetValue, which returns an empty view, so a label such as FullPath
 * is followed by no name.
 */
#include "animation/state_machine/debug_descriptions.h"

#include "engine/base/numbers.h"

namespace qx {
namespace {

// The element type picks the GetDataDesc overload. Each entry brings its own leading space, so
// callers append the result straight after their last field; an empty list adds nothing. A first
// condition begins " Condition 0  Condition :", with two spaces because the nested text starts
// with one too.
std::string Listed(std::string_view label, const auto& records) {
  std::string text;
  for (size_t i = 0; i < records.size(); ++i)
    text += fmt::format(" {} {} {}", label, i, EditorITOS::GetDataDesc(records[i]));
  return text;
}

}  // namespace

// The enumerator's number is the index, so the order must follow ConditionMode. The blank entry
// keeps place 0: 1 gives kConditionModeIf and 4 gives kConditionModeLess.
std::string_view EnumHelper::ConditionModeToString(ConditionMode mode) {
  static constexpr std::string_view kNames[] = {"",
                                                "kConditionModeIf",
                                                "kConditionModeIfNot",
                                                "kConditionModeGreater",
                                                "kConditionModeLess",
                                                "kConditionModeExitTime",
                                                "kConditionModeEquals",
                                                "kConditionModeNotEqual",
                                                "kConditionModeCount"};
  // The range test has to precede the lookup: 9 is past the nine entries and gives an empty view.
  return HasIndex(kNames, static_cast<int>(mode)) ? kNames[static_cast<int>(mode)] : "";
}

// Numbering starts at a real name here: 0 is Simple1D, 4 is Direct, and 5 gives an empty view.
std::string_view EnumHelper::BlendTypeToString(BlendType type) {
  static constexpr std::string_view kNames[] = {"Simple1D", "SimpleDirectionnal2D", "FreeformDirectionnal2D",
                                                "FreeformCartesian2D", "Direct"};
  return HasIndex(kNames, static_cast<int>(type)) ? kNames[static_cast<int>(type)] : "";
}

// The destination is printed as an index, so it can be followed even though the id and path come
// out blank.
std::string EditorITOS::GetDataDesc(const TransitionConst& t) {
  return fmt::format(" Transition : {} FullPath: {} DestStateIndex : {} Duration : {}", GetValue(t.m_iID),
                     GetValue(t.m_iFullPathID), t.m_iDestinationState, t.m_fTransitionDuration) +
         fmt::format(
             " HasExit {} exitTime : {} HasFixedDuration {} offset {} orderInterrupt {} canTransitionToSelf "
             "{}",
             BoolText(t.m_bHasExitTime), t.m_fExitTime, BoolText(t.m_bHasFixedDuration),
             t.m_fTransitionOffset, BoolText(t.m_bOrderedInterruption), BoolText(t.m_bCanTransitionToSelf)) +
         Listed("Condition", t.m_arConditions);
}

std::string EditorITOS::GetDataDesc(const ConditioncConst& c) {
  return fmt::format(" Condition : {} Param: {} Threshold: {} exitTime : {}",
                     EnumHelper::ConditionModeToString(c.m_eConditionMode), GetValue(c.m_iEventID),
                     c.m_fEventThreshold, c.m_fExitTime);
}

std::string EditorITOS::GetDataDesc(const SelectorTransitionConst& branch) {
  return fmt::format(" SelectorTransition : Destination {} ConditionCount {}{}", branch.m_iDestination,
                     branch.m_arConditions.size(), Listed("Condition", branch.m_arConditions));
}

std::string EditorITOS::GetDataDesc(const BlendTreeConst& tree) {
  return fmt::format(" BlendTree : NodeCount {}{}", tree.NodeCount(), Listed("Node", tree.m_arNodes));
}

// Tells only which kinds of blend data are valid; their contents have overloads of their own,
// which this one does not call.
std::string EditorITOS::GetDataDesc(const BlendTreeNodeConst& node) {
  return fmt::format(
      " BlendTreeNode : {} Param 0 {} Param 1 {} ClipIndex {} 1DData {} 2DData {} DirectData {}",
      EnumHelper::BlendTypeToString(node.m_iBlendType), GetValue(node.m_iBlendEventID),
      GetValue(node.m_iBlendEventYID), node.m_iClipID, BoolText(node.m_rBlend1DDataConst.IsValid()),
      BoolText(node.m_rBlend2DDataConst.IsValid()), BoolText(node.m_rBlendDirectDataConst.IsValid()));
}

std::string EditorITOS::GetDataDesc(const SelectorStateConst& selector) {
  return fmt::format(" SelectorState : {} IsEntry {}", GetValue(selector.m_iFullPathID),
                     BoolText(selector.m_bIsEntry));
}

std::string EditorITOS::GetDataDesc(const StateConst& state) {
  return fmt::format(" State : {} ", GetValue(state.m_iFullPathID));
}

std::string EditorITOS::GetDataDesc(const StateMachineConst& machine) {
  return fmt::format(" StateMachine : {} stateCount {} DefaultIndex {}", GetValue(machine.m_iNameID),
                     machine.m_arStates.size(), machine.m_iDefaultState);
}

// A blending mode other than Additive prints as Override, so an unknown number does not show up as
// blank here.
std::string EditorITOS::GetDataDesc(const LayerConst& layer) {
  return fmt::format(" Layer : StateMachineIndex {} SyncLayerIndex {} blendMode : {}",
                     layer.m_uiStateMachineIndex, layer.m_uiStateMachineSynchronizedLayerIndex,
                     EnumHelper::LayerBlendingModeToString(layer.m_uiLayerBlendingMode));
}

std::string EditorITOS::GetDataDesc(const ControllerConst& controller) {
  return fmt::format(" Controller : LayerCount {} StateMachineCount {}", controller.m_arLayers.size(),
                     controller.m_arStateMachines.size());
}

// The count is read even when the data is not valid, so ChildCount() has to work on such a record.
std::string EditorITOS::GetDataDesc(const BlendDirectDataConst& data) {
  return fmt::format(" BlendDirectData : Valid ? {} ChildCount {} NormalizeBlendValues {}",
                     BoolText(data.IsValid()), data.ChildCount(), BoolText(data.m_bNormalizeBlendValues));
}

// ChildCount is a plain field in this record, but a call in the direct and 2D ones.
std::string EditorITOS::GetDataDesc(const Blend1DDataConst& data) {
  return fmt::format(" BLend1DData : Valid ? {} ChildCount {}", BoolText(data.IsValid()), data.ChildCount);
}

std::string EditorITOS::GetDataDesc(const Blend2DDataConst& data) {
  return fmt::format(" Blend2DData : : Valid ? {}  ChildCount {}", BoolText(data.IsValid()),
                     data.ChildCount());
}

}  // namespace qx
