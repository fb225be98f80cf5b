#pragma once

#include "animation/anim_util.h"
#include "animation/state_machine/animation_pool.h"

// The fixed tree on which a character plays: six layers, each a cross-fade of two states, each a mix of clips
// that are borrowed from the pool as they are needed.
namespace qx {

class Animator;
class QXParamMgr;

// One character's graph and the animator that shows it.
class PlayableGraphHandler {
 public:
  PlayableGraphHandler(std::string_view name, Handle<Animator> animator);
  // The pool's nodes for this graph go with it.
  ~PlayableGraphHandler();

  PoseGraph& Graph() { return m_rGraph; }
  const Handle<Animator>& GetAnimator() const { return m_rAnimator; }
  void Play();

 private:
  PoseGraph m_rGraph{AnimUtil::MaxLayerCount};
  Handle<Animator> m_rAnimator;
};

// The clips of one state. A clip that is not loaded yet stays unconnected until it is.
class AnimDynamicStatePlayable {
 public:
  static constexpr int MaxClipCount = 50;

  struct AnimDynamicAnimClipInfo {
    ClipNode* Node() const {
      ClipNode* node = m_rClipPlayableHandler ? m_rClipPlayableHandler->Node() : nullptr;
      return node && node->Clip() ? node : nullptr;
    }

    int32_t m_iID = 0;
    QXAnimationPool::Playable m_rClipPlayableHandler;
    std::span<const QXAnimCurveInfo> m_lrAnimCurveInfos;
  };
  // Its slots and their mixer, which its layer keeps apart from the states themselves.
  struct Slots {
    MixerNode m_rAnimClipMixer{MaxClipCount};
    std::array<AnimDynamicAnimClipInfo, MaxClipCount> m_arAnimClips;
  };

  // Both must outlive it.
  void Init(const PlayableGraphHandler& graph, Slots& slots) { m_rGraphHandler = &graph, slots_ = &slots; }
  MixerNode& Mixer() { return slots_->m_rAnimClipMixer; }

  // An input out of range is logged and ignored.
  void UseAnimClip(int input, int32_t id);
  void ClearAnim(int input);
  // With weight, the clip's curves are written to `params`.
  void SetAnimWeight(int input, float weight, QXParamMgr* params);
  bool IsConnected(int input);

  // Null unless the input is connected.
  ClipNode* ConnectedClip(int input) const {
    return input < used_inputs_ ? slots_->m_arAnimClips[input].Node() : nullptr;
  }
  bool RealConnected();
  void ClearFrom(int input) {
    while (used_inputs_ > input) ClearAnim(--used_inputs_);
  }
  void Reset() { ClearFrom(0); }
  // Moves on with every change of its clips or of their connections.
  uint32_t Version() const { return version_; }
  // Starts fetching the nodes that its first clips play on, which only its slots lead to.
  void PrefetchNodes() const;

 private:
  static bool IsUsable(int input);
  void RealConnect(int input);
  AnimDynamicAnimClipInfo& Clip(int input) { return slots_->m_arAnimClips[input]; }

  const PlayableGraphHandler* m_rGraphHandler = nullptr;
  int used_inputs_ = 0;  // All from here on are empty.
  uint32_t version_ = 0;
  Slots* slots_ = nullptr;
};

// "Current" picks one of a layer's two states. Layers and inputs out of range are ignored.
class AnimDynamicAnimPlayablePlayer {
 public:
  ~AnimDynamicAnimPlayablePlayer();

  // The graph must outlive it.
  void InitWithOuterGraphHandler(PlayableGraphHandler& graph, std::span<const Ref<BoneMask>> masks);
  PlayableGraphHandler& GraphHandler() const { return *m_rGraphHandler; }

  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  void SetLayerAdditive(int layer, bool additive);

  void SetStateWeight(int layer, bool current, float weight);
  // Id 0 clears the input.
  void SetStateAnimClip(int layer, int input, int32_t id, bool current);
  void SetStateAnimWeight(int layer, int input, float weight, QXParamMgr* params, bool current);
  // The two states swap roles; no node moves.
  void SwitchCurrent(int layer);
  // For a caller that comes to the layer's states a while later: which state is current and both states'
  // first slots, and once those have come, the nodes of the current state's first clips. Both ignore a
  // layer that does not exist.
  void PrefetchLayer(int layer) const;
  void PrefetchCurrentNodes(int layer) const;
  // Throws for a layer that does not exist.
  AnimDynamicStatePlayable& GetState(int layer, bool current) {
    AnimDynamicLayerPlayable& states = m_arLayers.at(layer);
    return states.m_arStates[states.Slot(current)];
  }

 private:
  // A tick reads which state is current and the counts of both, so those share a line.
  struct alignas(64) AnimDynamicLayerPlayable {
    int Slot(bool current) const { return current ? m_iCurrent : 1 - m_iCurrent; }

    int m_iCurrent = 0;
    std::array<AnimDynamicStatePlayable, 2> m_arStates;
    MixerNode m_rStatesMixer{2};
    std::array<AnimDynamicStatePlayable::Slots, 2> slots_;
  };

  bool HasLayer(int layer) const { return m_rGraphHandler && layer >= 0 && layer < AnimUtil::MaxLayerCount; }

  PlayableGraphHandler* m_rGraphHandler = nullptr;
  std::array<AnimDynamicLayerPlayable, AnimUtil::MaxLayerCount> m_arLayers;
};

}  // namespace qx
