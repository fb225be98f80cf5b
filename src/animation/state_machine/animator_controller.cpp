/*
 * Runs one character's state machines over a constant that characters share, keeping all that
 * changes in the character's own runtime. Init builds in a fixed order: parameter defaults,
 * runtime records, watchers, and last the playables, which need both the resource and the
 * animation set and put each machine in its initial state. Tick then steps the machines one after
 * another through RunMachines and passes the resulting layer weights to the player. FetchAhead
 * only warms the cache for a coming Tick, and the destructor gives back the clips that the
 * machines hold.
 */
#include "animation/state_machine/animator_controller.h"

#include "animation/anim_util.h"
#include "animation/dynamic_playable_player.h"
#include "animation/state_machine/blend_tree_method.h"
#include "animation/state_machine/state_machine_method.h"
#include "animation/state_machine/transition_method.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/base/prefetch.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(QXAnimatorControllerResource, DataAsset) {
  type.Field("ControllerConstant", &QXAnimatorControllerResource::ControllerConstant);
  type.Field("LayerMasks", &QXAnimatorControllerResource::LayerMasks);
}

namespace {

// Takes the largest node count over all states and motion sets: trees of 3, 7 and 5 nodes give 7.
// Buffers of that size are allocated once and serve whichever state is current.
int LargestTree(const StateMachineConst& machine) {
  int nodes = 0;
  for (const StateConst& state : machine.m_arStates) {
    for (int set = 0; set < machine.m_uiSynchronizedLayerCount; ++set) {
      if (const BlendTreeConst* tree = state.GetBlendTree(set)) nodes = std::max(nodes, tree->NodeCount());
    }
  }
  return nodes;
}

}  // namespace

// An asset that fails here never reaches a controller, which is why the code below follows layer,
// machine and set indices without checking them.
void QXAnimatorControllerResource::OnLoaded() {
  if (LayerMasks.size() > AnimUtil::MaxLayerCount)
    throw Error("{} layer masks are too many", LayerMasks.size());
  if (ControllerConstant) ControllerConstant->Validate();
}

bool QXAnimatorControllerResource::DeserializedControllerConstant() {
  if (!ControllerConstant) {
    Log::Warning(" DeserializeControllerConstant Failed ControllerConstant is null ");
    return false;
  }
  // The flag is set before the work, so the first character does it and later ones that share the
  // resource only get true.
  if (std::exchange(m_miInited, true)) return true;
  if (const auto& params = ControllerConstant->DefaultParams) {
    for (const ParamDefault& param : *params) AnimUtil::AddParam(param.Hash, param.Name, param.ParamType);
  }
  for (StateMachineConst& machine : ControllerConstant->m_arStateMachines) {
    for (StateConst& state : machine.m_arStates) state.InitBehaviours();
  }
  Log::Warning("DeserializedControllerConstant QXAnimatorControllerResource");
  return true;
}

// Expects an empty runtime, because the machines are appended. Their order is that of the
// constant, and the same index is used for both everywhere.
void QXAnimatorControllerRuntime::Init(const ControllerConst& constant) {
  m_arGotoStateInfo.resize(constant.m_arLayers.size());
  m_afLayerWeights.resize(constant.m_arLayers.size());
  std::ranges::transform(constant.m_arLayers, m_afLayerWeights.begin(), &LayerConst::m_fDefaultWeight);
  // Indexed by motion set rather than by layer, and filled anew for each machine, so one table
  // serves them all.
  m_afSynchronizedLayerTimingWeights.resize(AnimUtil::MaxLayerCount);
  for (const StateMachineConst& design : constant.m_arStateMachines) {
    const int sets = design.m_uiSynchronizedLayerCount, nodes = LargestTree(design);
    auto& [memory, output, workspace] = machines.emplace_back();
    // WatchParams registers this machine's parameters under the same number; the two have to
    // agree.
    workspace.m_iWatcher = static_cast<int>(machines.size() - 1);
    memory.current.m_uiStateIndex = design.m_iDefaultState;
    memory.m_afSynchronizedLayerAutoWeights.resize(sets);
    workspace.m_iMaxBlendedClipCount = nodes;
    workspace.m_rBlendTreeWorkSpace = BlendTreeWorkSpace(nodes);
    workspace.m_arBlendTreeOutputs.resize(sets);
    // Leaves cannot outnumber nodes, so this holds one entry per leaf of any tree of the machine
    // without growing.
    for (BlendTreeOutput& leaves : workspace.m_arBlendTreeOutputs) leaves.m_arOutputBlends.reserve(nodes);
    output.m_rPlayables.m_arStateMachineMixers.resize(sets);
  }
}

