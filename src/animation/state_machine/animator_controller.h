#pragma once

#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/param_mgr.h"
#include "animation/state_machine/runtime_records.h"

namespace qx {

// A character's controller asset. One whose indices lead nowhere is refused when it is loaded.
class QXAnimatorControllerResource : public DataAsset {
 public:
  void OnLoaded() override;
  // Registers its parameters and copies its behaviours, once. False if it holds no controller.
  bool DeserializedControllerConstant();

  std::optional<ControllerConst> ControllerConstant;
  std::vector<Ref<BoneMask>> LayerMasks;

 private:
  bool m_miInited = false;
};

// One character's run-time data, sized from the asset.
struct QXAnimatorControllerRuntime {
  // A tick reads the fields at the start of each of these, so they follow one another in that order.
  struct alignas(64) Machine {
    StateMachineMemory memory;
    StateMachineOutput output;
    StateMachineWorkSpace workspace;
  };

  void Init(const ControllerConst& constant);

  float m_fSpeed = 1;
  std::vector<Machine> machines;
  ByLayer<float> m_afLayerWeights;
  ByLayer<float> m_afSynchronizedLayerTimingWeights;  // Of the machine that is being evaluated.
  ByLayer<GotoStateInfo> m_arGotoStateInfo;
};

// Runs one character's state machines, in order, and has the player show the result.
class QXAnimatorController {
 public:
  QXAnimatorController() = default;
  QXAnimatorController(const QXAnimatorController&) = delete;
  QXAnimatorController& operator=(const QXAnimatorController&) = delete;
  // Gives back its references to clips.
  ~QXAnimatorController();

  // Once. The player must outlive it. A failure is logged, and it then never ticks.
  void Init(const Ref<QXAnimatorControllerResource>& resource, const Ref<QXAnimationSet>& set,
            AnimDynamicAnimPlayablePlayer& player);
  // The steps of Init that succeeded. The runtime is sized whenever there is a resource.
  bool IsResourceValid() const { return m_rResource != nullptr; }
  bool IsParamValid() const { return m_bParamInited; }
  bool IsRuntimeValid() const { return IsResourceValid(); }
  bool IsAnimSetValid() const { return m_rAnimSet != nullptr; }
  bool IsPlayableValid() const { return m_bPlayableInited; }
  bool IsReady() const { return m_bPlayableInited && m_bParamInited; }
  void Tick(float seconds);

  // Null before a successful Init.
  const ControllerConst* Constant() const {
    return m_rResource ? &*m_rResource->ControllerConstant : nullptr;
  }
  QXAnimatorControllerRuntime& Runtime() { return m_rRuntime; }
  const QXAnimatorControllerRuntime& Runtime() const { return m_rRuntime; }

  // For the ticks of those that come a few characters before this one: each stage starts fetching what a
  // tick reads behind the lines that the stage before it fetched, so that a caller asks for stage 0 some
  // characters ahead, then for 1 and 2 ever closer. Fetching reads nothing that is observed.
  static constexpr int kFetchStages = 3;
  void FetchAhead(int stage) const;

  QXParamMgr m_rParamMgr;

 private:
  bool InitDefaultParams();
  // The parameters that each machine's blend trees and conditions read.
  void WatchParams();
  void InitFakePlayables();
  void RunMachines(float seconds, void (*step)(const StateMachineContext&));
  void SetLayerAutoWeight();
  // The layer whose state machine is the machine's own (its first motion set), or -1.
  int OwnerLayer(int machine) const;
  void PrefetchBehaviourMemos(int machine) const;

  std::shared_ptr<QXAnimatorControllerResource> m_rResource;
  std::shared_ptr<QXAnimationSet> m_rAnimSet;
  AnimDynamicAnimPlayablePlayer* m_rPlayer = nullptr;
  bool m_bParamInited = false, m_bPlayableInited = false;
  QXAnimatorControllerRuntime m_rRuntime;

  AnimatorControllerPlayable m_rControllerPlayable;
  AnimationLayerMixerPlayable m_rLayerMixer;
  std::deque<AnimationStateMachineMixerPlayable> mixers_;  // By layer.
};

}  // namespace qx
