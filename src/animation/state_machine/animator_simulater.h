#pragma once

#include "animation/dynamic_playable_player.h"
#include "animation/state_machine/animator_controller.h"

namespace qx {

// A character's whole animator: the controller, and the player that it drives. Destroying it frees both.
class QXAnimatorSimulater {
 public:
  // Once. The graph must outlive it.
  void Init(const Ref<QXAnimatorControllerResource>& resource, const Ref<QXAnimationSet>& set,
            PlayableGraphHandler& graph);
  bool IsReady() const { return m_rQXAnimatorController.IsReady(); }
  void Tick(float seconds) { m_rQXAnimatorController.Tick(seconds); }

  // It shows from the next tick on. A layer that does not exist is ignored, and reads as 0.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Here a layer means the state machine of that number. Null and -1 for what does not exist.
  const StateConst* GetStateConst(int layer, int state) const;
  const StateConst* GetCurrentStateConst(int layer) const;
  const StateConst* GetNextStateConst(int layer) const;
  float GetCurrentStateNormalizeTime(int layer) const;
  float GetNextStateNormalizeTime(int layer) const;
  const StateMachineMemory* Memory(int layer) const;

  QXAnimatorController& QXAnimatorCtrl() { return m_rQXAnimatorController; }
  const QXAnimatorController& QXAnimatorCtrl() const { return m_rQXAnimatorController; }
  AnimDynamicAnimPlayablePlayer& AnimPlayablePlayer() { return m_rAnimPlayablePlayer; }

 private:
  AnimDynamicAnimPlayablePlayer m_rAnimPlayablePlayer;
  QXAnimatorController m_rQXAnimatorController;
};

}  // namespace qx