// m_bPlayableInited implies that both the resource and the set are there, and that the initial
// step has run. Without it there are no references to return and Constant() may be null.
QXAnimatorController::~QXAnimatorController() {
  for (size_t i = 0; m_bPlayableInited && i < m_rRuntime.machines.size(); ++i) {
    StateMachineMethod::ReferenceClips(Constant()->m_arStateMachines[i], *m_rAnimSet,
                                       m_rRuntime.machines[i].memory, {kNoIndex, kNoIndex});
  }
}

void QXAnimatorController::Init(const Ref<QXAnimatorControllerResource>& resource,
                                const Ref<QXAnimationSet>& set, AnimDynamicAnimPlayablePlayer& player) {
  m_rPlayer = &player;
  const bool has_resource = resource && resource->DeserializedControllerConstant();
  if (has_resource) {
    // Shares ownership, so that the constant is still alive when the destructor needs it.
    m_rResource = std::static_pointer_cast<QXAnimatorControllerResource>(resource.Untyped());
    // Comes before InitFakePlayables, whose initial step is handed the parameters and should find
    // their defaults.
    m_bParamInited = InitDefaultParams();
    m_rRuntime.Init(*Constant());
    WatchParams();
  }
  if (set && set->Init()) m_rAnimSet = std::static_pointer_cast<QXAnimationSet>(set.Untyped());
  // Runs even if the parameters failed: the playables then exist and hold clips, but IsReady stays
  // false and Tick does nothing.
  if (m_rResource && m_rAnimSet) InitFakePlayables();
  if (!IsReady()) {
    Log::Error("ERROR QXAnimatorController Init Failed Resource {0} Param {1} Runtime {0} Playables {2} ",
               BoolText(has_resource), BoolText(m_bParamInited), BoolText(m_bPlayableInited));
  }
}

// Each default is stored as one number and converted by type. A list that is empty still counts as
// success; only a missing one gives false.
bool QXAnimatorController::InitDefaultParams() {
  if (!Constant()->DefaultParams) return false;
  for (const auto& [id, name, type, value] : *Constant()->DefaultParams) {
    if (type == ParameterType::Float) m_rParamMgr.SetValue(id, value, true);
    if (type == ParameterType::Int) m_rParamMgr.SetValue(id, TruncateToInt(value), true);
    // Only exactly 1 means true, so 0.5 gives false. A trigger gets its value here like a bool and
    // is registered as well.
    if (type == ParameterType::Bool || type == ParameterType::Trigger)
      m_rParamMgr.SetValue(id, value == 1, true);
    if (type == ParameterType::Trigger) m_rParamMgr.RegistTrigger(id);
  }
  return true;
}

// Goes through all motion sets of all states, not just the default state, since the watchers are
// set up only once and the machine may later enter any of them.
void QXAnimatorController::WatchParams() {
  const std::vector<StateMachineConst>& machines = Constant()->m_arStateMachines;
  for (int i = 0; i < std::ssize(machines); ++i) {
    TransitionMethod::WatchParams(machines[i], m_rParamMgr, i);
    for (const StateConst& state : machines[i].m_arStates) {
      for (int set = 0; set < machines[i].m_uiSynchronizedLayerCount; ++set) {
        if (const BlendTreeConst* tree = state.GetBlendTree(set))
          BlendTreeMethod::WatchParams(*tree, m_rParamMgr, i);
      }
    }
  }
}

void QXAnimatorController::InitFakePlayables() {
  const std::vector<LayerConst>& layers = Constant()->m_arLayers;
  Playable::Connect(&m_rLayerMixer, &m_rControllerPlayable, Playable::kDefaultPort, Playable::kDefaultPort);
  m_rLayerMixer.SetInputCount(static_cast<int>(layers.size()));
  for (int i = 0; i < std::ssize(layers); ++i) {
    auto& machine = m_rRuntime.machines[layers[i].m_uiStateMachineIndex];
    // The machine's output and the layer mixer keep plain pointers to this element. A deque leaves
    // its elements in place when it grows at the end; a vector would move them and break those
    // pointers.
    auto& mixer = mixers_.emplace_back(machine.workspace.m_iMaxBlendedClipCount);
    machine.output.m_rPlayables.m_arStateMachineMixers[layers[i].m_uiStateMachineSynchronizedLayerIndex] =
        &mixer;
    Playable::Connect(&mixer, &m_rLayerMixer, Playable::kDefaultPort, i);
    // The base layer has weight 1 whatever the asset says, as in SetLayerAutoWeight.
    m_rLayerMixer.SetInputWeight(i, i == 0 ? 1 : m_rRuntime.m_afLayerWeights[i]);
    m_rPlayer->SetLayerAdditive(i, layers[i].m_uiLayerBlendingMode == LayerBlendingMode::Additive);
  }
  // Needs every mixer connected first, as a machine's output may lead to the mixers of several
  // layers. Zero seconds pass, so this only enters the default states.
  RunMachines(0, StateMachineMethod::SetStateMachineInInitialState);
  SetLayerAutoWeight();
  m_bPlayableInited = true;
}

