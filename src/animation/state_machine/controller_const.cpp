/*
 * Registers the fields of the controller's records with reflection and implements the lookups that
 * evaluation makes on them. The lookups answer a missing item with null, kNoIndex or Invalid
 * instead of throwing. Some indices found inside the records are used without a check, which
 * relies on ControllerConst::Validate having passed. Apart from InitBehaviours, which fills a list
 * of run-time copies, nothing here changes a record.
 */
#include "animation/state_machine/controller_const.h"

#include "engine/base/numbers.h"
#include "engine/reflection/declare.h"

namespace qx {

// Types derived from BaseConst name it as their second argument. FourStateGroup and ParamDefault
// do not derive from it and name no base.
QX_TYPE(BaseConst) { type.Field("m_sDesc", &BaseConst::m_sDesc); }

QX_TYPE(Blend1DDataConst, BaseConst) {
  type.Field("m_afChildThresholds", &Blend1DDataConst::m_afChildThresholds);
  // A stored number here, whereas the 2D and direct records take theirs from a list's size. It
  // therefore has to agree with the node's children, which validation checks.
  type.Field("ChildCount", &Blend1DDataConst::ChildCount);
}

QX_TYPE(MotionNeighborList, BaseConst) { type.Field("m_aiNeighbors", &MotionNeighborList::m_aiNeighbors); }

QX_TYPE(Blend2DDataConst, BaseConst) {
  using T = Blend2DDataConst;
  type.Field("m_avChildPositions", &T::m_avChildPositions);
  type.Field("m_afChildMagnitudes", &T::m_afChildMagnitudes);
  // Both pair tables hold a full square, laid out by PairIndex. With three children, child 1 and
  // neighbour 2 are at 1 + 2 * 3 = 7.
  type.Field("m_avChildPairVectors", &T::m_avChildPairVectors);
  type.Field("m_afChildPairAvgMagInvs", &T::m_afChildPairAvgMagInvs);
  type.Field("m_arChildNeighborLists", &T::m_arChildNeighborLists);
}

QX_TYPE(BlendDirectDataConst, BaseConst) {
  type.Field("m_aiChildBlendEventIDs", &BlendDirectDataConst::m_aiChildBlendEventIDs);
  type.Field("m_bNormalizeBlendValues", &BlendDirectDataConst::m_bNormalizeBlendValues);
}

QX_TYPE(BlendTreeNodeConst, BaseConst) {
  using T = BlendTreeNodeConst;
  // A node has room for every kind of blend data, and the blend type chooses which is read. A node
  // with a clip is a leaf, and its blend data is not used.
  type.Field("m_iBlendType", &T::m_iBlendType).Field("m_iBlendEventID", &T::m_iBlendEventID);
  type.Field("m_iBlendEventYID", &T::m_iBlendEventYID).Field("m_aiChildIndices", &T::m_aiChildIndices);
  type.Field("m_rBlend1DDataConst", &T::m_rBlend1DDataConst);
  type.Field("m_rBlend2DDataConst", &T::m_rBlend2DDataConst);
  type.Field("m_rBlendDirectDataConst", &T::m_rBlendDirectDataConst).Field("m_iClipID", &T::m_iClipID);
  type.Field("m_fDuration", &T::m_fDuration).Field("m_fCycleOffset", &T::m_fCycleOffset);
  type.Field("m_bMirror", &T::m_bMirror);
}

QX_TYPE(BlendTreeConst, BaseConst) { type.Field("m_arNodes", &BlendTreeConst::m_arNodes); }

QX_TYPE(ConditioncConst, BaseConst) {
  using T = ConditioncConst;
  type.Field("m_eConditionMode", &T::m_eConditionMode).Field("m_iEventID", &T::m_iEventID);
  type.Field("m_fEventThreshold", &T::m_fEventThreshold).Field("m_fExitTime", &T::m_fExitTime);
}

QX_TYPE(TransitionConst, BaseConst) {
  using T = TransitionConst;
  // The order of the conditions and transitions is kept in lists, and for a state's transitions
  // that order is their priority.
  type.Field("m_arConditions", &T::m_arConditions).Field("m_iDestinationState", &T::m_iDestinationState);
  type.Field("m_iFullPathID", &T::m_iFullPathID).Field("m_iID", &T::m_iID).Field("m_iUserID", &T::m_iUserID);
  type.Field("m_fTransitionDuration", &T::m_fTransitionDuration);
  type.Field("m_fTransitionOffset", &T::m_fTransitionOffset).Field("m_fExitTime", &T::m_fExitTime);
  type.Field("m_bHasExitTime", &T::m_bHasExitTime).Field("m_bHasFixedDuration", &T::m_bHasFixedDuration);
  type.Field("m_eInterruptionSource", &T::m_eInterruptionSource);
  type.Field("m_bOrderedInterruption", &T::m_bOrderedInterruption);
  type.Field("m_bCanTransitionToSelf", &T::m_bCanTransitionToSelf);
}

QX_TYPE(SelectorTransitionConst, BaseConst) {
  type.Field("m_iDestination", &SelectorTransitionConst::m_iDestination);
  type.Field("m_arConditions", &SelectorTransitionConst::m_arConditions);
}

QX_TYPE(SelectorStateConst, BaseConst) {
  using T = SelectorStateConst;
  type.Field("m_arTransitions", &T::m_arTransitions).Field("m_iFullPathID", &T::m_iFullPathID);
  type.Field("m_bIsEntry", &T::m_bIsEntry);
}

QX_TYPE(StateConst, BaseConst) {
  using T = StateConst;
  type.Field("m_arTransitions", &T::m_arTransitions);
  // The indices go by motion set and point into the list of trees, so two sets can share a tree. A
  // set without motion holds kNoIndex.
  type.Field("m_aiBlendTreeIndeices", &T::m_aiBlendTreeIndeices).Field("m_arBlendTrees", &T::m_arBlendTrees);
  // Only the authored behaviours are registered. The run-time list beside them is left out because
  // InitBehaviours builds it.
  type.Field("m_arStateMachineBehaviours", &T::m_arStateMachineBehaviours).Field("m_iNameID", &T::m_iNameID);
  type.Field("m_iPathID", &T::m_iPathID).Field("m_iFullPathID", &T::m_iFullPathID);
  type.Field("m_iTagID", &T::m_iTagID).Field("m_iSpeedParamID", &T::m_iSpeedParamID);
  type.Field("m_iMirrorParamID", &T::m_iMirrorParamID);
  type.Field("m_iCycleOffsetParamID", &T::m_iCycleOffsetParamID).Field("m_iTimeParamID", &T::m_iTimeParamID);
  type.Field("m_fSpeed", &T::m_fSpeed).Field("m_fCycleOffset", &T::m_fCycleOffset);
  type.Field("m_bIKOnFeet", &T::m_bIKOnFeet).Field("m_bWriteDefaultValues", &T::m_bWriteDefaultValues);
  type.Field("m_bLoop", &T::m_bLoop).Field("m_bMirror", &T::m_bMirror);
}

QX_TYPE(FourStateGroup) {
  type.Field("FourStates", &FourStateGroup::FourStates);
  type.Field("FourStateTranses", &FourStateGroup::FourStateTranses);
}

QX_TYPE(StateMachineConst, BaseConst) {
  using T = StateMachineConst;
  type.Field("m_arStates", &T::m_arStates).Field("m_arAnyStateTransitions", &T::m_arAnyStateTransitions);
  type.Field("m_arSelectorStates", &T::m_arSelectorStates).Field("m_iDefaultState", &T::m_iDefaultState);
  type.Field("m_uiSynchronizedLayerCount", &T::m_uiSynchronizedLayerCount).Field("m_iNameID", &T::m_iNameID);
  type.Field("m_arFourStateGroups", &T::m_arFourStateGroups);
}

QX_TYPE(LayerConst, BaseConst) {
  using T = LayerConst;
  // Several layers may name the same state machine, each with its own motion set. The states are
  // then shared, and only the blend trees differ.
  type.Field("m_uiStateMachineIndex", &T::m_uiStateMachineIndex);
  type.Field("m_uiStateMachineSynchronizedLayerIndex", &T::m_uiStateMachineSynchronizedLayerIndex);
  type.Field("m_uiBinding", &T::m_uiBinding).Field("m_uiLayerBlendingMode", &T::m_uiLayerBlendingMode);
  type.Field("m_fDefaultWeight", &T::m_fDefaultWeight).Field("m_bIKPass", &T::m_bIKPass);
  type.Field("m_bSyncedLayerAffectTiming", &T::m_bSyncedLayerAffectTiming);
}

QX_TYPE(ParamDefault) {
  using T = ParamDefault;
  type.Field("Hash", &T::Hash).Field("Name", &T::Name).Field("ParamType", &T::ParamType);
  // A float whatever the parameter's type is.
  type.Field("Value", &T::Value);
}

QX_TYPE(ControllerConst, BaseConst) {
  using T = ControllerConst;
  type.Field("m_arLayers", &T::m_arLayers).Field("m_arStateMachines", &T::m_arStateMachines);
  // Optional, so a controller without a list can be told from one whose list is empty.
  type.Field("DefaultParams", &T::DefaultParams);
}

std::string BaseConst::ToString() const {
  // The virtual destructor makes typeid look at the actual object, so a state without a
  // description is named StateConst and not BaseConst.
  return m_sDesc.empty() ? TypeInfo::Of(typeid(*this)).name : m_sDesc;
}

const BlendTreeConst* StateConst::GetBlendTree(int motion_set) const {
  // A set out of range and a set marked kNoIndex both end as null. With indices {0, -1}, set 0
  // gives the first tree, while sets 1 and 2 give none. Any other index is used unchecked, as
  // validation has compared it with the list.
  const int index =
      HasIndex(m_aiBlendTreeIndeices, motion_set) ? m_aiBlendTreeIndeices[motion_set] : kNoIndex;
  return index == kNoIndex ? nullptr : &m_arBlendTrees[index];
}

void StateConst::InitBehaviours() {
  // The record is shared by characters, so later calls must not add a second set of copies. A
  // state without behaviours passes this test each time, but then has nothing to copy.
  if (!m_arRuntimeStateMachineBehaviours.empty()) return;
  // An empty entry stays as null, so an index means the same behaviour in both lists.
  for (const Ref<QXStateMachineBehaviour>& authored : m_arStateMachineBehaviours)
    m_arRuntimeStateMachineBehaviours.push_back(authored ? authored->Copy() : nullptr);
}

FourStateType FourStateGroup::GetFourStateType(int state) const {
  // The position in the list is the type, which works because the enumeration counts from 0 in the
  // same order. With FourStates {4, 7, 5, 9}, state 5 is at position 2, which is Inverse.
  const auto found = std::ranges::find(FourStates, state);
  return found == FourStates.end() ? FourStateType::Invalid
                                   : static_cast<FourStateType>(found - FourStates.begin());
}

int StateMachineConst::GetStateIndex(int32_t id) const {
  // An id may match the full path, the path or the name, and the list order decides between
  // states. An earlier state that matches by name wins over a later one that matches by full path.
  const auto found =
      std::ranges::find_if(m_arStates, [id](const StateConst& s) { return s.CompareStateID(id); });
  return found == m_arStates.end() ? kNoIndex : static_cast<int>(found - m_arStates.begin());
}

const FourStateGroup* StateMachineConst::GetFourStateGroup(int state) const {
  for (const FourStateGroup& group : m_arFourStateGroups) {
    if (group.GetFourStateType(state) != FourStateType::Invalid) return &group;
  }
  return nullptr;
}

const SelectorStateConst* StateMachineConst::GetSelector(int destination) const {
  // Code 30002 gives position 2, while a plain state index or kNoIndex gives a negative position
  // and so null. The wider type keeps the subtraction from overflowing for a very low destination.
  const int64_t position = int64_t{destination} - s_iSelectorStateEncodeKey;
  return HasIndex(m_arSelectorStates, position) ? &m_arSelectorStates[position] : nullptr;
}

}  // namespace qx
