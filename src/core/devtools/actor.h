#pragma once

#include <memory>

#include "core/devtools/fsm.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Animator;
class Camera;

// A keyboard-driven character for test scenes, apart from the game's units: W, A, S and D move its object
// in world space, and a small layered state machine raises the animator's flags.
class Actor : public Component {
 public:
  void OnStart() override;
  void Update() override;

  virtual void DoJump();
  virtual void DoGrovel();
  virtual void DoSquat();
  virtual void DoAttack();
  virtual Animator* GetAnimator() { return CurrentAnimator.Get(); }

  void DoMove(float dx, float dy);
  virtual void DoIdle();
  void OnAttackComplete();
  void OnJumpComplete();
  void CheckActionComplete();
  // Up by jumpSpeed a frame until above 1.5, then down until at most 0.5, where the jump ends.
  void CheckCollisionGround();
  // While the right mouse button is held, turns about the vertical by the mouse's sideways travel.
  void CheckActorRotation();
  void CameraFollow() {}

  FSM* GetFSM() { return FSM_.get(); }

  Handle<Animator> CurrentAnimator;
  Handle<Camera> mCamera;
  float jumpSpeed = 0.04f;
  Vector3 offset{};
  float MoveSpeed = 1;
  float ShiftSpeed = 1;
  bool IsJump = false;
  bool IsUp = false;
  Vector3 StartPosition{};
  float RotateSpeed = 0.1f;

 protected:
  virtual void BuildStates(FSM& machine);
  virtual void StepFrame();
  virtual void DoMoveKeys(float dx, float dy) { DoMove(dx, dy); }
  virtual void OnNoMoveKeys() { DoIdle(); }
  void PlayerMove();
  StateEnum Current(LayerEnum layer) const;
  // When the layer is in `state`, back to idle; otherwise into `state`.
  void Toggle(LayerEnum layer, StateEnum state);

  std::unique_ptr<FSM> FSM_;
};

// The variant whose jumps, attacks and stops end with their animations, all on the base and upper layers.
class ActorNew : public Actor {
 public:
  void DoJump() override;
  void DoGrovel() override { Toggle(LayerEnum::BaseLayer, StateEnum::grovel); }
  void DoSquat() override { Toggle(LayerEnum::BaseLayer, StateEnum::squat); }
  void DoAttack() override;
  Animator* GetAnimator() override { return CurrentAnimator.Get(); }

  void DoMoveEnd();
  void DoIdle() override;
  void OnAttackComplete();
  void OnJumpComplete(StateEnum state);
  void CheckActionComplete();

 protected:
  void BuildStates(FSM& machine) override;
  void StepFrame() override;
  void DoMoveKeys(float dx, float dy) override;
  void OnNoMoveKeys() override { DoMoveEnd(); }
};

}  // namespace qx