void QXAnimatorController::Tick(float seconds) {
  if (!IsReady()) return;
  m_rParamMgr.ResetTriggerMask();
  // All machines run between the two trigger calls, so no trigger is reset after one machine and
  // before the next.
  RunMachines(seconds, StateMachineMethod::EvaluateStateMachine);
  m_rParamMgr.ResetMaskedTrigger();
  SetLayerAutoWeight();
}

// Steps each machine once, with either the initial step or the evaluation, so both get the same
// input. Before each step it gathers the layers that belong to the machine. The layer with set 0
// stands for the machine as a whole: its index goes into the input and selects the goto request.
void QXAnimatorController::RunMachines(float seconds, void (*step)(const StateMachineContext&)) {
  const ControllerConst& constant = *Constant();
  ByLayer<float>& timing_weights = m_rRuntime.m_afSynchronizedLayerTimingWeights;
  StateMachineInput input{.m_fDeltaTime = seconds,
                          .m_fSpeed = m_rRuntime.m_fSpeed,
                          .m_rAnimationSet = m_rAnimSet.get(),
                          .m_afSynchronizedLayerTimingWeighs = timing_weights,
                          .m_rParamMgr = &m_rParamMgr};
  // A machine's step begins with its records, its layer's states and their slots, which lie apart: those
  // of each machine are asked for two machines ahead, and the nodes of its clips, which only the slots lead
  // to, one machine ahead once the slots have had a machine's time to come. Fetching changes nothing.
  const int count = static_cast<int>(std::min(constant.m_arStateMachines.size(), m_rRuntime.machines.size()));
  const auto owner_layer = [&](int machine) { return OwnerLayer(machine); };
  const auto fetch_records = [&](int machine) {
    const QXAnimatorControllerRuntime::Machine& records = m_rRuntime.machines[machine];
    const auto* first = reinterpret_cast<const char*>(&records);
    // One past m_rReuse, so the range ends with it. A field that every step reads belongs before
    // it.
    const auto* last = reinterpret_cast<const char*>(&records.workspace.m_rReuse + 1);
    Prefetch(first, last - first);
    m_rPlayer->PrefetchLayer(owner_layer(machine));
  };
  // The loop asks for records two machines ahead, so nothing in it would fetch those of the first
  // two.
  for (int ahead = 0; ahead < std::min(count, 2); ++ahead) fetch_records(ahead);
  for (int i = 0; i < std::ssize(constant.m_arStateMachines); ++i) {
    // With four machines, 0 and 1 are fetched above. Step 0 asks for the records of 2, step 1 for
    // the records of 3 and the nodes of 2, and step 2 for the nodes of 3.
    if (i + 2 < count) fetch_records(i + 2);
    if (i > 0 && i + 1 < count) m_rPlayer->PrefetchCurrentNodes(owner_layer(i + 1));
    for (int index = 0; index < std::ssize(constant.m_arLayers); ++index) {
      const LayerConst& layer = constant.m_arLayers[index];
      if (layer.m_uiStateMachineIndex != i) continue;
      const int set = layer.m_uiStateMachineSynchronizedLayerIndex;
      // A machine with a base layer and a synced layer of weight 0.5 gets {1, 0.5} if the synced
      // one affects timing, else {1, 0}.
      timing_weights[set] = set == 0                           ? 1
                            : layer.m_bSyncedLayerAffectTiming ? m_rRuntime.m_afLayerWeights[index]
                                                               : 0;
      if (set == 0) input.m_iLayerIndex = index;
    }
    input.m_rGotoStateInfo = &m_rRuntime.m_arGotoStateInfo[input.m_iLayerIndex];
    auto& [memory, output, workspace] = m_rRuntime.machines[i];
    step({constant.m_arStateMachines[i], input, output, memory, workspace, *m_rPlayer});
  }
}

