#pragma once

#include "animation/state_machine/state_machine_behaviour.h"
#include "engine/animation/state_chart.h"

// What a character's controller asset holds. It is shared by all characters and does not change after
// loading. Ids are name hashes, and 0 is no parameter. The numbers of the enumerations are part of the file
// format.
namespace qx {

// A missing state, clip, tree or transition.
constexpr int kNoIndex = -1;

enum class ConditionMode {
  kConditionModeIf = 1,
  kConditionModeIfNot,
  kConditionModeGreater,
  kConditionModeLess,
  kConditionModeExitTime,
  kConditionModeEquals,
  kConditionModeNotEqual,
  kConditionModeCount,
};
enum class TransitionInterruptionSource {
  kTransitionInterruptionNone,
  kTransitionInterruptionCurrent,
  kTransitionInterruptionNext,
  kTransitionInterruptionCurrentThenNext,
  kTransitionInterruptionNextThenCurrent,
};
enum class BlendType { Simple1D, SimpleDirectionnal2D, FreeformDirectionnal2D, FreeformCartesian2D, Direct };
enum class LayerBlendingMode { Override, Additive };
enum class FourStateType { Invalid = -1, Normal, Positive, Inverse, Negative, Count };
// The motions between the rests of a four-state group, in the order of `FourStateGroup::FourStateTranses`.
enum class FourStateTransType { Nor2Pos, Pos2Inv, Inv2Neg, Neg2Nor, Pos2Neg, Neg2Pos, Count };

struct BaseConst {
  virtual ~BaseConst() = default;
  void SetDesc(std::string text) { m_sDesc = std::move(text); }
  // The description, or else the name of the record's type.
  std::string ToString() const;

  std::string m_sDesc;
};

struct Blend1DDataConst : BaseConst {
  bool IsValid() const { return ChildCount > 0; }

  std::vector<float> m_afChildThresholds;  // Ascending.
  int ChildCount = 0;
};

struct MotionNeighborList : BaseConst {
  std::vector<int> m_aiNeighbors;
};

// All but the positions is worked out when the asset is made, and only for the freeform types.
struct Blend2DDataConst : BaseConst {
  int ChildCount() const { return static_cast<int>(m_avChildPositions.size()); }
  bool IsValid() const { return ChildCount() > 0; }
  int PairIndex(int child, int neighbor) const { return child + neighbor * ChildCount(); }

  std::vector<Vector2> m_avChildPositions;
  std::vector<float> m_afChildMagnitudes;
  std::vector<Vector2> m_avChildPairVectors;
  std::vector<float> m_afChildPairAvgMagInvs;
  std::vector<MotionNeighborList> m_arChildNeighborLists;  // Those that limit each child's weight.
};

struct BlendDirectDataConst : BaseConst {
  int ChildCount() const { return static_cast<int>(m_aiChildBlendEventIDs.size()); }
  bool IsValid() const { return ChildCount() > 0; }

  std::vector<int32_t> m_aiChildBlendEventIDs;
  bool m_bNormalizeBlendValues = false;
};

struct BlendTreeNodeConst : BaseConst {
  bool IsLeaf() const { return m_iClipID != kNoIndex; }

  BlendType m_iBlendType = BlendType::Simple1D;
  int32_t m_iBlendEventID = 0, m_iBlendEventYID = 0;
  std::vector<int> m_aiChildIndices;
  Blend1DDataConst m_rBlend1DDataConst;
  Blend2DDataConst m_rBlend2DDataConst;
  BlendDirectDataConst m_rBlendDirectDataConst;

  int m_iClipID = kNoIndex;  // A clip index of the animation set.
  float m_fDuration = 0;     // A factor on the clip's length.
  float m_fCycleOffset = 0;
  bool m_bMirror = false;
};

// Node 0 is the root, and a parent comes before its children.
struct BlendTreeConst : BaseConst {
  int NodeCount() const { return static_cast<int>(m_arNodes.size()); }

