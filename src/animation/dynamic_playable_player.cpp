/*
 * Wires pooled clip nodes into one character's pose graph and sets the weights that blend them.
 * Clip nodes feed a state's mixer, a layer's two state mixers feed the layer's own, and those feed
 * the graph. InitWithOuterGraphHandler makes these fixed links and has to run before a clip can be
 * placed. A caller then puts a clip on an input, weights it, and fades between two states by
 * weighting both and swapping which is current. A clip without a node is asked for again whenever
 * it is used or weighted.
 */
#include "animation/dynamic_playable_player.h"

#include "animation/state_machine/param_mgr.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"

namespace qx {
namespace {

bool IsInput(int input) { return input >= 0 && input < AnimDynamicStatePlayable::MaxClipCount; }

}  // namespace

PlayableGraphHandler::PlayableGraphHandler(std::string_view name, Handle<Animator> animator)
    : m_rAnimator(animator) {
  if (!animator) Log::Error(" Error CreatePlayableGraphHandler invalid animator name = {}", name);
}

// The body runs before the members go, so the graph still stands while the pool drops the nodes
// made for it.
PlayableGraphHandler::~PlayableGraphHandler() { QXAnimationPool::Instance().DropPlayablesOf(*this); }

void PlayableGraphHandler::Play() {
  if (m_rAnimator) m_rAnimator->Play(m_rGraph);
}

bool AnimDynamicStatePlayable::IsUsable(int input) {
  if (!IsInput(input)) Log::Error("Error Dynamic State Use Anim Index Invalid {}", input);
  return IsInput(input);
}

// Repeating the id that an input already has keeps its node and its time; it only tries the
// connection again if there is none yet.
void AnimDynamicStatePlayable::UseAnimClip(int input, int32_t id) {
  if (!IsUsable(input) || id == 0) return;
  AnimDynamicAnimClipInfo& clip = Clip(input);
  if (clip.m_iID != id) {
    ClearAnim(input);
    clip.m_iID = id;
    clip.m_lrAnimCurveInfos = QXAnimationPool::Instance().GetAnimationClipCurves(id);
    // A high-water mark, not a count: a clip on input 4 of an empty state makes it 5, and
    // ClearAnim does not lower it.
    used_inputs_ = std::max(used_inputs_, input + 1);
  }
  if (!clip.Node()) RealConnect(input);
}

void AnimDynamicStatePlayable::RealConnect(int input) {
  // Counts the attempt, whether or not a node comes of it, so Version can move on while a clip is
  // still loading.
  ++version_;
  AnimDynamicAnimClipInfo& clip = Clip(input);
  clip.m_rClipPlayableHandler =
      QXAnimationPool::Instance().GetAnimationClipPlayable(*m_rGraphHandler, clip.m_iID);
  if (ClipNode* node = clip.Node()) Mixer().Connect(input, *node);
}

void AnimDynamicStatePlayable::ClearAnim(int input) {
  if (!IsUsable(input)) return;
  ++version_;
  // The slot is emptied first and the local copy holds the handler, so the mixer has let go of the
  // node before the pool gets it back.
  const AnimDynamicAnimClipInfo clip = std::exchange(Clip(input), {});
  Mixer().Disconnect(input);
  Mixer().SetWeight(input, 0);
  // The pool has already forgotten the node of a clip that it released.
  if (ClipNode* node = clip.Node()) {
    node->SetTime(0);
    QXAnimationPool::Instance().RecycleAnimationClipPlayable(*m_rGraphHandler, clip.m_iID,
                                                             clip.m_rClipPlayableHandler);
  }
}

void AnimDynamicStatePlayable::SetAnimWeight(int input, float weight, QXParamMgr* params) {
  if (!IsUsable(input) || Clip(input).m_iID == 0) return;
  const AnimDynamicAnimClipInfo& clip = Clip(input);
  // Taken before the connection is tried, so a clip that connects in this call gets its weight now
  // and writes its curves from the next call on.
  const ClipNode* playing = clip.Node();
  if (!playing) RealConnect(input);
  Mixer().SetWeight(input, weight);
  // The negated test turns away a NaN weight too. Past it, a clip at 2.25 seconds reads its curves
  // at 0.25.
  if (!playing || !params || !(weight > 0)) return;

  // Curves run over the fraction of each second, whatever the clip's length.
  for (const QXAnimCurveInfo& curve : clip.m_lrAnimCurveInfos)
    params->SetValue(curve.m_iParamHash,
                     curve.m_rCurve.Evaluate(playing->Time() - std::floor(playing->Time())));
}

// A state plays few clips at a time, mostly one or two.
constexpr int kPrefetchedClips = 2;
// A step reads whether a handler has its node, and the node's clip, times and flags, which all lie in its
// first 64 bytes; the handler follows the count of its shared pointer, so those may span two lines.
constexpr size_t kHandlerStepBytes = 64;

void AnimDynamicStatePlayable::PrefetchNodes() const {
  if (!slots_) return;
  for (int input = 0; input < std::min(used_inputs_, kPrefetchedClips); ++input)
    Prefetch(slots_->m_arAnimClips[input].m_rClipPlayableHandler.get(), kHandlerStepBytes);
}

bool AnimDynamicStatePlayable::IsConnected(int input) {
  if (!IsInput(input)) Log::Error("Error Dynamic State IsConnected Index Invalid {}", input);
  // The range test has to come first, because ConnectedClip checks the upper bound alone.
  return IsInput(input) && ConnectedClip(input);
}

bool AnimDynamicStatePlayable::RealConnected() {
  return std::ranges::any_of(slots_->m_arAnimClips, &AnimDynamicAnimClipInfo::Node);
}

// Gives the clips back while the mixers and the graph still exist. A player that was never
// initialised has no used inputs, so Reset touches none of its slots.
AnimDynamicAnimPlayablePlayer::~AnimDynamicAnimPlayablePlayer() {
  for (AnimDynamicLayerPlayable& layer : m_arLayers) {
    for (AnimDynamicStatePlayable& state : layer.m_arStates) state.Reset();
  }
}

void AnimDynamicAnimPlayablePlayer::InitWithOuterGraphHandler(PlayableGraphHandler& graph,
                                                              std::span<const Ref<BoneMask>> masks) {
  m_rGraphHandler = &graph;
  for (int index = 0; AnimDynamicLayerPlayable & layer : m_arLayers) {
    for (const int slot : {0, 1}) {
      layer.m_arStates[slot].Init(graph, layer.slots_[slot]);
      layer.m_rStatesMixer.Connect(slot, layer.m_arStates[slot].Mixer());
    }
    layer.m_rStatesMixer.SetWeight(0, 1);
    if (index < std::ssize(masks)) graph.Graph().SetMask(index, masks[index]);
    graph.Graph().Layers().Connect(index++, layer.m_rStatesMixer);
  }
  SetLayerWeight(0, 1);
}

void AnimDynamicAnimPlayablePlayer::PrefetchLayer(int layer) const {
  if (!HasLayer(layer)) return;
  const AnimDynamicLayerPlayable& states = m_arLayers[layer];
  Prefetch(&states.m_iCurrent);
  // Each state's slots are those beside it in the layer, so they are found without reading the state.
  for (const AnimDynamicStatePlayable::Slots& slots : states.slots_) {
    Prefetch(slots.m_arAnimClips.data(),
             kPrefetchedClips * sizeof(AnimDynamicStatePlayable::AnimDynamicAnimClipInfo));
  }
}

void AnimDynamicAnimPlayablePlayer::PrefetchCurrentNodes(int layer) const {
  if (!HasLayer(layer)) return;
  const AnimDynamicLayerPlayable& states = m_arLayers[layer];
  states.m_arStates[states.Slot(true)].PrefetchNodes();
}

void AnimDynamicAnimPlayablePlayer::SetLayerWeight(int layer, float weight) {
  if (HasLayer(layer)) m_rGraphHandler->Graph().Layers().SetWeight(layer, weight);
}

float AnimDynamicAnimPlayablePlayer::GetLayerWeight(int layer) const {
  return HasLayer(layer) ? m_rGraphHandler->Graph().Layers().Weight(layer) : 0;
}

void AnimDynamicAnimPlayablePlayer::SetLayerAdditive(int layer, bool additive) {
  if (HasLayer(layer)) m_rGraphHandler->Graph().SetAdditive(layer, additive);
}

void AnimDynamicAnimPlayablePlayer::SetStateWeight(int layer, bool current, float weight) {
  // With m_iCurrent at 0, `current` false means slot 1; after SwitchCurrent it means slot 0.
  if (HasLayer(layer)) m_arLayers[layer].m_rStatesMixer.SetWeight(m_arLayers[layer].Slot(current), weight);
}

void AnimDynamicAnimPlayablePlayer::SetStateAnimClip(int layer, int input, int32_t id, bool current) {
  if (!HasLayer(layer) || !IsInput(input)) return;
  AnimDynamicStatePlayable& state = GetState(layer, current);
  id == 0 ? state.ClearAnim(input) : state.UseAnimClip(input, id);
}

void AnimDynamicAnimPlayablePlayer::SetStateAnimWeight(int layer, int input, float weight, QXParamMgr* params,
                                                       bool current) {
  if (HasLayer(layer) && IsInput(input)) GetState(layer, current).SetAnimWeight(input, weight, params);
}

// The weights stay with the slots, so the state that had full weight now counts as the other one
// until the caller weights both anew.
void AnimDynamicAnimPlayablePlayer::SwitchCurrent(int layer) {
  if (HasLayer(layer)) m_arLayers[layer].m_iCurrent = m_arLayers[layer].Slot(false);
}

}  // namespace qx
