#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/handle.h"

namespace qx {

class Actor;

// The prototype actor's state machine: each layer has its own list of states and at most one current state.
// The states only raise and lower animator flags.
enum class StateEnum { idle, move, attack, jump, moveJump, grovel, squat };
enum class LayerEnum { BaseLayer, UpperLayer, AttackLayer, MoveLayer };

std::string_view StateName(StateEnum state);

class IState {
 public:
  virtual ~IState() = default;
  virtual StateEnum GetState() const = 0;
  virtual LayerEnum GetLayer() const = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void OnUpdate() {}
};

class FSM {
 public:
  FSM();

  // Only to the base, upper and attack layers; the layer given here counts, not the state's own.
  void AddState(LayerEnum layer, std::shared_ptr<IState> state);
  IState* GetState(LayerEnum layer, StateEnum id) const;
  // Exits the state; one that was current stays current.
  void RemoveState(LayerEnum layer, StateEnum id);
  IState* GetCurrentState(LayerEnum layer) const;
  // Changing to the current state exits and enters it again.
  void ChangeState(LayerEnum layer, StateEnum id);
  void Update();
  // Exits every current state and drops every layer; the machine takes no further calls.
  void RemoveAllState();

  const std::map<LayerEnum, IState*>& CurrentState() const { return m_CurrentState; }

 private:
  std::map<LayerEnum, std::vector<std::shared_ptr<IState>>> AllStatesDic;
  std::map<LayerEnum, IState*> m_CurrentState;
  std::vector<std::shared_ptr<IState>> removed_;  // Removed while current.
};

// A state whose flag goes up on entering and down on leaving. Idle has no flag.
class FlagState : public IState {
 public:
  FlagState(StateEnum state, LayerEnum layer, const char* flag) : state_(state), layer_(layer), flag_(flag) {}
  StateEnum GetState() const override { return state_; }
  LayerEnum GetLayer() const override { return layer_; }
  void OnEnter() override { SetFlag(true); }
  void OnExit() override { SetFlag(false); }

 private:
  void SetFlag(bool on) const;

  StateEnum state_;
  LayerEnum layer_;
  const char* flag_;
};

struct IdleState : FlagState {
  IdleState() : FlagState(StateEnum::idle, LayerEnum::BaseLayer, nullptr) {}
};
struct MoveState : FlagState {
  MoveState() : FlagState(StateEnum::move, LayerEnum::BaseLayer, "HasMove") {}
};
struct AttackState : FlagState {
  AttackState() : FlagState(StateEnum::attack, LayerEnum::UpperLayer, "HasAttack") {}
};
struct JumpState : FlagState {
  JumpState() : FlagState(StateEnum::jump, LayerEnum::BaseLayer, "HasJump") {}
};
struct MoveJumpState : FlagState {
  MoveJumpState() : FlagState(StateEnum::moveJump, LayerEnum::UpperLayer, "HasMoveJump") {}
};
struct GrovelState : FlagState {
  GrovelState() : FlagState(StateEnum::grovel, LayerEnum::UpperLayer, "HasGrovel") {}
};
struct SquatState : FlagState {
  SquatState() : FlagState(StateEnum::squat, LayerEnum::UpperLayer, "HasSquat") {}
};

// The one prototype actor of the scene; the last to start wins.
class MainActorController {
 public:
  static MainActorController& Instance();
  void SetMainActor(Actor& actor);
  Actor* GetActor() const;

 private:
  Handle<Actor> MainActor;
};

}  // namespace qx