  std::vector<BlendTreeNodeConst> m_arNodes;
};

struct ConditioncConst : BaseConst {
  ConditionMode m_eConditionMode = ConditionMode::kConditionModeIf;
  int32_t m_iEventID = 0;
  float m_fEventThreshold = 0, m_fExitTime = 0;
};

struct TransitionConst : BaseConst {
  std::vector<ConditioncConst> m_arConditions;
  int m_iDestinationState = 0;  // A state index or a selector code.
  int32_t m_iFullPathID = 0, m_iID = 0, m_iUserID = 0;
  float m_fTransitionDuration = 0;  // Seconds if it is fixed, or else loops of the state that is left.
  float m_fTransitionOffset = 0;    // The destination's first normalised time.
  float m_fExitTime = 0.9f;
  bool m_bHasExitTime = false, m_bHasFixedDuration = false;
  TransitionInterruptionSource m_eInterruptionSource =
      TransitionInterruptionSource::kTransitionInterruptionNone;
  bool m_bOrderedInterruption = true;  // Only transitions listed ahead of it may interrupt it.
  bool m_bCanTransitionToSelf = false;
};

struct SelectorTransitionConst : BaseConst {
  int m_iDestination = 0;
  std::vector<ConditioncConst> m_arConditions;
};

// A fork on the way to a state.
struct SelectorStateConst : BaseConst {
  std::vector<SelectorTransitionConst> m_arTransitions;
  int32_t m_iFullPathID = 0;
  bool m_bIsEntry = false;
};

struct StateConst : BaseConst {
  int MotionSetCount() const { return static_cast<int>(m_aiBlendTreeIndeices.size()); }
  // Null if it has no motion in that set.
  const BlendTreeConst* GetBlendTree(int motion_set) const;
  bool CompareStateID(int32_t id) const { return id == m_iFullPathID || id == m_iPathID || id == m_iNameID; }
  // Makes the run-time copies of the behaviours, once.
  void InitBehaviours();

  std::vector<TransitionConst> m_arTransitions;  // In order of priority.
  std::vector<int> m_aiBlendTreeIndeices;        // By motion set: one for each layer that shows the state.
  std::vector<BlendTreeConst> m_arBlendTrees;
  std::vector<Ref<QXStateMachineBehaviour>> m_arStateMachineBehaviours, m_arRuntimeStateMachineBehaviours;
  int32_t m_iNameID = 0, m_iPathID = 0, m_iFullPathID = 0, m_iTagID = 0;
  int32_t m_iSpeedParamID = 0, m_iMirrorParamID = 0, m_iCycleOffsetParamID = 0, m_iTimeParamID = 0;
  float m_fSpeed = 1, m_fCycleOffset = 0;
  bool m_bIKOnFeet = true, m_bWriteDefaultValues = true, m_bLoop = false, m_bMirror = false;
};

// Two rests and the two motions between them, such as stand, sink, crouch and rise. The motions mirror each
// other, so one can turn into the other half way.
struct FourStateGroup {
  FourStateType GetFourStateType(int state) const;

  std::vector<int> FourStates;  // State indices, by FourStateType.
  std::vector<int>
      FourStateTranses;  // Transition indices, by FourStateTransType. The tick does not need them.
};

struct StateMachineConst : BaseConst {
  // A destination from here on is this plus the position of a selector.
  static constexpr int s_iSelectorStateEncodeKey = 30000;

  // The first state that answers to the id, or kNoIndex.
  int GetStateIndex(int32_t id) const;
  // The first group that holds the state, or null.
  const FourStateGroup* GetFourStateGroup(int state) const;
  // Null for a destination that is no selector code.
  const SelectorStateConst* GetSelector(int destination) const;

  std::vector<StateConst> m_arStates;
  std::vector<TransitionConst> m_arAnyStateTransitions;
  std::vector<SelectorStateConst> m_arSelectorStates;
  int m_iDefaultState = 0;
  int m_uiSynchronizedLayerCount = 0;  // The number of motion sets.
  int32_t m_iNameID = 0;
  std::vector<FourStateGroup> m_arFourStateGroups;
};

struct LayerConst : BaseConst {
  int m_uiStateMachineIndex = 0;
  int m_uiStateMachineSynchronizedLayerIndex = 0;  // Its motion set; 0 for the layer that owns the machine.
  uint32_t m_uiBinding = 0;
  LayerBlendingMode m_uiLayerBlendingMode = LayerBlendingMode::Override;
  float m_fDefaultWeight = 0;
  bool m_bIKPass = false, m_bSyncedLayerAffectTiming = false;
};

struct ParamDefault {
  int32_t Hash = 0;
  std::string Name;
  ParameterType ParamType = ParameterType::Float;
  float Value = 0;
};

struct ControllerConst : BaseConst {
  // Throws at the first index or size that evaluation could not rely on, and says where it lies.
  void Validate() const;

  std::vector<LayerConst> m_arLayers;
  std::vector<StateMachineConst> m_arStateMachines;
  std::optional<std::vector<ParamDefault>> DefaultParams;
};

}  // namespace qx