int QXAnimatorController::OwnerLayer(int machine) const {
  const std::vector<LayerConst>& layers = Constant()->m_arLayers;
  for (int index = 0; index < std::ssize(layers); ++index) {
    const LayerConst& layer = layers[index];
    if (layer.m_uiStateMachineIndex == machine && layer.m_uiStateMachineSynchronizedLayerIndex == 0)
      return index;
  }
  return -1;
}

// The constant is shared by every character, so it stays in the cache; what is a character's own lies
// behind its controller: the parameters' values, the machines' records, and through the player the layers'
// states, their slots and the nodes of the clips that they play.
void QXAnimatorController::FetchAhead(int stage) const {
  if (stage == 0) {
    // The parameters' own first two lines, and the fields from the resource to the runtime's tables. Only
    // their addresses are taken: reading them would wait for them.
    Prefetch(&m_rParamMgr, 128);
    // Takes everything declared from m_rResource through m_rRuntime as one block, so the order of
    // these members in the class matters.
    const auto* first = reinterpret_cast<const char*>(&m_rResource);
    const auto* last = reinterpret_cast<const char*>(&m_rRuntime + 1);
    Prefetch(first, last - first);
    return;
  }
  // Later stages read the fields that stage 0 only asked for. They also need the constant, which
  // is null without a resource.
  if (!IsReady()) return;
  const int count = static_cast<int>(m_rRuntime.machines.size());
  switch (stage) {
    case 1:
      m_rParamMgr.PrefetchValues();
      for (int machine = 0; machine < count; ++machine) {
        const QXAnimatorControllerRuntime::Machine& records = m_rRuntime.machines[machine];
        const auto* first = reinterpret_cast<const char*>(&records);
        // Up to the first motion set's output, which leads to the leaves of its last evaluation.
        const auto* last = reinterpret_cast<const char*>(records.workspace.m_arBlendTreeOutputs.begin() + 1);
        Prefetch(first, last - first);
        m_rPlayer->PrefetchLayer(OwnerLayer(machine));
      }
      break;
    // Reads the records that stage 1 requested to find the addresses behind them, so coming here
    // too early would wait for memory.
    default:
      for (int machine = 0; machine < count; ++machine) {
        const QXAnimatorControllerRuntime::Machine& records = m_rRuntime.machines[machine];
        for (const BlendTreeOutput& output : records.workspace.m_arBlendTreeOutputs) {
          Prefetch(output.m_arOutputBlends.data(),
                   output.m_arOutputBlends.size() * sizeof(BlendTreeNodeOutput));
        }
        m_rPlayer->PrefetchCurrentNodes(OwnerLayer(machine));
        PrefetchBehaviourMemos(machine);
      }
      break;
  }
}

// The states that a crowd stands in have no behaviours, and those that it walks in do: the memos of a side
// lie at the end of the workspace, apart from all else that a tick reads, and only a side whose state has
// behaviours reads its own. The records have come by the last stage.
void QXAnimatorController::PrefetchBehaviourMemos(int machine) const {
  const QXAnimatorControllerRuntime::Machine& records = m_rRuntime.machines[machine];
  const StateMachineWorkSpace& workspace = records.workspace;
  // Bit 0 stands for side 0 and bit 1 for side 1. The second side matters only during a
  // transition: a value of 3 outside one fetches just the first memo.
  const uint8_t sides = records.memory.m_uSidesWithBehaviours;
  if (sides & 1) Prefetch(&workspace.m_arBehaviourMemos[0], sizeof(workspace.m_arBehaviourMemos[0]));
  if (sides & 2 && records.memory.m_bInTransition)
    Prefetch(&workspace.m_arBehaviourMemos[1], sizeof(workspace.m_arBehaviourMemos[1]));
}

// Multiplies the weight that the machine worked out for the layer's motion set by the weight set
// for the layer: 0.5 and 0.8 give 0.4. It has to follow RunMachines, or the player would get the
// automatic weights of the step before.
void QXAnimatorController::SetLayerAutoWeight() {
  for (int index = 0; const LayerConst& layer : Constant()->m_arLayers) {
    const StateMachineMemory& memory = m_rRuntime.machines[layer.m_uiStateMachineIndex].memory;
    const float automatic =
        memory.m_afSynchronizedLayerAutoWeights[layer.m_uiStateMachineSynchronizedLayerIndex];
    m_rPlayer->SetLayerWeight(index, index == 0 ? 1 : automatic * m_rRuntime.m_afLayerWeights[index]);
    ++index;
  }
}

}  // namespace qx
